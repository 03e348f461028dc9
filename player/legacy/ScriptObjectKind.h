#pragma once

#include <cstdint>

namespace lumio {

// The native class a legacy object belongs to (its kind byte). The object model itself treats Array
// (length upkeep), Sound (play position), Stream, SharedObjectData (change tracking) and VmValue (a
// value of the newer script machine as native data) specially.
enum class ScriptObjectKind : uint8_t {
#define SCRIPT_OBJECT_KIND(identifier, byte, name) k##identifier = byte,
#include "player/legacy/ScriptObjectKinds.def"
};

// The class name reported for a kind byte: "Function" for a function object of kind 0, "Object" for
// kinds that name no class.
[[nodiscard]] const char* scriptObjectKindName(uint8_t kind, bool isFunction);

}  // namespace lumio
