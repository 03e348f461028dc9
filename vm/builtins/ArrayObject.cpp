// Construction, the store, delete and length rules, and the object protocol of ArrayObject.
#include "vm/builtins/ArrayObject.h"

#include <cmath>
#include <new>
#include <vector>

#include "platform/gc/GC.h"
#include "vm/core/AtomTable.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/ScriptObjectToplevel.h"
#include "vm/core/String.h"
#include "vm/core/TextWriter.h"
#include "vm/core/Traits.h"
#include "vm/core/VmCore.h"

namespace vexcore {

// ---- Life ------------------------------------------------------------------------------------------

ArrayObject::ArrayObject(DispatchTable* vtable, ScriptObject* prototype, uint32_t capacity)
    : ScriptObject(vtable, prototype) {
    ::new (&dense_) DenseValueList(gc(), capacity);
}

ArrayObject::ArrayObject(DispatchTable* vtable, ScriptObject* prototype, const Atom* values, uint32_t count)
    : ScriptObject(vtable, prototype) {
    ::new (&dense_) DenseValueList(gc(), count, count != 0 ? values : nullptr);
    denseUsed_ = count;
    length_ = count;
}

ArrayObject::ArrayObject(DispatchTable* vtable, ScriptObject* prototype, NoStorage)
    : ScriptObject(vtable, prototype), denseStart_(kNoStorage) {
    ::new (&dense_) DenseValueList(gc(), 0);
}

ArrayObject::~ArrayObject() {
    // When the whole heap goes, the storage block may be gone already: nothing to give back.
    if (!gc()->isDestroying()) dense_.~DenseValueList();
}

bool ArrayObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) dense_.gcTrace(gc);
    return ScriptObject::trace(gc, cursor);
}

std::size_t ArrayObject::bytesUsed() const {
    return ScriptObject::bytesUsed() + sizeof(Atom) * std::size_t{dense_.capacity()};
}

Atom* ArrayObject::copyDenseElements() const {
    const uint32_t count = dense().length();
    if (count == 0) return nullptr;
    auto* copy = static_cast<Atom*>(gc()->alloc(std::size_t{count} * sizeof(Atom), pelgc::GC::kZero | pelgc::GC::kContainsPointers));
    for (uint32_t k = 0; k < count; ++k) copy[k] = dense().get(k);
    return copy;
}

// ---- Names and keys --------------------------------------------------------------------------------

bool ArrayObject::nameToIndex(Atom name, uint32_t& index) const {
    if (isIntegerAtom(name)) {
        const int64_t value = atomIntegerValue(name);
        if (value < 0 || value > int64_t{kMaxIndexName}) return false;
        index = static_cast<uint32_t>(value);
        return true;
    }
    if (isStringAtom(name)) return atomString(name)->parseIndex(index);
    if (isDoubleAtom(name) && name >= 8) {
        // Whole numbers held as doubles (-0 among them) name the index of their text.
        const double value = atomDouble(name);
        if (!(value >= 0 && value <= double{kMaxIndexName}) || value != std::floor(value)) return false;
        index = static_cast<uint32_t>(value);
        return true;
    }
    return false;
}

bool ArrayObject::isLengthName(Atom name) const {
    if (!isStringAtom(name)) return false;
    const String* length = core()->constant(CoreString::kLength);
    return atomString(name) == length || atomString(name)->equals(length);
}

Atom ArrayObject::indexKey(uint32_t index) const {
    if (index < kIntegerKeyLimit) return VmCore::uintToAtom(index);
    return stringAtom(core()->internUint(index));
}

void ArrayObject::throwCannotCreateIndex(uint32_t index) const {
    toplevel().referenceErrorClass().throwError(ErrorId::CannotCreateProperty, core()->internUint(index), typeName());
}

bool ArrayObject::isExactlyArray() const { return traits()->isBuiltin(BuiltinType::kArray); }

