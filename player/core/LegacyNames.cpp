/*
 * Stores each name's array position plus one, so _x gives 1 and _ymouse 22, leaving 0 to mean a
 * miss.
 */
#include "player/core/LegacyNames.h"

namespace lumio {

LegacyPropertyNames::LegacyPropertyNames() {
    for (size_t i = 0; i < kLegacyPropertyNames.size(); ++i) table_.insert(kLegacyPropertyNames[i], i + 1);
}

int32_t LegacyPropertyNames::indexOf(const char* name) const {
    uintptr_t index = 0;
    return table_.lookup(name, &index) ? static_cast<int32_t>(index) : 0;
}

}  // namespace lumio
