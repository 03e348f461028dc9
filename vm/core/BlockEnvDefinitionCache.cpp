#include "vm/core/BlockEnvDefinitionCache.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

BlockEnvDefinitionCache* BlockEnvDefinitionCache::create(pelgc::GC* gc, uint32_t count, const uint64_t* generation) {
    void* memory = gc->allocExtra(sizeof(BlockEnvDefinitionCache), std::size_t{count} * sizeof(pelgc::GCMember<ScriptObject>),
                                  GCObject::kDefaultFlags);
    return ::new (memory) BlockEnvDefinitionCache(count, generation);
}

BlockEnvDefinitionCache::BlockEnvDefinitionCache(uint32_t count, const uint64_t* generation)
    : count_(count), generation_(generation), filledUnder_(*generation) {
    std::uninitialized_default_construct_n(slots(), count_);
}

BlockEnvDefinitionCache::~BlockEnvDefinitionCache() { std::destroy_n(slots(), count_); }

void BlockEnvDefinitionCache::set(uint32_t index, ScriptObject* definition) {
    if (filledUnder_ != *generation_) dropAll();
    slots()[index] = definition;
}

void BlockEnvDefinitionCache::dropAll() {
    for (uint32_t i = 0; i < count_; ++i) {
        if (slots()[i] != nullptr) slots()[i] = nullptr;
    }
    filledUnder_ = *generation_;
}

bool BlockEnvDefinitionCache::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) slots()[i].trace(gc);
    return last < count_;
}

}  // namespace vexcore
