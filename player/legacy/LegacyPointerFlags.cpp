#include "player/legacy/LegacyPointerFlags.h"

#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"

namespace lumio {

const char* legacyPointerFlagName(LegacyBoolean flag) {
    switch (flag) {
        case LegacyBoolean::UseHandCursor: return "useHandCursor";
        case LegacyBoolean::Enabled: return "enabled";
        case LegacyBoolean::TrackAsMenu: return "trackAsMenu";
        case LegacyBoolean::TabEnabled: return "tabEnabled";
    }
    return "";
}

std::optional<bool> legacyPointerFlag(LegacyRuntime& runtime, SObject& node, LegacyBoolean flag) {
    // A node of a script movie holds an object of the newer machine: no legacy object answers.
    auto* object = dynamic_cast<ScriptObject*>(node.scriptObject());
    if (object == nullptr) return std::nullopt;
    RCScriptAtom value;
    value.assign(runtime.readMember(*object, runtime.internName(legacyPointerFlagName(flag))));
    if (value.unwrapped().isUndefined()) return std::nullopt;
    return value.toBoolean(runtime);
}

}  // namespace lumio
