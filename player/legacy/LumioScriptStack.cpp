/*
 * Grows and tears down one block of values that is registered twice, as the base class's root
 * range and as the collector's scratch range. push relies on ensureSpace for room, while truncate
 * and pop put undefined back into the slots they vacate. Storage is replaced only in ensureSpace,
 * which moves both registrations to the new block.
 */
#include "player/legacy/LumioScriptStack.h"

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace lumio {

LumioScriptStack::LumioScriptStack(pelgc::GC* gc) : StackMemory(gc, nullptr, 0) {}

LumioScriptStack::~LumioScriptStack() {
    set(nullptr, 0);
    // Both registrations must end before the block is freed, or a scan could read freed memory.
    reapRoot_.reset();
    if (items_ != nullptr) pelgc::systemFree(reinterpret_cast<BlockHeader*>(items_) - 1);
}

void LumioScriptStack::ensureSpace(uint32_t n) {
    const uint64_t need = uint64_t{top_} + n;
    if (need <= capacity_) return;
    uint64_t capacity = uint64_t{capacity_} * 2;
    // Pushing onto 128 full slots needs 129 and gets 256; asking for 300 on an empty stack gets
    // exactly 300.
    if (need > capacity) capacity = need > kFirstCapacity ? need : kFirstCapacity;
    if (capacity > kMaxCapacity) pelgc::GCHeap::abortObjectTooLarge();

    auto* block = static_cast<BlockHeader*>(pelgc::systemAlloc(sizeof(BlockHeader) + capacity * sizeof(ScriptAtom)));
    block->elementSize = sizeof(ScriptAtom);
    block->capacity = capacity;
    auto* items = reinterpret_cast<ScriptAtom*>(block + 1);
    // Both registrations cover the full capacity, so slots above top_ must hold valid words too.
    for (uint64_t i = 0; i < capacity; ++i) items[i] = ScriptAtom::undefined();
    for (uint32_t i = 0; i < top_; ++i) items[i] = items_[i];
    // The new range is a root before the old one stops being one.
    ScriptAtom* old = items_;
    set(items, capacity * sizeof(ScriptAtom));
    if (gc() != nullptr) reapRoot_.emplace(gc()->scratchStack(), items, capacity * sizeof(ScriptAtom));
    items_ = items;
    if (old != nullptr) {
        for (uint32_t i = 0; i < capacity_; ++i) old[i] = ScriptAtom::undefined();
        pelgc::systemFree(reinterpret_cast<BlockHeader*>(old) - 1);
    }
    capacity_ = static_cast<uint32_t>(capacity);
}

void LumioScriptStack::truncate(uint32_t newTop) {
    if (top_ > capacity_) top_ = capacity_;
    if (newTop >= top_) return;
    for (uint32_t i = top_; i > newTop; --i) items_[i - 1] = ScriptAtom::undefined();
    top_ = newTop;
}

}  // namespace lumio
