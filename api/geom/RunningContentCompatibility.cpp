/*
 * Reads the core's compatibility word once, at construction; later changes to it are not seen.
 */
#include "api/geom/RunningContentCompatibility.h"

#include "vm/runtime/GlobalFunctions.h"

namespace lumio {

RunningContentCompatibility::RunningContentCompatibility(const vexcore::VmCore& core)
    : flags_(vexcore::GlobalFunctions::compatibilityWord(core)) {}

}  // namespace lumio
