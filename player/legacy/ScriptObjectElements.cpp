/*
 * Gives script objects array behaviour on top of their named slots: an element is the slot named
 * after its index, and the length is an ordinary slot called "length". Elements are written
 * through deleteVariable and setVariable, and setLength trims or stores the length around them.
 * Shifts over long, mostly empty ranges first collect the indexes present, so their cost follows
 * the slots held and not the length. Slot pointers are looked up again after steps that may add or
 * delete slots.
 */
#include "player/legacy/ScriptObjectElements.h"

#include <algorithm>
#include <string>

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptVariableArray.h"

namespace lumio {

namespace {

// The integer of a stored length: an integer, a number truncated, anything else 0.
int32_t elementsStoredLength(ScriptAtom value) {
    const ScriptAtom held = value.unwrapped();
    if (held.tag() == ScriptAtom::kIntegerTag) return held.integerValue();
    if (held.tag() == ScriptAtom::kNumberTag && held.hasPayload()) {
        const double number = held.numberValue();
        // NaN and numbers outside the int32 range fail this test and give 0, because casting them
        // would be undefined; -2.7 becomes -2.
        if (number >= -2147483648.0 && number < 2147483648.0) return static_cast<int32_t>(number);
    }
    return 0;
}

// Ranges up to this many indexes are walked index by index.
constexpr int32_t kDenseElementWalk = 1 << 16;

// The list must be ascending, as presentElementIndexes returns it. The index is 64-bit so that a
// sum beyond the int32 range is simply not found.
bool listed(const std::vector<int32_t>& indexes, int64_t index) {
    return std::binary_search(indexes.begin(), indexes.end(), index);
}

}  // namespace

std::vector<int32_t> presentElementIndexes(ScriptObject& object, int32_t first, int32_t end) {
    std::vector<int32_t> indexes;
    for (uint32_t i = 0; i < object.slotCount(); ++i) {
        ScriptVariable* candidate = object.slot(i);
        if (candidate == nullptr || !candidate->hasName()) continue;
        const ScriptAtom candidateName = candidate->getNameAtom();
        int32_t index = 0;
        if (!readDecimalName(candidateName, &index) || index < first || index >= end) continue;
        // The name must be the canonical one for its index, so another spelling of the same number
        // does not count as an element.
        if (object.indexName(index) == candidateName) indexes.push_back(index);
    }
    // Slots come in table order. Callers need ascending indexes, both for the binary search and to
    // move elements without overwriting one that is still to be moved.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

bool walksPresentElements(const ScriptObject& object, int32_t first, int32_t end) {
    const int64_t range = static_cast<int64_t>(end) - first;
    // A range of 100000 with 10 slots is walked by present elements; with 200000 slots, or with a
    // range of exactly 65536, the walk goes index by index.
    return range > kDenseElementWalk && range > static_cast<int64_t>(object.slotCount());
}

ScriptAtom ScriptObject::indexName(int32_t index) { return runtime_->nameForIndex(index); }

int32_t ScriptObject::getLength() {
    (void)getHandle();
    ScriptVariable* slot = findVariable("length");
    if (slot == nullptr) return 0;
    // The weak reference is taken before the conversion, so an object that goes away meanwhile is
    // noticed and reported as length 0.
    pelgc::GCWeakRef* self = gc()->getWeakRef(this);
    const int32_t length = atomToInt(*runtime_, slot->value);
    return self->get() != nullptr ? length : 0;
}

// Makes no handle and no check after the conversion, unlike getLength; the conversion is the last
// step, and the object is not read after it.
int32_t ScriptObject::getLengthFast() {
    ScriptVariable* slot = findVariable("length");
    return slot != nullptr ? atomToInt(*runtime_, slot->value) : 0;
}

void ScriptObject::setLength(int32_t length, bool create) {
    LegacyRuntime& rt = *runtime_;
    const ScriptAtom lengthName = rt.playerName(LegacyPlayerName::kLength);
    ScriptVariable* slot = findSlot(lengthName);
    if (slot == nullptr) {
        if (!create) return;
        slot = addSlot(lengthName, kDontEnum | kDontDelete);
        if (slot != nullptr) ScriptAtom::setIntWithBarrier(rt, &slot->value, length);
        return;
    }
    // Read before the watch is called, so the trimming below works from the length the object had
    // on entry.
    const int32_t previous = elementsStoredLength(slot->value);
    // A watch of "length" learns of the new length; it cannot change it.
    pelgc::GCWeakRef* self = gc()->getWeakRef(this);
    RCScriptAtom proposed;
    proposed.setInt(length, rt);
    callWatch(findAccessorRecord(lengthName), lengthName, slot->value.unwrapped(), proposed);
    proposed.release();
    if (self->get() == nullptr) return;
    if (previous == length) return;
    // Going from 5 to 2 deletes elements 2, 3 and 4. A negative length deletes from index 0.
    // Objects of other kinds keep their elements.
    if (length < previous && kind() == ScriptObjectKind::kArray) {
        // The elements from the new length on go: those present, for the index range may be far
        // larger than the object.
        for (const int32_t index : presentElementIndexes(*this, std::max(length, 0), previous)) {
            (void)deleteVariable(indexName(index));
        }
    }
    // The watch and the deletions may have moved or removed the slot, so the earlier pointer is
    // not used again.
    slot = findSlot(lengthName);
    if (slot != nullptr) ScriptAtom::setIntWithBarrier(rt, &slot->value, length);
}

void ScriptObject::push(ScriptAtom value, uint16_t flags) {
    const int32_t length = getLength();
    // An object of the largest length takes no more elements.
    if (length == kLargestElementLength) return;
    (void)setVariable(indexName(length), value, flags);
    // An Array grew in the assignment already.
    if (kind() != ScriptObjectKind::kArray) setLength(length + 1, true);
}

// An empty object leaves value untouched. The last element is copied out before its slot is
// deleted.
void ScriptObject::pop(RCScriptAtom& value) {
    const int32_t length = getLength();
    if (length <= 0) return;
    const ScriptAtom last = indexName(length - 1);
    if (ScriptVariable* slot = findSlot(last)) value.assign(slot->value.unwrapped());
    (void)deleteVariable(last);
    if (kind() == ScriptObjectKind::kArray) setLength(length - 1, false);
}

// An index out of range or a hole leaves value as it was, so the caller must set it beforehand to
// tell these cases apart.
void ScriptObject::getElement(int32_t index, RCScriptAtom& value) {
    if (index < 0 || index >= getLength()) return;
    if (ScriptVariable* slot = findSlot(indexName(index))) value.assign(slot->value.unwrapped());
}

void ScriptObject::getElementFast(int32_t index, RCScriptAtom& value) {
    if (index < 0 || index >= getLengthFast()) return;
    if (ScriptVariable* slot = findSlot(indexName(index))) value.assign(slot->value.unwrapped());
}

void ScriptObject::setElement(int32_t index, ScriptAtom value) {
    const ScriptAtom name = indexName(index);
    (void)deleteVariable(name);
    (void)setVariable(name, value, 0);
}

// The value is held in a counted local while the destination is replaced. A hole at the source is
// written to the destination as undefined.
void ScriptObject::moveElement(int32_t from, int32_t to) {
    RCScriptAtom moved;
    if (ScriptVariable* source = findSlotExact(indexName(from))) moved.assign(source->value.unwrapped());
    // The destination is written afresh: deleted first (when it may be), then assigned.
    const ScriptAtom destination = indexName(to);
    (void)deleteVariable(destination);
    (void)setVariable(destination, moved, 0);
    moved.release();
}

// A positive count moves elements up and fills the front with undefined: length 5 and count 2 move
// 4 to 6 down through 0 to 2. A negative count drops elements from the front: count -2 moves 2 to
// 0, 3 to 1 and 4 to 2.
void ScriptObject::shiftElements(int32_t count) {
    if (!runtime_->canAccessScriptObject(*this, true) || count == 0) return;
    const int32_t length = getLength();
    if (length == 0) return;
    // The length cannot pass the largest integer.
    if (count > 0 && length > kLargestElementLength - count) return;
    const bool array = kind() == ScriptObjectKind::kArray;
    // A mostly empty range moves only its elements; a place no element moves into becomes a hole.
    const bool sparse = walksPresentElements(*this, 0, length);
    // Taken before anything moves; the clean-up passes below need the indexes as they were.
    const std::vector<int32_t> present = sparse ? presentElementIndexes(*this, 0, length) : std::vector<int32_t>();
    if (count > 0) {
        if (sparse) {
            // Highest first, so that no element is overwritten before it has been moved.
            for (auto index = present.rbegin(); index != present.rend(); ++index) moveElement(*index, *index + count);
            for (const int32_t index : present) {
                // With elements 0 and 5 and count 2, 5 goes to 7 and 0 to 2. Nothing moved into 5,
                // as 3 was a hole, so 5 is deleted; 0 is below count and is filled below.
                if (index >= count && !listed(present, index - count)) (void)deleteVariable(indexName(index));
            }
        } else {
            for (int32_t i = length - 1; i >= 0; --i) moveElement(i, i + count);
        }
        for (int32_t i = 0; i < count; ++i) setElement(i, ScriptAtom::undefined());
        // When the old last index was a hole, no assignment reached the new end, so the length is
        // set outright.
        if (array) setLength(length + count, false);
        return;
    }
    // Negated in 64 bits, because the negative of the smallest int32 does not fit an int32.
    const int64_t drop = -static_cast<int64_t>(count);
    if (sparse) {
        for (const int32_t index : present) {
            if (index >= drop) moveElement(index, static_cast<int32_t>(index - drop));
        }
        for (const int32_t index : present) {
            // With length 10, elements 1 and 6 and a drop of 2, 6 moves to 4, then 1 and 6 are
            // deleted since 3 and 8 were holes. Indexes from 8 on are left to the setLength call
            // below, which trims an Array.
            if (index < length - drop && !listed(present, index + drop)) (void)deleteVariable(indexName(index));
        }
    } else {
        for (int64_t i = 0; i < length - drop; ++i) moveElement(static_cast<int32_t>(i + drop), static_cast<int32_t>(i));
    }
    if (array) setLength(static_cast<int32_t>(std::max<int64_t>(length - drop, 0)), false);
}

}  // namespace lumio
