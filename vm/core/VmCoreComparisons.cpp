// Abstract equality, strict equality, relational comparison and the type test.

#include <array>
#include <cmath>

#include "vm/core/ObjectModelHooks.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Text and attribute nodes (and CDATA) hold their value directly.
constexpr int32_t kValueNodeKinds = 0xE;

// The builtin types each value class matches without looking at traits, indexed by 0 for the null
// words and by the tag otherwise.
constexpr std::array<uint32_t, 8> kPrimitiveTypeMasks = {
    builtinTypeBit(BuiltinType::kNull),
    builtinTypeBit(BuiltinType::kObject),
    builtinTypeBit(BuiltinType::kString) | builtinTypeBit(BuiltinType::kObject),
    builtinTypeBit(BuiltinType::kNamespace) | builtinTypeBit(BuiltinType::kObject),
    builtinTypeBit(BuiltinType::kVoid),
    builtinTypeBit(BuiltinType::kBoolean) | builtinTypeBit(BuiltinType::kObject),
    builtinTypeBit(BuiltinType::kNumber) | builtinTypeBit(BuiltinType::kObject),
    builtinTypeBit(BuiltinType::kNumber) | builtinTypeBit(BuiltinType::kObject),
};

bool sameText(const String* a, const String* b) { return a == b || a->equals(b); }

}  // namespace

Atom VmCore::equals(Atom a, Atom b) {
    for (;;) {
        // 1. The null words are one null value.
        const bool aNull = isNullAtom(a);
        const bool bNull = isNullAtom(b);

        // 2. An XMLList compares by its own rules.
        if (ScriptObject* list = atomToXMLList(a)) return requireObjectModel().xmlListEquals(list, b);
        if (ScriptObject* list = atomToXMLList(b)) return requireObjectModel().xmlListEquals(list, a);

        if (aNull || bNull) {
            if (aNull && bNull) return kTrueAtom;
            return atomFromBool(isUndefinedAtom(a) || isUndefinedAtom(b));
        }

        // 3. The same kind.
        const Atom tag = atomTag(a);
        if (tag == atomTag(b)) {
            switch (tag) {
                case kObjectTag: {
                    if (a == b) return kTrueAtom;
                    ObjectModelHooks& model = requireObjectModel();
                    ScriptObject* xmlA = atomToXML(a);
                    ScriptObject* xmlB = atomToXML(b);
                    if (xmlA != nullptr && xmlB != nullptr) {
                        const bool simpleA = (model.xmlNodeKind(xmlA) & kValueNodeKinds) != 0 &&
                                             model.xmlHasSimpleContent(xmlB);
                        const bool simpleB = (model.xmlNodeKind(xmlB) & kValueNodeKinds) != 0 &&
                                             model.xmlHasSimpleContent(xmlA);
                        if (simpleA || simpleB) return atomFromBool(sameText(atomToString(a), atomToString(b)));
                        return atomFromBool(model.xmlNodesEqual(xmlA, xmlB));
                    }
                    ScriptObject* qnameA = atomToQName(a);
                    ScriptObject* qnameB = atomToQName(b);
                    if (qnameA != nullptr && qnameB != nullptr) {
                        return atomFromBool(strictEquals(model.qnameUri(qnameA), model.qnameUri(qnameB)) == kTrueAtom &&
                                            model.qnameLocalName(qnameA) == model.qnameLocalName(qnameB));
                    }
                    return kFalseAtom;
                }
                case kStringTag: return atomFromBool(sameText(atomString(a), atomString(b)));
                case kNamespaceTag: return atomFromBool(Namespace::equals(atomNamespace(a), atomNamespace(b)));
                case kDoubleTag: return atomFromBool(atomDouble(a) == atomDouble(b));
                default: return atomFromBool(a == b);  // undefined, booleans, integers
            }
        }

        // 4. Different kinds.
        if (isNumericAtom(a) && isNumericAtom(b)) return atomFromBool(numericAtomValue(a) == numericAtomValue(b));
        if (isNumericAtom(a) && isStringAtom(b)) return atomFromBool(numericAtomValue(a) == atomString(b)->toNumber());
        if (isStringAtom(a) && isNumericAtom(b)) return atomFromBool(atomString(a)->toNumber() == numericAtomValue(b));
        if (ScriptObject* xml = atomToXML(a); xml != nullptr && requireObjectModel().xmlHasSimpleContent(xml)) {
            return atomFromBool(sameText(atomToString(a), atomToString(b)));
        }
        if (ScriptObject* xml = atomToXML(b); xml != nullptr && requireObjectModel().xmlHasSimpleContent(xml)) {
            return atomFromBool(sameText(atomToString(a), atomToString(b)));
        }
        if (isBooleanAtom(a)) {
            a = integerAtom(atomBooleanValue(a) ? 1 : 0);
            continue;
        }
        if (isBooleanAtom(b)) {
            b = integerAtom(atomBooleanValue(b) ? 1 : 0);
            continue;
        }
        const bool aPrimitive = isStringAtom(a) || isNumericAtom(a);
        const bool bPrimitive = isStringAtom(b) || isNumericAtom(b);
        if (aPrimitive && isObjectAtom(b)) {
            b = requireObjectModel().defaultValue(atomObject(b));
            continue;
        }
        if (isObjectAtom(a) && bPrimitive) {
            a = requireObjectModel().defaultValue(atomObject(a));
            continue;
        }
        return kFalseAtom;
    }
}

