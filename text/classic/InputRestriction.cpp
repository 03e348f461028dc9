// The restriction map of typed text.
#include "text/classic/InputRestriction.h"

#include <new>

#include "text/classic/TextUnits.h"

namespace lumio::classic {

InputRestriction::InputRestriction(std::u16string_view text) {
    if (text.empty()) return;
    // A map that cannot be had refuses typed text rather than letting it through.
    map_.reset(new (std::nothrow) std::bitset<65536>());
    if (map_ == nullptr) return;
    // A leading ^ starts from everything allowed, and the loop then meets the same ^ and turns
    // value to false, so "^0-9" allows all but the digits.
    if (text.front() == u'^') map_->set();
    bool value = true;
    bool pendingRange = false;
    bool escaped = false;
    uint32_t previous = 0;
    for (char16_t unit : text) {
        if (!escaped) {
            if (unit == u'-') {
                pendingRange = true;
                continue;
            }
            if (unit == u'\\') {
                escaped = true;
                continue;
            }
            if (unit == u'^') {
                value = !value;
                continue;
            }
        }
        const uint32_t c = unit;
        if (pendingRange) {
            // The lower end was already set by its own pass. A reversed range such as "z-a" runs
            // no step here, which leaves z alone. The 32-bit counter lets a range end at 0xFFFF
            // without wrapping.
            for (uint32_t code = previous; code <= c; ++code) map_->set(code, value);
            previous = 0;
        } else {
            map_->set(c, value);
            previous = c;
        }
        pendingRange = false;
        escaped = false;
    }
}

bool InputRestriction::contains(uint16_t unit) const {
    // CR and LF are tested ahead of the map, so they pass even when there is none.
    return unit == 13 || unit == 10 || (map_ != nullptr && map_->test(unit));
}

bool InputRestriction::allows(uint16_t unit) const {
    const uint16_t other = otherCaseLetter(unit);
    return contains(unit) || (other != unit && contains(other));
}

}  // namespace lumio::classic
