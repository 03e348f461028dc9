/*
 * Clears, traces and guards one record; enter and leave must be paired with the same version,
 * since each version range has its own mark.
 */
#include "player/legacy/ScriptAccessorRecord.h"

#include "platform/gc/GC.h"

namespace lumio {

ScriptAccessorRecord::~ScriptAccessorRecord() {
    if (gc()->isDestroying()) return;
    watchCallback.clearInObject(gc());
    watchUserData.clearInObject(gc());
    getter.clearInObject(gc());
    setter.clearInObject(gc());
}

bool ScriptAccessorRecord::trace(pelgc::GC* gc, std::size_t) {
    watchCallback.trace(gc);
    watchUserData.trace(gc);
    getter.trace(gc);
    setter.trace(gc);
    return false;
}

void ScriptAccessorRecord::enter(int32_t lmvVersion) {
    if (lmvVersion < 7) {
        busy = 1;
    } else {
        ++depth;
    }
}

void ScriptAccessorRecord::leave(int32_t lmvVersion) {
    if (lmvVersion < 7) {
        // busy is a flag, not a count: one leave clears it however often enter ran.
        busy = 0;
    } else if (depth > 0) {
        --depth;
    }
}

}  // namespace lumio
