// The native instance methods of Array and the dense fast paths of its static methods: each edits the
// dense list directly where the array's mode allows and otherwise goes element by element through the
// object protocol.
#include <algorithm>

#include "vm/builtins/ArrayClass.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// A script index argument against a length: negative counts from the end (not below 0), positive is
// capped at the length.
uint32_t clampedIndex(int32_t index, uint32_t length) {
    if (index < 0) {
        const int64_t fromEnd = int64_t{length} + index;
        return fromEnd > 0 ? static_cast<uint32_t>(fromEnd) : 0;
    }
    return std::min(static_cast<uint32_t>(index), length);
}

}  // namespace

// ---- push, pop, unshift -----------------------------------------------------------------------------

uint32_t ArrayObject::push(const Atom* values, uint32_t count) {
    if (count == 0) return length_;
    if (denseStart_ >= 0) {
        const uint32_t start = static_cast<uint32_t>(denseStart_);
        // 1. Holes between the window's end and the length come first, while that stays dense.
        const uint32_t gap = length_ - (start + dense().length());
        bool staysInDenseMode = true;
        if (gap != 0) {
            const uint64_t size = uint64_t{length_} - start + count;
            staysInDenseMode = staysDense(size, uint64_t{denseUsed_} + count);
            if (staysInDenseMode) {
                dense().ensureCapacity(static_cast<uint32_t>(size));
                appendHoles(gap);
            } else {
                convertToSparse();
            }
        }
        // 2. The values are appended.
        if (staysInDenseMode) {
            for (uint32_t i = 0; i < count; ++i) dense().add(values[i]);
            denseUsed_ += count;
            length_ += count;
            return length_;
        }
    }
    // Sparse arrays (and those without storage, which throw) store one element at a time.
    for (uint32_t i = 0; i < count; ++i) setUintProperty(length_, values[i]);
    return length_;
}

Atom ArrayObject::pop() {
    const uint32_t length = length_;
    if (length == 0) return kUndefinedAtom;
    if (denseStart_ < 0) {
        const Atom result = getUintProperty(length - 1);
        setArrayLength(length - 1);
        return result;
    }
    // Only a window that ends at the length gives up a slot; anything else pops a hole.
    Atom result = kUndefinedAtom;
    const uint32_t count = dense().length();
    if (count != 0 && static_cast<uint32_t>(denseStart_) + count == length) result = removeDenseSlot(count - 1);
    length_ = length - 1;
    return result;
}

uint32_t ArrayObject::unshift(const Atom* values, uint32_t count) {
    if (count == 0) return length_;
    // A length that would pass the largest index cannot stay in the dense part.
    if (uint64_t{length_} + count > kMaxIndexName) convertToSparse();
    // 1. A window that starts above 0 is re-based to 0 with holes, while that stays dense.
    if (denseStart_ > 0) {
        const uint64_t size = uint64_t{count} + dense().length() + static_cast<uint32_t>(denseStart_);
        if (staysDense(size, uint64_t{denseUsed_} + count)) {
            dense().insertValues(0, nullptr, static_cast<uint32_t>(denseStart_));
            denseStart_ = 0;
        } else {
            convertToSparse();
        }
    }
    // 2. Dense: the values go in front of slot 0.
    if (denseStart_ == 0) {
        dense().insertValues(0, values, count);
        denseUsed_ += count;
        length_ += count;
        return length_;
    }
    // 3. Sparse: every element moves up by count, then the values are stored.
    const uint32_t length = length_;
    for (uint32_t i = length; i > 0; --i) setUintProperty(count + i - 1, getUintProperty(i - 1));
    for (uint32_t i = 0; i < count; ++i) setUintProperty(i, values[i]);
    setArrayLength(count + length);
    return length_;
}

// ---- insertAt, removeAt -------------------------------------------------------------------------------

void ArrayObject::insertAt(int32_t index, Atom element) {
    const uint32_t length = getLength();
    const uint32_t at = clampedIndex(index, length);
    if (denseStart_ >= 0 && length_ < kMaxIndexName && at >= static_cast<uint32_t>(denseStart_) &&
        at - static_cast<uint32_t>(denseStart_) <= dense().length()) {
        dense().insert(at - static_cast<uint32_t>(denseStart_), element);
        ++denseUsed_;
        ++length_;
        return;
    }
    for (uint32_t g = length; g > at; --g) setUintProperty(g, getUintProperty(g - 1));
    setUintProperty(at, element);
    setLength(length + 1);
}

