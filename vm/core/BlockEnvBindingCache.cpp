#include "vm/core/BlockEnvBindingCache.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "vm/runtime/Traits.h"

namespace vexcore {

BlockEnvBindingCache* BlockEnvBindingCache::create(pelgc::GC* gc, uint32_t count) {
    void* memory = gc->allocExtra(sizeof(BlockEnvBindingCache), std::size_t{count} * sizeof(Entry),
                                  GCObject::kDefaultFlags);
    return ::new (memory) BlockEnvBindingCache(count);
}

void BlockEnvBindingCache::remember(uint32_t index, Traits* traits, Binding binding) {
    Entry& entry = entries()[index];
    gc()->writeBarrier(this, &entry.traits, traits);
    entry.binding = binding;
}

bool BlockEnvBindingCache::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) gc->traceObject(entries()[i].traits);
    return last < count_;
}

}  // namespace vexcore
