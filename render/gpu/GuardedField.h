#pragma once

#include <cstdint>
#include <type_traits>

namespace lumio {

// The process-wide random value that surface and bitmap geometry fields are checked against. Drawn
// once from the system's random source, so a stray write cannot forge a matching check copy.
[[nodiscard]] uint64_t guardedFieldCookie();

// A guarded field disagreed with its check copy: the record was overwritten. Stops the process at
// once; nothing unwinds.
[[noreturn]] void guardedFieldStop();

// A value stored twice: as itself and as a 64-bit check copy, the value widened (sign-extended for
// signed types, zero-extended otherwise) and XORed with the cookie. Every read compares the two.
template <typename T>
class GuardedField {
    static_assert(std::is_integral_v<T> || std::is_pointer_v<T>);

public:
    explicit GuardedField(T value = T{}) { set(value); }

    void set(T value) {
        value_ = value;
        check_ = widen(value) ^ guardedFieldCookie();
    }

    [[nodiscard]] T get() const {
        if ((widen(value_) ^ guardedFieldCookie()) != check_) guardedFieldStop();
        return value_;
    }

private:
    static uint64_t widen(T value) {
        if constexpr (std::is_pointer_v<T>) {
            return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value));
        } else if constexpr (std::is_signed_v<T>) {
            return static_cast<uint64_t>(static_cast<int64_t>(value));
        } else {
            return static_cast<uint64_t>(value);
        }
    }

    T value_;
    uint64_t check_;
};

}  // namespace lumio
