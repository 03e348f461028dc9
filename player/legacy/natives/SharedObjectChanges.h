#pragma once

namespace lumio {

class ScriptObject;

// Whether the object is shared-object data itself or is held by shared-object data (it has holders
// listed in its extension record): changes to it must reach the shared object.
[[nodiscard]] bool isSharedObjectData(const ScriptObject& object);

// Before a native changes the object: its shared-object holders learn of it, when it has any.
void noteSharedObjectChange(ScriptObject& object);

}  // namespace lumio