void ArrayObject::putInTable(uint32_t index, Atom value) {
    AtomTable* table = getTable();
    if (table == nullptr) throwCannotCreateIndex(index);
    table->put(indexKey(index), value, &toplevel().errorClass());
}

// ---- Mode changes ----------------------------------------------------------------------------------

void ArrayObject::convertToSparse() {
    if (denseStart_ < 0) return;
    // 1. Every filled slot moves into the table under its index's key.
    const uint32_t start = static_cast<uint32_t>(denseStart_);
    const uint32_t count = dense().length();
    for (uint32_t k = 0; k < count; ++k) {
        const Atom value = dense().get(k);
        if (value != kNoAtom) putInTable(start + k, value);
    }
    // 2. The dense part is emptied for good.
    dense().clear();
    denseStart_ = kSparse;
    denseUsed_ = 0;
}

void ArrayObject::recountUsed() {
    uint32_t used = 0;
    const uint32_t count = dense().length();
    for (uint32_t k = 0; k < count; ++k) used += dense().get(k) != kNoAtom ? 1 : 0;
    denseUsed_ = used;
}

void ArrayObject::appendHoles(uint32_t count) {
    if (count != 0) dense().insertValues(dense().length(), nullptr, count);
}

Atom ArrayObject::removeDenseSlot(uint32_t slot) {
    const Atom value = dense().removeAt(slot);
    if (dense().length() == 0) denseStart_ = 0;
    if (value == kNoAtom) return kUndefinedAtom;
    --denseUsed_;
    return value;
}

// ---- The store rule --------------------------------------------------------------------------------

void ArrayObject::setUintProperty(uint32_t index, Atom value) {
    const int32_t start = denseStart_;
    const uint32_t count = dense().length();
    const uint32_t offset = index - static_cast<uint32_t>(start);
    // 1. Inside the window: fill or replace the slot.
    if (start >= 0 && offset < count) {
        if (dense().get(offset) == kNoAtom) ++denseUsed_;
        dense().set(offset, value);
        return;
    }
    // 2. Sparse arrays and indices too large for a dense part go to the table.
    if (start < 0 || index >= kDenseIndexLimit) {
        if (start == kNoStorage) throwCannotCreateIndex(index);
        if (index != kMaxIndexName && length_ <= index) length_ = index + 1;
        if (start >= 0) convertToSparse();
        putInTable(index, value);
        return;
    }
    // 3. The length covers the new element.
    if (length_ <= index) length_ = index + 1;
    // 4a. The store extends the window by one.
    if (offset == count) {
        dense().add(value);
        ++denseUsed_;
        return;
    }
    // 4b. An empty dense part restarts its window at the index.
    if (count == 0) {
        denseStart_ = static_cast<int32_t>(index);
        dense().add(value);
        denseUsed_ = 1;
        return;
    }
    const uint32_t windowStart = static_cast<uint32_t>(start);
    if (index < windowStart) {
        // 4d. Below the window: open it downwards, further than needed when capacity allows.
        const uint64_t size = uint64_t{windowStart - index} + count;
        if (size <= 32 || (size < kDenseIndexLimit && size <= 4 * uint64_t{denseUsed_} + 8)) {
            dense().ensureCapacity(static_cast<uint32_t>(size));
            const uint32_t room = dense().capacity() - count;
            const uint32_t shift = windowStart < room ? windowStart : room;
            dense().insertValues(0, nullptr, shift);
            denseStart_ = static_cast<int32_t>(windowStart - shift);
            ++denseUsed_;
            dense().set(index - static_cast<uint32_t>(denseStart_), value);
            return;
        }
    } else {
        // 4c. Beyond the window's end: grow it with holes up to the index.
        const uint64_t size = uint64_t{offset} + 1;
        if (staysDense(size, uint64_t{denseUsed_} + 1)) {
            appendHoles(offset - count);
            dense().add(value);
            ++denseUsed_;
            return;
        }
    }
    convertToSparse();
    putInTable(index, value);
}

// ---- The delete rule -------------------------------------------------------------------------------

