#include "platform/gc/DeferredFreeQueue.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/SystemAlloc.h"
#include "platform/os/RegisterSpill.h"

namespace pelgc {

DeferredFreeQueue::~DeferredFreeQueue() {
    releaseAll();
    systemFree(records_);
}

void DeferredFreeQueue::releaseAll() {
    sortAndDeduplicate();
    for (uint32_t i = 0; i < count_; ++i) releaseNow(records_[i]);
    count_ = 0;
    bytesSinceFlush_ = 0;
    nesting_ = 0;
}

void DeferredFreeQueue::releaseNow(const Record& record) {
    reinterpret_cast<FixedMalloc*>(record.owner & ~uintptr_t{1})->freeNow(reinterpret_cast<void*>(record.address));
}

void DeferredFreeQueue::add(void* block, FixedMalloc* owner) {
    // Most heap entries free nothing: the records are made with the first block.
    if (records_ == nullptr) records_ = static_cast<Record*>(systemAlloc(std::size_t{capacity_} * sizeof(Record)));
    // 1. Flush when full or when enough bytes wait.
    if (count_ == capacity_ || bytesSinceFlush_ >= kFlushBytes) flush();
    // 2. Still full: twice the room. There is no safe way on without the queue.
    if (count_ == capacity_) {
        auto* grown = static_cast<Record*>(systemAlloc(std::size_t{capacity_} * 2 * sizeof(Record), kSystemAllocCanFail));
        if (grown == nullptr) std::abort();
        std::memcpy(grown, records_, std::size_t{count_} * sizeof(Record));
        systemFree(records_);
        records_ = grown;
        capacity_ *= 2;
    }
    // 3. The record.
    const auto size = static_cast<uint32_t>(owner->size(block));
    records_[count_++] = {reinterpret_cast<uintptr_t>(block), size, reinterpret_cast<uintptr_t>(owner)};
    bytesSinceFlush_ += size;
}

void DeferredFreeQueue::sortAndDeduplicate() {
    std::stable_sort(records_, records_ + count_,
                     [](const Record& a, const Record& b) { return a.address < b.address; });
    Record* end = std::unique(records_, records_ + count_,
                              [](const Record& a, const Record& b) { return a.address == b.address; });
    count_ = static_cast<uint32_t>(end - records_);
}

// The stack holds whatever the frames left, including bytes the address sanitizer keeps poisoned.
__attribute__((no_sanitize("address"))) void DeferredFreeQueue::markReferenced(uintptr_t from, uintptr_t to) {
    if (count_ == 0) return;
    // The queued blocks do not overlap: they lie between the first's start and the last's end. Most
    // stack words (small numbers, return addresses, stack addresses) fall outside, without a search.
    const uintptr_t lowest = records_[0].address;
    const uintptr_t span = records_[count_ - 1].address + records_[count_ - 1].size - lowest;
    for (auto* word = reinterpret_cast<const uintptr_t*>(from); word < reinterpret_cast<const uintptr_t*>(to); ++word) {
        const uintptr_t value = *word;
        if (value - lowest >= span) continue;
        // The last record that starts at or below the word is the only one that can contain it; the
        // word is at least the first record's address, so there is one.
        Record* after = std::upper_bound(records_, records_ + count_, value,
                                         [](uintptr_t address, const Record& record) { return address < record.address; });
        Record& candidate = after[-1];
        if (value < candidate.address + candidate.size) candidate.owner |= 1;
    }
}

void DeferredFreeQueue::flush() {
    // 1. Sorted, each block once.
    sortAndDeduplicate();
    // 2. Every stack word, registers included, marks the block it points into.
    platform::callWithRegistersSpilled(
        [](void* stackPointer, void* argument) {
            auto* queue = static_cast<DeferredFreeQueue*>(argument);
            queue->markReferenced(reinterpret_cast<uintptr_t>(stackPointer) & ~uintptr_t{7}, queue->stackBase_);
        },
        this);
    // 3. Marked blocks stay queued, in order; the others are released now.
    uint32_t kept = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        Record record = records_[i];
        if ((record.owner & 1) != 0) {
            record.owner &= ~uintptr_t{1};
            records_[kept++] = record;
        } else {
            releaseNow(record);
        }
    }
    count_ = kept;
    bytesSinceFlush_ = 0;
}

}  // namespace pelgc