Atom VmCore::strictEquals(Atom a, Atom b) {
    // 1. null equals null only (undefined is not null).
    const bool aNull = isNullAtom(a);
    const bool bNull = isNullAtom(b);
    if (aNull || bNull) return atomFromBool(aNull && bNull);

    // 2. The same kind.
    const Atom tag = atomTag(a);
    if (tag == atomTag(b)) {
        switch (tag) {
            case kObjectTag: {
                if (a == b) return kTrueAtom;
                const void* nodeA = atomToXMLNode(a);
                return atomFromBool(nodeA != nullptr && nodeA == atomToXMLNode(b));
            }
            case kStringTag: return atomFromBool(sameText(atomString(a), atomString(b)));
            case kDoubleTag: return atomFromBool(atomDouble(a) == atomDouble(b));
            default: return atomFromBool(a == b);  // namespaces by identity, undefined, booleans, integers
        }
    }

    // 3. Different kinds: only two numbers can be equal.
    return atomFromBool(isNumericAtom(a) && isNumericAtom(b) && numericAtomValue(a) == numericAtomValue(b));
}

Atom VmCore::compare(Atom a, Atom b) {
    // 1. Two integers compare as words: the tags are equal, so the order is the payload order.
    if (isIntegerAtom(a) && isIntegerAtom(b)) return atomFromBool(static_cast<int64_t>(a) < static_cast<int64_t>(b));

    // 2. Objects become primitives, a first.
    if (isObjectAtom(a)) a = requireObjectModel().defaultValue(atomObject(a));
    if (isObjectAtom(b)) b = requireObjectModel().defaultValue(atomObject(b));

    // 3. Two strings in code-unit order; a proper prefix is less.
    if (isStringAtom(a) && isStringAtom(b)) return atomFromBool(atomString(a)->compareAt(atomString(b), 0, 0) > 0);

    // 4. Numbers; NaN on either side is undefined.
    const double left = atomToNumber(a);
    const double right = atomToNumber(b);
    if (std::isnan(left) || std::isnan(right)) return kUndefinedAtom;
    return atomFromBool(left < right);
}

bool VmCore::istype(Atom value, const Traits* type) {
    // 1. The any type.
    if (type == nullptr) return true;

    // 2. The primitive cases in one mask lookup.
    ObjectModelHooks& model = requireObjectModel();
    const BuiltinType code = model.traitsBuiltinType(type);
    const uint32_t valueClass = isNullAtom(value) ? 0 : static_cast<uint32_t>(atomTag(value));
    if ((kPrimitiveTypeMasks[valueClass] & builtinTypeBit(code)) != 0) return true;

    switch (valueClass) {
        // 3. Doubles are int or uint when they equal their truncation (-0 included, NaN never).
        case kDoubleTag: {
            const double number = atomDouble(value);
            if (code == BuiltinType::kInt) {
                return number > -2147483649.0 && number < 2147483648.0 && number == std::trunc(number);
            }
            if (code == BuiltinType::kUint) return number > -1.0 && number < 4294967296.0 && number == std::trunc(number);
            return false;
        }
        // 4. Integers by their payload's range.
        case kIntegerTag: {
            const int64_t number = atomIntegerValue(value);
            if (code == BuiltinType::kInt) return number >= INT32_MIN && number <= INT32_MAX;
            if (code == BuiltinType::kUint) return number >= 0 && number <= UINT32_MAX;
            return false;
        }
        // 5. Objects by their traits.
        case kObjectTag: return model.isSubtype(atomObject(value), type);
        default: return false;
    }
}

}  // namespace vexcore