void ArrayObject::deleteDenseSlot(uint32_t index) {
    const uint32_t slot = index - static_cast<uint32_t>(denseStart_);
    if (dense().get(slot) != kNoAtom) {
        dense().set(slot, kNoAtom);
        --denseUsed_;
        if (denseUsed_ == 0) {
            dense().clear();
            denseStart_ = 0;
        }
    }
    const uint32_t count = dense().length();
    if (count > 32 && (count >= kDenseIndexLimit || 4 * uint64_t{denseUsed_} + 4 < count)) convertToSparse();
}

// ---- The length rule -------------------------------------------------------------------------------

void ArrayObject::setArrayLength(uint32_t length) {
    if (denseStart_ == kNoStorage) return;
    const uint32_t old = length_;
    length_ = length;
    if (denseStart_ < 0) {
        if (length < old) truncateSparse(length);
        return;
    }
    const uint32_t count = dense().length();
    if (count == 0 && old == 0) return;
    const uint32_t start = static_cast<uint32_t>(denseStart_);
    if (old > length) {
        // Shrinking: the window loses what lies at or beyond the new length.
        if (start >= length) {
            dense().clear();
            denseStart_ = 0;
            denseUsed_ = 0;
        } else if (length - start < count) {
            dense().resize(length - start);
            recountUsed();
        }
    } else if (old < length) {
        // Growing: the window reaches the new length with holes, while that stays dense.
        const uint64_t size = uint64_t{length} - start;
        if (staysDense(size, denseUsed_)) {
            if (size > count) appendHoles(static_cast<uint32_t>(size - count));
        } else {
            convertToSparse();
        }
    }
}

void ArrayObject::truncateSparse(uint32_t length) {
    AtomTable* table = existingTable();
    if (table == nullptr) return;
    // The doomed keys are gathered first: removing entries while walking would move the walk.
    std::vector<Atom> doomed;
    for (int32_t i = table->nextIndex(0); i != 0; i = table->nextIndex(i)) {
        uint32_t index = 0;
        if (nameToIndex(table->keyAt(i), index) && index != kMaxIndexName && index >= length) {
            doomed.push_back(table->keyAt(i));
        }
    }
    for (const Atom key : doomed) (void)table->remove(key);
}

// ---- By Atom name ----------------------------------------------------------------------------------

Atom ArrayObject::getAtomProperty(Atom name) {
    uint32_t index = 0;
    if (nameToIndex(name, index) && inWindow(index)) {
        const Atom value = slotAt(index);
        if (value != kNoAtom) return value;
    }
    if (denseStart_ >= kSparse && isLengthName(name)) return VmCore::uintToAtom(length_);
    return ScriptObject::getAtomProperty(name);
}

void ArrayObject::setAtomProperty(Atom name, Atom value) {
    if (denseStart_ >= kSparse) {
        uint32_t index = 0;
        if (nameToIndex(name, index)) {
            setUintProperty(index, value);
            return;
        }
        if (isLengthName(name)) {
            setArrayLength(core()->toUInt32(value));
            return;
        }
    }
    ScriptObject::setAtomProperty(name, value);
}

bool ArrayObject::deleteAtomProperty(Atom name) {
    uint32_t index = 0;
    if (nameToIndex(name, index) && inWindow(index)) {
        deleteDenseSlot(index);
        return true;
    }
    return ScriptObject::deleteAtomProperty(name);
}

bool ArrayObject::hasAtomProperty(Atom name) {
    uint32_t index = 0;
    if (nameToIndex(name, index) && inWindow(index)) return slotAt(index) != kNoAtom;
    return ScriptObject::hasAtomProperty(name);
}

bool ArrayObject::getAtomPropertyIsEnumerable(Atom name) {
    uint32_t index = 0;
    if (nameToIndex(name, index)) return hasUintProperty(index);
    return ScriptObject::getAtomPropertyIsEnumerable(name);
}

