/*
 * Finds and adds the named slots of a script object. A lookup tries the slot of the last exact
 * hit, then the name index if there is one, and otherwise scans the slots in order. addSlot
 * appends at slotCount_, makes room first when the array is full, and enters the new slot in the
 * index. Making room moves slots, so a slot pointer must not be kept across addSlot; slotLayout_
 * changes to let iterators notice.
 */
#include <cstring>

#include "platform/gc/GC.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/ScriptNameHashTable.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/ScriptSlotIndex.h"
#include "player/legacy/ScriptVariableArray.h"

namespace lumio {

ScriptVariable* ScriptObject::lookUp(ScriptAtom name, bool caseSensitive) {
    ScriptVariableArray* array = slots_.get();
    const auto* rep = static_cast<const StringRep16*>(name.pointer());
    if (array == nullptr || rep == nullptr) return nullptr;
    // The slot of the last exact hit.
    if (cachedSlot_ != nullptr && cachedSlot_->name() == rep) return cachedSlot_;
    if (ScriptSlotIndex* index = nameIndex_.get()) {
        const int32_t found = index->find(*array, rep, caseSensitive);
        // Once an index exists its answer is final and no scan follows, so named slots have to be
        // entered in it.
        return found != ScriptSlotIndex::kNotFound ? &(*array)[static_cast<uint32_t>(found)] : nullptr;
    }
    const ScriptAtom wanted = ScriptAtom(name.unwrapped());
    for (uint32_t i = 0; i < slotCount_; ++i) {
        ScriptVariable& candidate = (*array)[i];
        const StringRep16* candidateName = candidate.name();
        if (candidateName == nullptr) continue;
        // With caseSensitive set, this pointer test is the only way to match, so the scan relies
        // on equal names sharing one string rep.
        if (candidateName == rep) return &candidate;
        if (!caseSensitive && ScriptAtom::namesEqual(candidate.getNameAtom(), wanted, false)) return &candidate;
    }
    return nullptr;
}

ScriptVariable* ScriptObject::findSlotWithCase(ScriptAtom name, bool caseSensitive) {
    if (!runtime_->canAccessScriptObject(*this, true)) return nullptr;
    return lookUp(name, caseSensitive);
}

ScriptVariable* ScriptObject::findSlot(ScriptAtom name) {
    return findSlotWithCase(name, runtime_->namesCaseSensitive());
}

// Makes no access test, unlike findSlotWithCase, and remembers a hit so that the next lookup of
// the same name returns at once.
ScriptVariable* ScriptObject::findSlotExact(ScriptAtom name) {
    ScriptVariable* found = lookUp(name, true);
    if (found != nullptr) cachedSlot_ = found;
    return found;
}

ScriptVariable* ScriptObject::findVariable(const char* name) { return findSlot(runtime_->internName(name)); }

ScriptVariable* ScriptObject::findVariableNoCase(const char* name) {
    return findSlotWithCase(runtime_->internName(name), false);
}

ScriptVariable* ScriptObject::findResolveSlot() { return findVariable("__resolve"); }

ScriptAccessorRecord* ScriptObject::findAccessorRecord(ScriptAtom name) {
    const HeapScriptNameHashTable* table = auxiliaryData().accessorTable.get();
    void* record = nullptr;
    if (table == nullptr || !name.hasPayload()) return nullptr;
    const auto* rep = static_cast<const StringRep16*>(name.pointer());
    if (!table->table.lookup(rep, &record, runtime_->namesCaseSensitive())) return nullptr;
    return static_cast<ScriptAccessorRecord*>(record);
}

ScriptObject* ScriptObject::getPrototype() {
    ScriptVariable* protoSlot = findVariable("__proto__");
    if (protoSlot == nullptr) return nullptr;
    const ScriptAtom value = protoSlot->value.unwrapped();
    if (value.tag() != ScriptAtom::kObjectTag || !value.hasPayload()) return nullptr;
    // A link added for newer content stays hidden from older content.
    constexpr uint16_t kVersionBits = kFromVersion6 | kFromVersion7 | kFromVersion8 | kFromVersion9 | kFromVersion10;
    const uint16_t versionFlags = protoSlot->hasRecord() ? protoSlot->getFlags() & kVersionBits : 0;
    const int32_t version = runtime_->contentVersion();
    if (versionFlags != 0 && version < 10) {
        // Versions 6 to 9 each test the one bit of the next version; older content any of them.
        uint16_t hiding = kVersionBits;
        // In version 7 content a link flagged only kFromVersion9 is still followed, since just the
        // kFromVersion8 bit is tested.
        switch (version) {
            case 6: hiding = kFromVersion7; break;
            case 7: hiding = kFromVersion8; break;
            case 8: hiding = kFromVersion9; break;
            case 9: hiding = kFromVersion10; break;
            default: break;
        }
        if ((versionFlags & hiding) != 0) return nullptr;
    }
    return value.objectValue();
}

// ---- Adding slots ---------------------------------------------------------------------------------

void ScriptObject::makeRoomForSlot() {
    ScriptVariableArray* old = slots_.get();
    uint32_t live = 0;
    for (uint32_t i = 0; i < slotCapacity_; ++i) live += (*old)[i].hasName() ? 1 : 0;
    // At least three quarters live doubles the array; otherwise the empty slots are squeezed out
    // in place. With capacity 16, 12 live slots grow it to 32, while 11 are compacted and leave 5
    // free.
    const bool grow = uint64_t{live} * 4 >= uint64_t{slotCapacity_} * 3;
    const uint32_t capacity = grow ? slotCapacity_ * 2 : slotCapacity_;
    ScriptVariableArray* target = grow ? ScriptVariableArray::create(gc(), capacity) : old;
    // Live slots move bitwise, keeping their order and their counts; vacated slots become empty.
    uint32_t next = 0;
    for (uint32_t i = 0; i < slotCapacity_; ++i) {
        ScriptVariable& source = (*old)[i];
        if (!source.hasName()) continue;
        // next never passes i, so an in-place copy lands on the slot itself or on one already
        // dealt with.
        if (&(*target)[next] != &source) std::memcpy(static_cast<void*>(&(*target)[next]), &source, sizeof source);
        ++next;
    }
    if (!grow) {
        // Constructed anew without destroying the old contents, because their counts now belong to
        // the moved copies and must not be given back here.
        for (uint32_t i = next; i < slotCapacity_; ++i) ::new (&(*old)[i]) ScriptVariable();
    }
    // The target array holds what it did not hold before.
    if (gc()->watchesStores()) gc()->writeBarrierTrapAddress(target);
    // The index stores positions, not pointers. If no slot was dropped, the positions are
    // unchanged and it stays valid even for a new array.
    const bool dropped = live < slotCount_;
    if (grow) {
        slots_ = target;
        gc()->free(old);
    }
    slotCapacity_ = capacity;
    slotCount_ = live;
    ++slotLayout_;
    // The old pointer may be stale. Any slot of the current array will do, as lookUp compares its
    // name before using it.
    cachedSlot_ = target->slots();
    if (dropped) {
        if (ScriptSlotIndex* index = nameIndex_.get()) {
            index->clear();
            for (uint32_t i = 0; i < slotCount_; ++i) index->insert(*target, i);
        }
    }
}

void ScriptObject::insertIntoIndex(uint32_t slotIndex) {
    ScriptVariableArray& array = *slots_.get();
    if (ScriptSlotIndex* index = nameIndex_.get()) {
        index->insert(array, slotIndex);
        return;
    }
    // Objects with few slots are scanned; the index is first built when the slot at position
    // kIndexedSlots is added.
    if (slotIndex < kIndexedSlots) return;
    ScriptSlotIndex* index = ScriptSlotIndex::create(gc(), 16);
    // Without memory for an index, lookups go on scanning, and the next added slot tries again.
    if (index == nullptr) return;
    nameIndex_ = index;
    for (uint32_t i = 0; i <= slotIndex; ++i) {
        if (array[i].hasName()) index->insert(array, i);
    }
}

// Does not look for a slot that already has this name, so the caller must have done so. Returns
// null when the object has no slot array.
ScriptVariable* ScriptObject::addSlot(ScriptAtom name, uint16_t flags) {
    if (slots_.get() == nullptr) return nullptr;
    if (slotCount_ >= slotCapacity_) makeRoomForSlot();
    ScriptVariable& added = (*slots_.get())[slotCount_];
    added.value.release();
    added.nameWord = 0;
    added.setName(*this, name);
    // kForce is masked out, so it is not stored with the slot.
    added.addFlags(gc(), flags & static_cast<uint16_t>(~kForce));
    runtime_->slotAdded(*this, added);
    // The name must be set by now, because the index reads it from the slot.
    insertIntoIndex(slotCount_);
    ++slotCount_;
    // An accessor record can exist before its slot does, so the new slot is flagged to match.
    if (findAccessorRecord(name) != nullptr) added.addFlags(gc(), kHasAccessorRecord);
    return &added;
}

}  // namespace lumio
