#include "vm/core/BlockEnvCallCache.h"

#include <algorithm>
#include <memory>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

BlockEnvCallCache* BlockEnvCallCache::create(pelgc::GC* gc, uint32_t count) {
    void* memory = gc->allocExtra(sizeof(BlockEnvCallCache), std::size_t{count} * sizeof(Entry), GCObject::kDefaultFlags);
    return ::new (memory) BlockEnvCallCache(count);
}

BlockEnvCallCache::BlockEnvCallCache(uint32_t count) : count_(count) {
    std::uninitialized_default_construct_n(entries(), count_);
}

BlockEnvCallCache::~BlockEnvCallCache() { std::destroy_n(entries(), count_); }

void BlockEnvCallCache::remember(uint32_t index, ScriptObject* receiver, MethodEnv* callee) {
    Entry& entry = entries()[index];
    entry.receiver = receiver;
    entry.callee = callee;
}

void BlockEnvCallCache::forget(const ScriptObject* receiver) {
    for (uint32_t i = 0; i < count_; ++i) {
        Entry& entry = entries()[i];
        if (entry.receiver != receiver) continue;
        entry.receiver = nullptr;
        entry.callee = nullptr;
    }
}

bool BlockEnvCallCache::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) entries()[i].receiver.trace(gc);
    return last < count_;
}

}  // namespace vexcore
