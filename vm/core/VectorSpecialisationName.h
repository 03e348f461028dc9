#pragma once

namespace vexcore {

class String;
class Traits;
class VmCore;

// The interned name of the vector type whose elements have the given type: "Vector.<", then, for an
// element declared in a private namespace, "_PrivateNS_" and that namespace's index in the namespace
// table of the element's pool (-1 when it is not there), then the element's qualified name, then ">".
// The verifier, the run-time type application and compiled code all name specialisations through
// this, so that they find one type per element type.
[[nodiscard]] String* vectorSpecialisationName(VmCore* core, const Traits* element);

}  // namespace vexcore
