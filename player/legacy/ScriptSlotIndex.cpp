/*
 * Maps names to slot positions with a hash table whose buckets hold just slot numbers; the names
 * are read from the slot array during probing. Callers must therefore pass the array the numbers
 * belong to, and rebuild the entries when slots are renumbered. Lookup, insertion and removal
 * share one probe, and insertion first rebuilds a table that has become too full.
 */
#include "player/legacy/ScriptSlotIndex.h"

#include <new>

#include "platform/gc/GC.h"
#include "player/legacy/ScriptNameProbe.h"
#include "player/legacy/ScriptVariableArray.h"
#include "vm/core/NumericUtil.h"

namespace lumio {

uint32_t* ScriptSlotIndex::newBuckets(pelgc::GC* gc, uint32_t count, bool mayFail) {
    auto* buckets = static_cast<uint32_t*>(
        gc->allocExtra(0, std::size_t{count} * sizeof(uint32_t), mayFail ? pelgc::GC::kCanFail : 0));
    if (buckets != nullptr) {
        for (uint32_t i = 0; i < count; ++i) buckets[i] = kEmpty;
    }
    return buckets;
}

ScriptSlotIndex* ScriptSlotIndex::create(pelgc::GC* gc, uint32_t bucketCount) {
    // A request for 20 buckets gives 32.
    const uint32_t size = vexcore::NumericUtil::roundUpPowerOfTwo(static_cast<int32_t>(bucketCount));
    void* memory = gc->alloc(sizeof(ScriptSlotIndex), pelgc::GCObject::kDefaultFlags | pelgc::GC::kCanFail);
    if (memory == nullptr) return nullptr;
    uint32_t* buckets = newBuckets(gc, size, true);
    if (buckets == nullptr) {
        // The object has not been constructed yet, so its raw memory is freed, and a failed create
        // leaves nothing behind.
        gc->free(memory);
        return nullptr;
    }
    return ::new (memory) ScriptSlotIndex(size, buckets);
}

ScriptSlotIndex::ScriptSlotIndex(uint32_t bucketCount, uint32_t* buckets)
    : bucketCount_(bucketCount), buckets_(buckets) {}

bool ScriptSlotIndex::trace(pelgc::GC* gc, std::size_t) {
    buckets_.trace(gc);
    return false;
}

NameProbeResult ScriptSlotIndex::probe(ScriptVariableArray& slots, const StringRep16* name, bool caseSensitive) const {
    const uint32_t* buckets = buckets_.get();
    return probeNameTable(name, bucketCount_, [&](uint32_t position) {
        const uint32_t entry = buckets[position];
        if (entry == kEmpty) return NameProbeAnswer::kEmpty;
        // A deleted bucket is a miss and not an end, so the probe goes on to names placed beyond
        // it.
        if (entry == kDeleted) return NameProbeAnswer::kMiss;
        return nameKeyMatches(slots[entry].name(), name, caseSensitive) ? NameProbeAnswer::kMatch
                                                                        : NameProbeAnswer::kMiss;
    });
}

int32_t ScriptSlotIndex::find(ScriptVariableArray& slots, const StringRep16* name, bool caseSensitive) const {
    const NameProbeResult result = probe(slots, name, caseSensitive);
    return result.found ? static_cast<int32_t>(buckets_.get()[result.position]) : kNotFound;
}

void ScriptSlotIndex::insert(ScriptVariableArray& slots, uint32_t slotIndex) {
    // Done before the probe, since a rebuild changes the positions.
    if (nameTableNeedsRebuild(used_, bucketCount_)) rebuild(slots);
    // Matching case here gives names that differ only in case their own buckets.
    const NameProbeResult result = probe(slots, slots[slotIndex].name(), true);
    if (result.full) return;
    // A name already present keeps its bucket, which takes the new slot number, and the count
    // stays the same.
    if (!result.found) ++used_;
    buckets_.get()[result.position] = slotIndex;
}

// Must run while the slot still has its name, because the probe compares against it.
void ScriptSlotIndex::remove(ScriptVariableArray& slots, const StringRep16* name, bool caseSensitive) {
    const NameProbeResult result = probe(slots, name, caseSensitive);
    if (!result.found) return;
    // The marker still takes up a bucket, so used_ is not lowered; a rebuild or clear gets rid of
    // it.
    buckets_.get()[result.position] = kDeleted;
    ++deleted_;
}

void ScriptSlotIndex::rebuild(ScriptVariableArray& slots) {
    const uint32_t oldSize = bucketCount_;
    const uint32_t newSize = nameTableRebuiltSize(oldSize, deleted_);
    uint32_t* old = buckets_.get();
    // Kept on the stack while the new buckets are allocated.
    uint32_t* volatile oldRoot = old;
    buckets_ = newBuckets(gc(), newSize, false);
    bucketCount_ = newSize;
    // Both counts restart at zero before the insert calls below, which count used_ up again and
    // test it for another rebuild.
    used_ = 0;
    deleted_ = 0;
    for (uint32_t i = 0; i < oldSize; ++i) {
        const uint32_t entry = oldRoot[i];
        if (entry != kEmpty && entry != kDeleted) insert(slots, entry);
    }
    gc()->free(old);
}

// Keeps the buckets at their present size, ready for slots to be entered again under new
// positions.
void ScriptSlotIndex::clear() {
    uint32_t* buckets = buckets_.get();
    for (uint32_t i = 0; i < bucketCount_; ++i) buckets[i] = kEmpty;
    used_ = 0;
    deleted_ = 0;
}

}  // namespace lumio
