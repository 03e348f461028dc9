#include "vm/core/BlockEnvDefinitionCache.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

BlockEnvDefinitionCache* BlockEnvDefinitionCache::create(pelgc::GC* gc, uint32_t count) {
    void* memory = gc->allocExtra(sizeof(BlockEnvDefinitionCache), std::size_t{count} * sizeof(ScriptObject*),
                                  GCObject::kDefaultFlags);
    return ::new (memory) BlockEnvDefinitionCache(count);
}

BlockEnvDefinitionCache::~BlockEnvDefinitionCache() {
    for (uint32_t i = 0; i < count_; ++i) pelgc::GC::clearRCSlot(&slots()[i]);
}

void BlockEnvDefinitionCache::set(uint32_t index, ScriptObject* definition) {
    gc()->writeBarrierRC(this, &slots()[index], definition);
}

bool BlockEnvDefinitionCache::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) gc->traceObject(slots()[i]);
    return last < count_;
}

}  // namespace vexcore
