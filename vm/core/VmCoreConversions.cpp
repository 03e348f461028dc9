// Atom construction and the value conversions of the script language.

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/gc/GC.h"
#include "vm/core/AtomMember.h"
#include "vm/core/ModularInt32.h"
#include "vm/core/NumericTypeTest.h"
#include "vm/core/NumericUtil.h"
#include "vm/core/ObjectModelHooks.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();

// Truncation toward zero, saturating at the int32 bounds; NaN gives 0.
int32_t truncateSaturated(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return kInt32Max;
    if (value <= -2147483648.0) return kInt32Min;
    return static_cast<int32_t>(value);
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------------

Atom VmCore::allocDouble(double value) {
    // A plain 8-byte cell: not zeroed, no pointers, not finalized, not counted.
    void* cell = gc()->alloc(sizeof(double), 0);
    std::memcpy(cell, &value, sizeof value);
    return pointerAtom(cell, kDoubleTag);
}

Atom VmCore::doubleToAtom(double value) {
    int32_t whole;
    return isInt32WholeNumber(value, whole) ? integerAtom(whole) : allocDouble(value);
}

Atom VmCore::int64ToAtom(int64_t value) {
    return fitsIntegerAtom(value) ? integerAtom(value) : doubleToAtom(static_cast<double>(value));
}

Atom VmCore::incrementAtom(Atom numeric, int32_t delta) {
    if (!isNumericAtom(numeric)) numeric = numberAtom(numeric);
    if (isDoubleAtom(numeric)) return doubleToAtom(atomDouble(numeric) + delta);
    return int64ToAtom(atomIntegerValue(numeric) + delta);
}

Atom VmCore::incrementIntAtom(Atom atom, int32_t delta) {
    int32_t value;
    if (isDoubleAtom(atom)) {
        value = truncateSaturated(atomDouble(atom));
    } else if (isIntegerAtom(atom) || isBooleanAtom(atom)) {
        value = static_cast<int32_t>(atomIntegerValue(atom));
    } else {
        value = static_cast<int32_t>(toUInt32(atom));
    }
    return intToAtom(static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta)));
}

// ---- Conversions -------------------------------------------------------------------------------------

String* VmCore::atomToString(Atom atom) {
    if (isNullAtom(atom)) return constant(CoreString::kNull);
    switch (atomTag(atom)) {
        case kObjectTag: return requireObjectModel().toString(atomObject(atom));
        case kStringTag: return atomString(atom);
        case kNamespaceTag: return atomNamespace(atom)->uri();
        case kUndefinedTag: return constant(CoreString::kUndefined);
        case kBooleanTag: return booleanString(atomBooleanValue(atom));
        case kIntegerTag: return NumericUtil::int64ToString(this, atomIntegerValue(atom), 10, false);
        default: return doubleToString(atomDouble(atom));
    }
}

String* VmCore::atomToStringOrNull(Atom atom) {
    return isNullOrUndefinedAtom(atom) ? nullptr : atomToString(atom);
}

double VmCore::atomToNumber(Atom atom) {
    for (;;) {
        if (isNullAtom(atom)) return 0;
        switch (atomTag(atom)) {
            case kObjectTag: atom = requireObjectModel().defaultValue(atomObject(atom)); continue;
            case kStringTag: return atomString(atom)->toNumber();
            case kNamespaceTag: return atomNamespace(atom)->uri()->toNumber();
            case kUndefinedTag: return std::numeric_limits<double>::quiet_NaN();
            case kBooleanTag: return atomBooleanValue(atom) ? 1 : 0;
            case kIntegerTag: return static_cast<double>(atomIntegerValue(atom));
            default: return atomDouble(atom);
        }
    }
}

Atom VmCore::numberAtom(Atom atom) {
    for (;;) {
        if (isNullAtom(atom)) return integerAtom(0);
        switch (atomTag(atom)) {
            case kObjectTag: atom = requireObjectModel().defaultValue(atomObject(atom)); continue;
            case kStringTag: return doubleToAtom(atomString(atom)->toNumber());
            case kNamespaceTag: return doubleToAtom(atomNamespace(atom)->uri()->toNumber());
            case kUndefinedTag: return nanAtom_;
            case kBooleanTag: return integerAtom(atomBooleanValue(atom) ? 1 : 0);
            default: return atom;
        }
    }
}

bool VmCore::atomToBoolean(Atom atom) {
    if (isNullOrUndefinedAtom(atom)) return false;
    switch (atomTag(atom)) {
        case kStringTag: return atomString(atom)->length() > 0;
        // The payload is non-zero: the word is above 7 (negative integers included).
        case kBooleanTag:
        case kIntegerTag: return atom > 7;
        case kDoubleTag: {
            const double value = atomDouble(atom);
            return !std::isnan(value) && value != 0;
        }
        default: return true;
    }
}

