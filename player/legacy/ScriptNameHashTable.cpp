/*
 * Stores untyped values under interned names in one zeroed block, where insert, lookup and remove
 * share a single probe that stops at a match or at an empty position. Removal leaves a marker
 * instead of an empty key, so used_ counts live and deleted positions together and falls only when
 * the table is rebuilt or emptied. insert checks that fill before it probes and lets grow re-enter
 * the surviving entries, so no position stays valid across a rebuild.
 */
#include "player/legacy/ScriptNameHashTable.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/RCObject.h"
#include "player/legacy/ScriptNameProbe.h"
#include "vm/core/NumericUtil.h"

namespace lumio {

namespace {

const StringRep16* const kEmptyNameKey = nullptr;
// Address 1 is a marker and not a string: it may be compared but must not be followed.
const auto* const kDeletedNameKey = reinterpret_cast<const StringRep16*>(uintptr_t{1});

}  // namespace

uint32_t ScriptNameHashTable::checkedCapacity(uint32_t capacity) {
    // Tested before the cast and the rounding, so the value fits the signed parameter; 100 comes
    // out as 128.
    if (capacity >= kMaxCapacity) pelgc::GCHeap::abortObjectTooLarge();
    return vexcore::NumericUtil::roundUpPowerOfTwo(static_cast<int32_t>(capacity));
}

ScriptNameHashTable::Entry* ScriptNameHashTable::newEntries(pelgc::GC* gc, uint32_t capacity) {
    // Zeroed memory: every key empty.
    return static_cast<Entry*>(
        gc->allocExtra(0, std::size_t{capacity} * sizeof(Entry), pelgc::GC::kZero | pelgc::GC::kContainsPointers));
}

ScriptNameHashTable::ScriptNameHashTable(pelgc::GC* gc, uint32_t capacity)
    : gc_(gc), capacity_(checkedCapacity(capacity)) {
    // Set in the body because entries_ is declared before capacity_: an initializer would read
    // capacity_ too early.
    entries_ = newEntries(gc, capacity_);
}

NameProbeResult ScriptNameHashTable::probe(const StringRep16* name, bool caseSensitive) const {
    const Entry* entries = entries_.get();
    return probeNameTable(name, capacity_, [&](uint32_t position) {
        const StringRep16* key = entries[position].key;
        // Both markers are sorted out before nameKeyMatches, which may follow the key to its
        // lower-case twin.
        if (key == kEmptyNameKey) return NameProbeAnswer::kEmpty;
        if (key == kDeletedNameKey) return NameProbeAnswer::kMiss;
        return nameKeyMatches(key, name, caseSensitive) ? NameProbeAnswer::kMatch : NameProbeAnswer::kMiss;
    });
}

bool ScriptNameHashTable::insert(const StringRep16* name, void* value, bool caseSensitive) {
    // With 8 positions, six used give 35 >= 32, so the seventh name rebuilds first.
    if (nameTableNeedsRebuild(used_, capacity_)) grow();
    const NameProbeResult result = probe(name, caseSensitive);
    if (result.full) return true;
    if (!result.found) ++used_;
    Entry& entry = entries_.get()[result.position];
    // The entries block gains pointers: while marking, it must be looked at again.
    gc_->writeBarrierTrapAddress(entries_.get());
    // A match that ignores case also takes the new spelling; both share a lower-case twin, so the
    // position still suits the key.
    entry.key = name;
    entry.value = value;
    return true;
}

bool ScriptNameHashTable::lookup(const StringRep16* name, void** value, bool caseSensitive) const {
    const NameProbeResult result = probe(name, caseSensitive);
    if (!result.found) return false;
    *value = entries_.get()[result.position].value;
    return true;
}

bool ScriptNameHashTable::remove(const StringRep16* name, bool caseSensitive) {
    const NameProbeResult result = probe(name, caseSensitive);
    if (!result.found) return false;
    // An empty key here would end the probe of names stored further along the same path. used_
    // stays as it is, and the value's count is not dropped.
    entries_.get()[result.position] = {kDeletedNameKey, nullptr};
    ++deleted_;
    return true;
}

void ScriptNameHashTable::grow() {
    const uint32_t oldCapacity = capacity_;
    Entry* old = entries_.get();
    // Kept on the stack while the new entries are allocated.
    Entry* volatile oldRoot = old;
    capacity_ = checkedCapacity(nameTableRebuiltSize(oldCapacity, deleted_));
    entries_ = newEntries(gc_, capacity_);
    used_ = 0;
    deleted_ = 0;
    for (uint32_t i = 0; i < oldCapacity; ++i) {
        const Entry entry = oldRoot[i];
        // Case-sensitive, so that names differing only in case stay separate entries.
        if (entry.key != kEmptyNameKey && entry.key != kDeletedNameKey) insert(entry.key, entry.value, true);
    }
    gc_->free(old);
}

void ScriptNameHashTable::releaseAll() {
    Entry* entries = entries_.get();
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (entries[i].key != kEmptyNameKey && entries[i].key != kDeletedNameKey && entries[i].value != nullptr) {
            pelgc::RCObject::decrementRef(static_cast<pelgc::RCObject*>(entries[i].value));
        }
    }
    clearEntries();
}

void ScriptNameHashTable::clearEntries() {
    Entry* entries = entries_.get();
    for (uint32_t i = 0; i < capacity_; ++i) entries[i] = {kEmptyNameKey, nullptr};
    used_ = 0;
    deleted_ = 0;
}

// The order follows string addresses, not insertion, and a rebuild can change it.
void ScriptNameHashTable::collectValues(std::vector<void*>& out) const {
    const Entry* entries = entries_.get();
    for (uint32_t i = 0; i < capacity_; ++i) {
        if (entries[i].key != kEmptyNameKey && entries[i].key != kDeletedNameKey) out.push_back(entries[i].value);
    }
}

bool HeapScriptNameHashTable::trace(pelgc::GC* gc, std::size_t) {
    table.trace(gc);
    return false;
}

}  // namespace lumio
