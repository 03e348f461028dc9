/*
 * Gives vectors of different element kinds one set of rules for property names, enumeration and
 * range errors. A name first goes through parseIndexName, which sorts it into an element index, a
 * number that names no element, or an ordinary name; reads, writes and presence tests branch on
 * that answer. Valid indexes go on to the element kind's index operations, while other names end
 * on the prototype chain or in an error. One compatibility bit turns numeric misses of reads and
 * writes into RangeErrors. Enumeration cursors are one above the element index, so that 0 can mean
 * the end.
 */
#include "vm/builtins/VectorBaseObject.h"

#include <cmath>

#include "vm/builtins/TypedVectorClass.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/Multiname.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/GlobalFunctions.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Bit 2 of the compatibility word: the index-error switch.
constexpr uint32_t kIndexErrorSwitch = 1u << 2;

}  // namespace

VectorBaseObject::~VectorBaseObject() = default;

TypedVectorClass* VectorBaseObject::vectorClass() const { return static_cast<TypedVectorClass*>(class_.get()); }

bool VectorBaseObject::trace(pelgc::GC* gc, std::size_t cursor) {
    // The class reference is visited for cursor 0 only, so later cursors don't repeat it; the base
    // class sees them all.
    if (cursor == 0) class_.trace(gc);
    return ScriptObject::trace(gc, cursor);
}

Toplevel& VectorBaseObject::vectorToplevel() const { return static_cast<Toplevel&>(toplevel()); }

VectorIndexKind VectorBaseObject::parseIndexName(VmCore* core, Atom name, uint32_t& index) {
    // 1. Integer atoms in the unsigned 32-bit range.
    if (isIntegerAtom(name)) {
        const int64_t value = atomIntegerValue(name);
        if (value < 0 || value > int64_t{0xFFFFFFFF}) return VectorIndexKind::kNumberNoIndex;
        index = static_cast<uint32_t>(value);
        return VectorIndexKind::kValidIndex;
    }
    // 2. Numbers held as doubles (compiled code indexes with Numbers too).
    if (isDoubleAtom(name) && name >= 8) {
        const double value = atomDouble(name);
        // Without this test NaN would fail the floor comparison below and count as a number
        // without an element instead of an ordinary name.
        if (std::isnan(value)) return VectorIndexKind::kNotNumber;
        if (value < 0 || value >= 4294967295.0 || value != std::floor(value)) return VectorIndexKind::kNumberNoIndex;
        index = static_cast<uint32_t>(value);
        return VectorIndexKind::kValidIndex;
    }
    // 3. Anything else but a string is no number.
    if (!isStringAtom(name)) return VectorIndexKind::kNotNumber;
    String* text = atomString(name);
    // 4. The string's own array-index parse.
    if (text->parseIndex(index)) return VectorIndexKind::kValidIndex;
    // 5. Only texts that start like a number are read as one.
    if (text->length() == 0) return VectorIndexKind::kNotNumber;
    const char16_t first = text->codeUnitAt(0);
    if (first != u'-' && (first < u'0' || first > u'9')) return VectorIndexKind::kNotNumber;
    const double value = core->atomToNumber(name);
    if (std::isnan(value)) return VectorIndexKind::kNotNumber;
    // A text that parseIndex refused still names an element if its number is whole, fits a signed
    // 32-bit value and is not negative: "1.5" fails the first test, "4294967296" the second
    // (toInt32 gives 0) and "-1" the third.
    if (value != std::floor(value) || value != static_cast<double>(VmCore::toInt32(value)) || value < 0) {
        return VectorIndexKind::kNumberNoIndex;
    }
    index = static_cast<uint32_t>(value);
    return VectorIndexKind::kValidIndex;
}

// With length 5, -2 gives 3, -7 gives 0, 9 gives 5 and 2.7 gives 2. The NaN test and both bounds
// come before the cast, which is undefined for a double outside the uint32 range.
uint32_t VectorBaseObject::clamp(double value, uint32_t length) {
    if (std::isnan(value)) return 0;
    if (value < 0) {
        value += length;
        if (value < 0) return 0;
    } else if (value > length) {
        return length;
    }
    return static_cast<uint32_t>(value);
}