int32_t VmCore::toInt32(double value) {
    const int32_t truncated = truncateSaturated(value);
    // Only a result at a bound may have saturated; those take the exact modular path.
    if (truncated != kInt32Max && truncated != kInt32Min) return truncated;
    return modularInt32(value);
}

uint32_t VmCore::toUInt32(Atom atom) {
    if (isIntegerAtom(atom) || isBooleanAtom(atom)) return static_cast<uint32_t>(atomIntegerValue(atom));
    return doubleToUint32(atomToNumber(atom));
}

Atom VmCore::primitive(Atom atom) {
    return isObjectAtom(atom) ? requireObjectModel().defaultValue(atomObject(atom)) : atom;
}

String* VmCore::typeOf(Atom atom) {
    if (isNullAtom(atom)) return constant(CoreString::kObject);
    switch (atomTag(atom)) {
        case kObjectTag: {
            ObjectModelHooks& model = requireObjectModel();
            const ScriptObject* object = atomObject(atom);
            const BuiltinType type = model.builtinType(object);
            if (type == BuiltinType::kXML || type == BuiltinType::kXMLList) return constant(CoreString::kXml);
            return constant(model.isFunction(object) ? CoreString::kFunction : CoreString::kObject);
        }
        case kStringTag: return constant(CoreString::kString);
        case kUndefinedTag: return constant(CoreString::kUndefined);
        case kBooleanTag: return constant(CoreString::kBoolean);
        case kIntegerTag:
        case kDoubleTag: return constant(CoreString::kNumber);
        default: return constant(CoreString::kObject);
    }
}

String* VmCore::internAtom(Atom atom) {
    if (isNullAtom(atom)) return constant(CoreString::kNull);
    switch (atomTag(atom)) {
        case kObjectTag: return internString(requireObjectModel().toString(atomObject(atom)));
        case kStringTag: return internString(atomString(atom));
        case kNamespaceTag: return internString(atomNamespace(atom)->uri());
        case kUndefinedTag: return constant(CoreString::kUndefined);
        case kBooleanTag: return booleanString(atomBooleanValue(atom));
        case kIntegerTag: {
            const int64_t value = atomIntegerValue(atom);
            if (value >= kInt32Min && value <= kInt32Max) return internInt(static_cast<int32_t>(value));
            return internDouble(static_cast<double>(value));
        }
        default: return internDouble(atomDouble(atom));
    }
}

// ---- Typed views ---------------------------------------------------------------------------------------

bool VmCore::isBuiltinType(Atom atom, BuiltinType type) {
    return isObjectAtom(atom) && requireObjectModel().builtinType(atomObject(atom)) == type;
}

bool VmCore::isBuiltinTypeMask(Atom atom, uint32_t mask) {
    return isObjectAtom(atom) && (builtinTypeBit(requireObjectModel().builtinType(atomObject(atom))) & mask) != 0;
}

bool VmCore::isDictionary(Atom atom) {
    return isObjectAtom(atom) && requireObjectModel().isDictionary(atomObject(atom));
}

ScriptObject* VmCore::atomToXMLList(Atom atom) {
    return isBuiltinType(atom, BuiltinType::kXMLList) ? atomObject(atom) : nullptr;
}

ScriptObject* VmCore::atomToXML(Atom atom) {
    return isBuiltinType(atom, BuiltinType::kXML) ? atomObject(atom) : nullptr;
}

ScriptObject* VmCore::atomToQName(Atom atom) {
    return isBuiltinType(atom, BuiltinType::kQName) ? atomObject(atom) : nullptr;
}

const void* VmCore::atomToXMLNode(Atom atom) {
    ScriptObject* xml = atomToXML(atom);
    return xml != nullptr ? requireObjectModel().xmlNode(xml) : nullptr;
}

// ---- Stores --------------------------------------------------------------------------------------------
// The counting and barrier rules are AtomMember's; these are its forms for the containers' slots.

void VmCore::atomWriteBarrier(pelgc::GC* gc, const void* container, Atom* slot, Atom value) {
    AtomMember::storeIntoSlot(gc, container, slot, value);
}

void VmCore::atomWriteBarrierInit(pelgc::GC* gc, const void* container, Atom* slot, Atom value) {
    AtomMember::storeIntoEmptySlot(gc, container, slot, value);
}

void VmCore::atomSlotRelease(Atom* slot) { AtomMember::release(std::exchange(*slot, kNoAtom)); }

}  // namespace vexcore
