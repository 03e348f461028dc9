#include "vm/core/BlockEnvDefinitionCache.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "vm/core/DispatchTable.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/ScriptObject.h"
#include "vm/core/Traits.h"

namespace vexcore {

BlockEnvDefinitionCache* BlockEnvDefinitionCache::create(pelgc::GC* gc, uint32_t count, const uint64_t* generation) {
    void* memory = gc->allocExtra(sizeof(BlockEnvDefinitionCache), std::size_t{count} * sizeof(ScriptObject*),
                                  GCObject::kDefaultFlags);
    return ::new (memory) BlockEnvDefinitionCache(count, generation);
}

BlockEnvDefinitionCache::~BlockEnvDefinitionCache() {
    for (uint32_t i = 0; i < count_; ++i) pelgc::GC::clearRCSlot(&slots()[i]);
}

void BlockEnvDefinitionCache::set(uint32_t index, ScriptObject* definition) {
    if (filledUnder_ != *generation_) dropAll();
    gc()->writeBarrierRC(this, &slots()[index], definition);
}

bool BlockEnvDefinitionCache::isCurrentGlobal(ScriptObject* definition) {
    // A script's global object has the script's traits, and its table's initialiser is the script's
    // environment.
    if (definition->traits()->kind() != TraitsKind::kScript) return true;
    MethodEnv* init = definition->vtable()->init();
    return init == nullptr || static_cast<ScriptEnv*>(init)->global() == definition;
}

void BlockEnvDefinitionCache::dropAll() {
    for (uint32_t i = 0; i < count_; ++i) {
        if (slots()[i] != nullptr) gc()->writeBarrierRC(this, &slots()[i], nullptr);
    }
    filledUnder_ = *generation_;
}

bool BlockEnvDefinitionCache::trace(pelgc::GC* gc, std::size_t cursor) {
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, count_);
    for (std::size_t i = first; i < last; ++i) gc->traceObject(slots()[i]);
    return last < count_;
}

}  // namespace vexcore
