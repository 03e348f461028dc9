#pragma once

#include <cstdint>

namespace vexcore {

class DisplayObjectObject;
class ScriptObject;
class Toplevel;

// The child at index of a container, for the natives of the container's subclasses (the stage,
// buttons, loaders): RangeError 2006 outside the child list, null for a child without a script
// object. No access check is made.
[[nodiscard]] DisplayObjectObject* containerChildAt(Toplevel& toplevel, ScriptObject* container, int32_t index);

}  // namespace vexcore
