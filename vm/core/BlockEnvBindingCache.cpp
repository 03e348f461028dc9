#include "vm/core/BlockEnvBindingCache.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/Traits.h"
#include "vm/core/TraitsBindings.h"

namespace vexcore {

BlockEnvBindingCache* BlockEnvBindingCache::create(pelgc::GC* gc, uint32_t count) {
    void* memory = gc->allocExtra(sizeof(BlockEnvBindingCache), std::size_t{count} * sizeof(Entry),
                                  GCObject::kDefaultFlags);
    return ::new (memory) BlockEnvBindingCache(count);
}

const BlockEnvBindingCache::Entry* BlockEnvBindingCache::remember(uint32_t index, Traits* traits, Binding binding) {
    Entry& entry = entries()[index];
    Traits* slotType = nullptr;
    uint32_t slotDescriptor = 0;
    if (isSlotBinding(binding)) {
        const TraitsBindings* bindings = traits->getTraitsBindings();
        const uint32_t slot = bindingIndex(binding);
        slotType = bindings->slotType(slot);
        slotDescriptor = makeSlotDescriptor(bindings->slotOffset(slot), bindings->slotStorage(slot));
    }
    gc()->writeBarrier(this, &entry.traits, traits);
    gc()->writeBarrier(this, &entry.slotType, slotType);
    entry.binding = binding;
    entry.slotDescriptor = slotDescriptor;
    return &entry;
}

bool BlockEnvBindingCache::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) {
        gc->traceObject(entries()[i].traits);
        gc->traceObject(entries()[i].slotType);
    }
    return last < count_;
}

}  // namespace vexcore
