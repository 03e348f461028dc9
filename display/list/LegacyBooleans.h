#pragma once

#include <cstdint>
#include <optional>

namespace lumio {

// The boolean properties that older content keeps on a clip's own script object and that the input
// code reads back: each one is unset until a script writes it, and readers supply the default.
enum class LegacyBoolean : uint8_t { UseHandCursor, Enabled, TrackAsMenu, TabEnabled };

class LegacyBooleans {
public:
    [[nodiscard]] std::optional<bool> get(LegacyBoolean property) const {
        const uint8_t bit = bitOf(property);
        if ((written_ & bit) == 0) return std::nullopt;
        return (values_ & bit) != 0;
    }
    [[nodiscard]] bool getOr(LegacyBoolean property, bool fallback) const { return get(property).value_or(fallback); }
    void set(LegacyBoolean property, bool value) {
        const uint8_t bit = bitOf(property);
        written_ |= bit;
        values_ = static_cast<uint8_t>(value ? values_ | bit : values_ & ~bit);
    }

private:
    [[nodiscard]] static constexpr uint8_t bitOf(LegacyBoolean property) {
        return static_cast<uint8_t>(1U << static_cast<unsigned>(property));
    }

    uint8_t written_ = 0;
    uint8_t values_ = 0;
};

}  // namespace lumio