bool ArrayObject::getOwnDynamicProperty(Atom key, Atom* out) {
    uint32_t index = 0;
    if (nameToIndex(key, index) && inWindow(index) && slotAt(index) != kNoAtom) {
        *out = slotAt(index);
        return true;
    }
    if (denseStart_ >= kSparse && isLengthName(key)) {
        *out = VmCore::uintToAtom(length_);
        return true;
    }
    return ScriptObject::getOwnDynamicProperty(key, out);
}

// ---- By index --------------------------------------------------------------------------------------

Atom ArrayObject::getUintProperty(uint32_t index) {
    if (inWindow(index)) {
        const Atom value = slotAt(index);
        if (value != kNoAtom) return value;
    }
    return ScriptObject::getUintProperty(index);
}

bool ArrayObject::delUintProperty(uint32_t index) {
    if (inWindow(index)) {
        deleteDenseSlot(index);
        return true;
    }
    return ScriptObject::delUintProperty(index);
}

bool ArrayObject::hasUintProperty(uint32_t index) {
    if (inWindow(index)) return slotAt(index) != kNoAtom;
    return ScriptObject::hasUintProperty(index);
}

Atom ArrayObject::getIntProperty(int32_t index) {
    if (index >= 0) return getUintProperty(static_cast<uint32_t>(index));
    return getAtomProperty(stringAtom(core()->internInt(index)));
}

void ArrayObject::setIntProperty(int32_t index, Atom value) {
    if (index >= 0) {
        setUintProperty(static_cast<uint32_t>(index), value);
        return;
    }
    setAtomProperty(stringAtom(core()->internInt(index)), value);
}

Atom ArrayObject::getDoubleProperty(double index) {
    const auto whole = static_cast<uint32_t>(index >= 0 && index <= double{kMaxIndexName} ? index : 0);
    if (static_cast<double>(whole) == index) return getUintProperty(whole);
    return getAtomProperty(stringAtom(core()->internDouble(index)));
}

void ArrayObject::setDoubleProperty(double index, Atom value) {
    const auto whole = static_cast<uint32_t>(index >= 0 && index <= double{kMaxIndexName} ? index : 0);
    if (static_cast<double>(whole) == index) {
        setUintProperty(whole, value);
        return;
    }
    setAtomProperty(stringAtom(core()->internDouble(index)), value);
}

// ---- Enumeration: dense slots first (positions 1 .. count), then the table -------------------------

int32_t ArrayObject::nextNameIndex(int32_t index) {
    const auto count = static_cast<int32_t>(dense().length());
    for (int32_t slot = index < 0 ? 0 : index; slot < count; ++slot) {
        if (dense().get(static_cast<uint32_t>(slot)) != kNoAtom) return slot + 1;
    }
    const int32_t next = ScriptObject::nextNameIndex(index > count ? index - count : 0);
    return next == 0 ? 0 : next + count;
}

Atom ArrayObject::nextName(int32_t index) {
    const auto count = static_cast<int32_t>(dense().length());
    if (index >= 1 && index <= count) return VmCore::uintToAtom(static_cast<uint32_t>(denseStart_ + index - 1));
    return ScriptObject::nextName(index - count);
}

Atom ArrayObject::nextValue(int32_t index) {
    const auto count = static_cast<int32_t>(dense().length());
    if (index >= 1 && index <= count) {
        const Atom value = dense().get(static_cast<uint32_t>(index - 1));
        return value != kNoAtom ? value : kUndefinedAtom;
    }
    return ScriptObject::nextValue(index - count);
}

// ---- The length protocol and debug text ------------------------------------------------------------

uint32_t ArrayObject::getLength() { return isExactlyArray() ? length_ : ScriptObject::getLength(); }

void ArrayObject::setLength(uint32_t length) {
    if (isExactlyArray()) {
        setArrayLength(length);
        return;
    }
    ScriptObject::setLength(length);
}

void ArrayObject::format(TextWriter& writer) { writer.writeCString("[]@").writeHex(toAtom()); }

}  // namespace vexcore
