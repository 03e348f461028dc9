#pragma once

#include <bit>
#include <cstdint>

#include "vm/core/Atom.h"
#include "vm/format/AotValueKind.h"

namespace vexcore {

class Traits;
class VmCore;

// The conversions between compiled code's native value forms and Atoms.
class AotValue {
public:
    // The native form of a declared type (null: the any type).
    [[nodiscard]] static AotValueKind kindOf(const Traits* type);

    // The Atom of a native word of a kind (a Number boxes through VmCore::doubleToAtom). Inline: a
    // compiled body boxes each String parameter where it arrives, and a call's String result, with
    // the kind known there, so that a pointer's box is its tag alone.
    [[nodiscard]] static Atom box(VmCore& core, AotValueKind kind, uint64_t word) {
        switch (kind) {
            case AotValueKind::kAtom: return word;
            case AotValueKind::kString: return taggedPointer(word, kStringTag);
            case AotValueKind::kNamespace: return taggedPointer(word, kNamespaceTag);
            case AotValueKind::kObject: return taggedPointer(word, kObjectTag);
            case AotValueKind::kBoolean: return atomFromBool(static_cast<uint32_t>(word) != 0);
            case AotValueKind::kVoid: return kUndefinedAtom;
            case AotValueKind::kInt:
            case AotValueKind::kUint:
            case AotValueKind::kNumber: return boxNumber(core, kind, word);
        }
        return kUndefinedAtom;
    }
    // The native word of an Atom already coerced to the declared type of the kind (the invokers'
    // argument coercion, Toplevel coercion of defaults); converts what is left by the ECMA rules:
    // ToInt32, ToUint32, ToBoolean, ToNumber, null and undefined to null pointers.
    [[nodiscard]] static uint64_t unbox(VmCore& core, AotValueKind kind, Atom value);

    // Inline: every thunk of a method with a Number parameter or result converts through them on
    // each call.
    [[nodiscard]] static uint64_t fromDouble(double value) { return std::bit_cast<uint64_t>(value); }
    [[nodiscard]] static double toDouble(uint64_t word) { return std::bit_cast<double>(word); }

private:
    // A pointer word with its tag, or the kind's null.
    [[nodiscard]] static Atom taggedPointer(uint64_t word, Atom tag) { return word == 0 ? tag : word | tag; }
    // The box of an int, a uint or a Number word, which may make a Number atom on the heap.
    [[nodiscard]] static Atom boxNumber(VmCore& core, AotValueKind kind, uint64_t word);
};

}  // namespace vexcore
