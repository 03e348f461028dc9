/*
 * Converts between Atoms and the untagged 64-bit words of compiled code. kindOf picks the native
 * form from the declared type, unbox makes the word, and box, through boxNumber for numbers, turns
 * it back. A word doesn't record its kind, so both directions must be given the same one.
 */
#include "vm/runtime/AotValue.h"

#include "vm/core/VmCore.h"
#include "vm/core/Traits.h"

namespace vexcore {

namespace {

// A pointer-kind Atom's word, null for the nulls and undefined.
[[nodiscard]] uint64_t pointerWord(Atom value) { return isNullOrUndefinedAtom(value) ? 0 : value & ~kAtomTagMask; }

}  // namespace

// Object shares the Atom form with the any type, so its values keep their tags; a type without a
// case here travels as an object pointer.
AotValueKind AotValue::kindOf(const Traits* type) {
    if (type == nullptr) return AotValueKind::kAtom;
    switch (type->builtinType()) {
        case BuiltinType::kObject: return AotValueKind::kAtom;
        case BuiltinType::kString: return AotValueKind::kString;
        case BuiltinType::kNamespace: return AotValueKind::kNamespace;
        case BuiltinType::kInt: return AotValueKind::kInt;
        case BuiltinType::kUint: return AotValueKind::kUint;
        case BuiltinType::kBoolean: return AotValueKind::kBoolean;
        case BuiltinType::kNumber: return AotValueKind::kNumber;
        case BuiltinType::kVoid: return AotValueKind::kVoid;
        default: return AotValueKind::kObject;
    }
}

// The kind decides how the low 32 bits read: 0xFFFFFFFF boxes as -1 for int, 4294967295 for uint.
Atom AotValue::boxNumber(VmCore& core, AotValueKind kind, uint64_t word) {
    switch (kind) {
        case AotValueKind::kInt: return VmCore::intToAtom(static_cast<int32_t>(static_cast<uint32_t>(word)));
        case AotValueKind::kUint: return VmCore::uintToAtom(static_cast<uint32_t>(word));
        default: return core.doubleToAtom(toDouble(word));
    }
}

uint64_t AotValue::unbox(VmCore& core, AotValueKind kind, Atom value) {
    switch (kind) {
        case AotValueKind::kAtom: return value;
        case AotValueKind::kString:
            return isStringAtom(value) ? pointerWord(value) : reinterpret_cast<uint64_t>(core.atomToStringOrNull(value));
        case AotValueKind::kNamespace:
        case AotValueKind::kObject: return pointerWord(value);
        case AotValueKind::kInt:
        // ToInt32 and ToUint32 agree modulo 2^32, so one conversion serves both: -1 becomes
        // 0xFFFFFFFF, which boxNumber reads back by kind.
        case AotValueKind::kUint: return core.toUInt32(value);
        case AotValueKind::kBoolean: return VmCore::atomToBoolean(value) ? 1 : 0;
        case AotValueKind::kNumber: return fromDouble(core.atomToNumber(value));
        case AotValueKind::kVoid: return 0;
    }
    return 0;
}

}  // namespace vexcore
