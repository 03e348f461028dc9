#include "vm/runtime/Coercions.h"

#include <cstdint>

#include "vm/core/BuiltinClassIds.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

bool isXmlValue(VmCore* core, Atom value) {
    return core->isBuiltinType(value, BuiltinType::kXML) || core->isBuiltinType(value, BuiltinType::kXMLList);
}

// Either side is a String, or a Date (whose + concatenates its text).
bool concatenates(VmCore* core, Atom a, Atom b) {
    return isStringAtom(a) || isStringAtom(b) || core->isBuiltinType(a, BuiltinType::kDate) ||
           core->isBuiltinType(b, BuiltinType::kDate);
}

}  // namespace

Atom coerceToType(Toplevel* toplevel, Atom value, Traits* type) {
    if (type == nullptr) return value;
    VmCore* core = toplevel->core();
    // 1. The converting types.
    switch (type->builtinType()) {
        case BuiltinType::kBoolean: return VmCore::booleanAtom(value);
        case BuiltinType::kInt: return VmCore::intToAtom(core->atomToInt32(value));
        case BuiltinType::kUint: return VmCore::uintToAtom(core->toUInt32(value));
        case BuiltinType::kNumber: return core->numberAtom(value);
        case BuiltinType::kObject: return isUndefinedAtom(value) ? kNullObjectAtom : value;
        case BuiltinType::kString:
            return isNullOrUndefinedAtom(value) ? kNullStringAtom : stringAtom(core->atomToString(value));
        default: break;
    }
    // 2. null and undefined.
    if (isNullOrUndefinedAtom(value)) return type->isBuiltin(BuiltinType::kVoid) ? kUndefinedAtom : kNullObjectAtom;
    // 3. Values of the type or a subtype pass.
    if (core->istype(value, type)) return value;
    // 4. Anything else cannot be converted.
    toplevel->throwTypeError(ErrorId::TypeCoercionFailed, toplevel->describeValue(value), toplevel->typeName(type));
}

Atom coerceArgument(Toplevel* toplevel, Atom value, Traits* type) {
    if (type == nullptr) return value;
    switch (type->builtinType()) {
        case BuiltinType::kBoolean:
            if (isBooleanAtom(value)) return value;
            break;
        case BuiltinType::kInt:
        case BuiltinType::kUint:
        case BuiltinType::kNumber:
            if (isNumberOfType(value, type)) return value;
            break;
        case BuiltinType::kObject: return isUndefinedAtom(value) ? kNullObjectAtom : value;
        case BuiltinType::kString:
            if (isStringAtom(value) || isNullAtom(value)) return isNullAtom(value) ? kNullStringAtom : value;
            break;
        default:
            // An instance of exactly the type (the usual argument) passes without the subtype search.
            if (isObjectAtom(value) && (atomObject(value)->traits() == type || toplevel->core()->istype(value, type))) {
                return value;
            }
            break;
    }
    return coerceToType(toplevel, value, type);
}

Atom addAtoms(Toplevel* toplevel, Atom a, Atom b) {
    VmCore* core = toplevel->core();
    // 1. Two integers: their sum, a double when it leaves the integer range.
    if (isIntegerAtom(a) && isIntegerAtom(b)) return core->int64ToAtom(atomIntegerValue(a) + atomIntegerValue(b));
    // 2. Strings and dates concatenate.
    if (concatenates(core, a, b)) return stringAtom(core->concatStrings(core->atomToString(a), core->atomToString(b)));
    // 3. Two XML values make a new list of both.
    if (isXmlValue(core, a) && isXmlValue(core, b)) {
        ClassClosure* lists = toplevel->builtinClass(BuiltinClassId::XMLList);
        return core->requireObjectModel().xmlListConcatenate(lists, a, b)->toAtom();
    }
    // 4. Primitives: concatenation when one is a String, else the numeric sum.
    const Atom left = core->primitive(a);
    const Atom right = core->primitive(b);
    if (isStringAtom(left) || isStringAtom(right)) {
        return stringAtom(core->concatStrings(core->atomToString(left), core->atomToString(right)));
    }
    return core->doubleToAtom(core->atomToNumber(left) + core->atomToNumber(right));
}

}  // namespace vexcore
