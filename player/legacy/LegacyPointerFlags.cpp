#include "player/legacy/LegacyPointerFlags.h"

#include "player/movie/CharacterRecord.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/RCScriptAtom.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariable.h"

namespace lumio {

namespace {

// The global class whose prototype a node's legacy object would take, null for a node that owns none.
const char* legacyClassOf(const SObject& node) {
    if (node.has(SObjectFlag::ScriptMovie)) return nullptr;
    switch (static_cast<CharacterKind>(node.kind())) {
        case CharacterKind::Button: return "Button";
        case CharacterKind::Sprite:
        case CharacterKind::TimelineRoot:
        case CharacterKind::LoadedMovieRoot: return "MovieClip";
        default: return nullptr;
    }
}

// The value a slot of the object holds under the name, undefined when it has none or the slot is
// an accessor: no getter runs and no resolver is asked.
ScriptAtom slotValue(LegacyRuntime& runtime, ScriptObject& object, const char* name) {
    ScriptVariable* slot = object.findSlotExact(runtime.internName(name));
    if (slot == nullptr || (slot->getFlags() & kHasAccessorRecord) != 0) return ScriptAtom::undefined();
    return slot->value;
}

std::optional<bool> truthOf(LegacyRuntime& runtime, ScriptAtom value) {
    RCScriptAtom held;
    held.assign(value);
    if (held.unwrapped().isUndefined()) return std::nullopt;
    return held.toBoolean(runtime);
}

// The flag on the prototype of the node's class: "Button.prototype.useHandCursor = false" reaches
// nodes whose object is not made yet.
std::optional<bool> prototypeFlag(LegacyRuntime& runtime, const SObject& node, const char* name) {
    const char* className = legacyClassOf(node);
    ScriptObject* global = className != nullptr ? runtime.getGlobalObject(false) : nullptr;
    if (global == nullptr) return std::nullopt;
    const ScriptAtom classValue = slotValue(runtime, *global, className).unwrapped();
    if (classValue.kind() != ScriptAtom::Kind::kObject) return std::nullopt;
    const ScriptAtom prototype = slotValue(runtime, *classValue.objectValue(), "prototype").unwrapped();
    if (prototype.kind() != ScriptAtom::Kind::kObject) return std::nullopt;
    return truthOf(runtime, slotValue(runtime, *prototype.objectValue(), name));
}

}  // namespace

const char* legacyPointerFlagName(LegacyBoolean flag) {
    switch (flag) {
        case LegacyBoolean::UseHandCursor: return "useHandCursor";
        case LegacyBoolean::Enabled: return "enabled";
        case LegacyBoolean::TrackAsMenu: return "trackAsMenu";
        case LegacyBoolean::TabEnabled: return "tabEnabled";
    }
    return "";
}

std::optional<bool> legacyBooleanMember(LegacyRuntime& runtime, ScriptObject& object, const char* name) {
    return truthOf(runtime, runtime.readMember(object, runtime.internName(name)));
}

std::optional<bool> legacyPointerFlag(LegacyRuntime& runtime, SObject& node, LegacyBoolean flag) {
    if (node.scriptObject() == nullptr) return prototypeFlag(runtime, node, legacyPointerFlagName(flag));
    // A node of a script movie holds an object of the newer machine: no legacy object answers.
    auto* object = dynamic_cast<ScriptObject*>(node.scriptObject());
    if (object == nullptr) return std::nullopt;
    return legacyBooleanMember(runtime, *object, legacyPointerFlagName(flag));
}

}  // namespace lumio