Atom ArrayObject::removeAt(int32_t index) {
    const uint32_t length = getLength();
    if (length == 0) return kUndefinedAtom;
    const uint32_t at = clampedIndex(index, length);
    if (inWindow(at)) {
        const Atom result = removeDenseSlot(at - static_cast<uint32_t>(denseStart_));
        --length_;
        return result;
    }
    if (at >= length) return kUndefinedAtom;
    const Atom result = getUintProperty(at);
    for (uint32_t i = at + 1; i < length; ++i) setUintProperty(i - 1, getUintProperty(i));
    (void)delUintProperty(length - 1);
    setLength(length - 1);
    return result;
}

// ---- Fast paths of the static methods ----------------------------------------------------------------

ArrayObject* ArrayObject::trySplice(ArrayClass& arrays, uint32_t start, uint32_t insertCount, uint32_t deleteCount,
                                    ArrayObject* source, uint32_t sourceOffset) {
    if (denseStart_ < 0 || source == nullptr || source->denseStart_ != 0) return nullptr;
    const uint32_t windowStart = static_cast<uint32_t>(denseStart_);
    const uint64_t windowEnd = uint64_t{windowStart} + dense().length();
    if (start < windowStart || start > windowEnd || uint64_t{start} + deleteCount > windowEnd) return nullptr;
    // 1. The deleted slots, holes included, become a new dense array.
    const uint32_t slot = start - windowStart;
    ArrayObject* removed = arrays.newArray(deleteCount);
    for (uint32_t k = 0; k < deleteCount; ++k) {
        const Atom value = dense().get(slot + k);
        removed->dense().add(value);
        removed->denseUsed_ += value != kNoAtom ? 1 : 0;
    }
    removed->length_ = deleteCount;
    // 2. The source's slots take their place.
    const uint32_t sourceCount = source->dense().length();
    const uint32_t available = sourceCount > sourceOffset ? sourceCount - sourceOffset : 0;
    const uint32_t inserted = std::min(available, insertCount);
    if (inserted != 0) {
        dense().spliceFromList(slot, inserted, deleteCount, source->dense(), sourceOffset);
    } else {
        dense().splice(slot, 0, deleteCount, nullptr);
    }
    recountUsed();
    length_ = length_ + inserted - deleteCount;
    if (dense().length() == 0) denseStart_ = 0;
    return removed;
}

bool ArrayObject::tryReverse() {
    if (denseStart_ < 0) return false;
    const uint32_t count = dense().length();
    if (count != 0 && static_cast<uint32_t>(denseStart_) + count != length_) return false;
    // Holes before the window become holes after it.
    dense().reverse();
    denseStart_ = 0;
    return true;
}

bool ArrayObject::tryShift(Atom& result) {
    if (denseStart_ < 0 || length_ == 0 || length_ != getLength()) return false;
    result = kUndefinedAtom;
    if (denseStart_ > 0) {
        // Element 0 was a hole: the whole window moves down one place.
        --denseStart_;
    } else if (dense().length() != 0) {
        result = removeDenseSlot(0);
    }
    --length_;
    return true;
}

bool ArrayObject::tryAppendDense(ArrayObject* other) {
    if (denseStart_ < 0 || other->denseStart_ < 0) return false;
    if (length_ != getLength() || other->length_ != other->getLength()) return false;
    const uint64_t size = uint64_t{length_} + other->length_;
    if (size > kMaxIndexName) return false;
    if (!staysDense(size, uint64_t{denseUsed_} + other->denseUsed_)) {
        convertToSparse();
        return false;
    }
    // Holes up to this array's length and up to other's window, then other's slots.
    const uint32_t windowEnd = static_cast<uint32_t>(denseStart_) + dense().length();
    appendHoles(length_ - windowEnd + static_cast<uint32_t>(other->denseStart_));
    const uint32_t count = other->dense().length();
    for (uint32_t k = 0; k < count; ++k) dense().add(other->dense().get(k));
    denseUsed_ += other->denseUsed_;
    length_ += other->length_;
    return true;
}

bool ArrayObject::tryUnshiftDense(ArrayObject* values) {
    if (denseStart_ < 0 || values->denseStart_ < 0) return false;
    if (length_ != getLength() || values->length_ != values->getLength()) return false;
    const uint32_t count = values->length_;
    if (uint64_t{length_} + count > kMaxIndexName) return false;
    const auto start = static_cast<uint32_t>(denseStart_);
    if (start != 0 && !staysDense(uint64_t{dense().length()} + start, uint64_t{denseUsed_} + values->denseUsed_)) {
        convertToSparse();
        return false;
    }
    // The window is re-based to 0 behind count new slots that take the values (holes stay holes).
    dense().insertValues(0, nullptr, start + count);
    for (uint32_t i = 0; i < count; ++i) {
        const Atom value = values->inWindow(i) ? values->slotAt(i) : kNoAtom;
        if (value != kNoAtom) dense().set(i, value);
    }
    denseUsed_ += values->denseUsed_;
    denseStart_ = 0;
    length_ += count;
    return true;
}

}  // namespace vexcore
