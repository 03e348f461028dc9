#pragma once

#include <cstdint>

#include "vm/core/Atom.h"

namespace vexcore {

class Traits;
class VmCore;

// The native form in which compiled code keeps a value of a declared type, and the conversions
// between that form and Atoms. In an argument area or a thunk result each value takes one 64-bit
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

class AotValue {
public:
    // The native form of a declared type (null: the any type).
    [[nodiscard]] static AotValueKind kindOf(const Traits* type);

    // The Atom of a native word of a kind (a Number boxes through VmCore::doubleToAtom).
    [[nodiscard]] static Atom box(VmCore& core, AotValueKind kind, uint64_t word);
    // The native word of an Atom already coerced to the declared type of the kind (the invokers'
    // argument coercion, Toplevel coercion of defaults); converts what is left by the ECMA rules:
    // ToInt32, ToUint32, ToBoolean, ToNumber, null and undefined to null pointers.
    [[nodiscard]] static uint64_t unbox(VmCore& core, AotValueKind kind, Atom value);

    [[nodiscard]] static uint64_t fromDouble(double value);
    [[nodiscard]] static double toDouble(uint64_t word);
};

}  // namespace vexcore