Atom VectorBaseObject::getAtomProperty(Atom name) {
    uint32_t index = 0;
    switch (parseIndexName(core(), name, index)) {
        case VectorIndexKind::kValidIndex: return getUintProperty(index);
        case VectorIndexKind::kNumberNoIndex:
            // With the switch off, the string "-1" is looked up on the prototypes, but the integer
            // -1 is no string atom and goes to the ReferenceError. Reading the first code unit
            // needs no length test, as an empty text never gets this classification.
            if (numericNamesAreRangeErrors()) throwOutOfRange(core()->atomToString(name), getLength());
            // Negative names are ordinary names; other numbers name no property at all.
            if (isStringAtom(name) && atomString(name)->codeUnitAt(0) == u'-') return getFromPrototypes(name);
            toplevel().referenceErrorClass().throwError(ErrorId::PropertyNotFound, core()->atomToString(name),
                                                        typeName());
        case VectorIndexKind::kNotNumber: break;
    }
    return getFromPrototypes(name);
}

Atom VectorBaseObject::getFromPrototypes(Atom name) {
    // The walk starts at the delegate because the vector itself holds no ordinary properties.
    // Asking hasAtomProperty first lets a miss on the whole chain end in one error that names the
    // vector's type.
    for (ScriptObject* prototype = delegate(); prototype != nullptr; prototype = prototype->delegate()) {
        if (prototype->hasAtomProperty(name)) return prototype->getAtomProperty(name);
    }
    toplevel().referenceErrorClass().throwError(ErrorId::PropertyNotFound, core()->atomToString(name), typeName());
}

bool VectorBaseObject::numericNamesAreRangeErrors() const {
    return (GlobalFunctions::compatibilityWord(*core()) & kIndexErrorSwitch) != 0;
}

void VectorBaseObject::setAtomProperty(Atom name, Atom value) {
    uint32_t index = 0;
    switch (parseIndexName(core(), name, index)) {
        case VectorIndexKind::kValidIndex: setUintProperty(index, value); return;
        case VectorIndexKind::kNumberNoIndex:
            if (numericNamesAreRangeErrors()) throwOutOfRange(core()->atomToString(name), getLength());
            break;
        case VectorIndexKind::kNotNumber: break;
    }
    // A vector takes no properties but its elements.
    toplevel().referenceErrorClass().throwError(ErrorId::CannotCreateProperty, core()->atomToString(name), typeName());
}

void VectorBaseObject::setMultinameProperty(const Multiname* name, Atom value) {
    if (isPlainPublicName(name)) {
        setAtomProperty(stringAtom(name->name()), value);
        return;
    }
    ScriptObject::setMultinameProperty(name, value);
}

bool VectorBaseObject::hasAtomProperty(Atom name) {
    uint32_t index = 0;
    // Prototype members don't count here: "push" answers false even where getAtomProperty would
    // find it on the chain.
    if (parseIndexName(core(), name, index) == VectorIndexKind::kValidIndex) return index < getLength();
    return false;
}

int32_t VectorBaseObject::nextNameIndex(int32_t index) {
    // For length 2 the cursors run 0, 1, 2 and back to 0; nextName and nextValue take one away
    // again, so cursor 1 stands for element 0.
    return index >= 0 && static_cast<uint32_t>(index) < getLength() ? index + 1 : 0;
}

Atom VectorBaseObject::nextName(int32_t index) {
    if (index <= 0 || static_cast<uint32_t>(index) > getLength()) return kNullObjectAtom;
    return VmCore::intToAtom(index - 1);
}

Atom VectorBaseObject::nextValue(int32_t index) {
    if (index <= 0 || static_cast<uint32_t>(index) > getLength()) return kUndefinedAtom;
    return getUintProperty(static_cast<uint32_t>(index - 1));
}

void VectorBaseObject::throwOutOfRange(const String* indexText, uint32_t length) const {
    vectorToplevel().throwRangeError(ErrorId::OutOfRange, indexText, core()->uintToString(length));
}

void VectorBaseObject::throwOutOfRange(uint32_t index, uint32_t length) const {
    throwOutOfRange(core()->uintToString(index), length);
}

void VectorBaseObject::throwFixed() const { vectorToplevel().throwRangeError(ErrorId::VectorFixed); }

}  // namespace vexcore
