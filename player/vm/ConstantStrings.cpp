/*
 * Fills the table in index order, so each enum value finds its own string.
 */
#include "player/vm/ConstantStrings.h"

#include "vm/core/VmCore.h"

namespace lumio {

void ConstantStringTable::intern(vexcore::VmCore& core) {
    for (std::size_t i = 0; i < kConstantStringCount; ++i) {
        strings_[i] = core.internConstantStringLatin1(kConstantStringTexts[i]);
    }
}

}  // namespace lumio
