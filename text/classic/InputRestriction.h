#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lumio::classic {

// The characters a field's restriction lets typed text through: a map of the 65,536 UTF-16 units
// built from the restriction text ("a-z", "^" toggles exclusion, "\" escapes, "-" makes ranges).
// CR and LF always pass, and an ASCII letter passes when its other case does.
class InputRestriction {
public:
    explicit InputRestriction(std::u16string_view text);
    [[nodiscard]] bool allows(uint16_t unit) const;
    // The unit's own bit (or CR and LF), without the other-case rule.
    [[nodiscard]] bool contains(uint16_t unit) const;

private:
    std::unique_ptr<std::bitset<65536>> map_;
};

}  // namespace lumio::classic
