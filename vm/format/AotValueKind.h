#pragma once

// The native value kinds of compiled code, shared by the translator that emits code for them and
// the VM that runs it (vm/runtime/AotValue.h converts between them and Atoms).

#include <cstdint>

namespace vexcore {

// The native form in which compiled code keeps a value of a declared type. In an argument area or a thunk result each value takes one 64-bit
// word: int, uint and Boolean in the low 32 bits (Boolean 0 or 1), Number as the double's bits,
// String, Namespace and class-typed values as untagged pointers (null: 0), `*` and Object as Atoms.
// The codes 0 to 7 are those of MethodInfo's typed argument storage.
enum class AotValueKind : uint8_t {
    kAtom = 0,       // no type, `*` or Object
    kString = 1,     // String*
    kNamespace = 2,  // Namespace*
    kObject = 3,     // an object of a class type, untagged
    kInt = 4,        // int32_t
    kUint = 5,       // uint32_t
    kBoolean = 6,    // bool
    kNumber = 7,     // double
    kVoid = 8,       // results only: nothing (boxes to undefined)
};

}  // namespace vexcore
