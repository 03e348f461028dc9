/*
 * Tells objects tied to shared-object data from ordinary ones, so that a change marks the holders
 * of the former and costs the latter only a test.
 */
#include "player/legacy/natives/SharedObjectChanges.h"

#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

bool isSharedObjectData(const ScriptObject& object) {
    return object.kind() == ScriptObjectKind::kSharedObjectData || object.auxiliaryData().containerLinks != nullptr;
}

void noteSharedObjectChange(ScriptObject& object) {
    if (isSharedObjectData(object)) object.runtime().markSharedObjectHoldersChanged(object);
}

}  // namespace lumio
