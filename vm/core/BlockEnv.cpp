#include "vm/core/BlockEnv.h"

#include <algorithm>
#include <new>

#include "platform/gc/GC.h"
#include "platform/gc/GCWeakRef.h"
#include "vm/core/BlockEnvBindingCache.h"
#include "vm/core/BlockEnvCallCache.h"
#include "vm/core/BlockEnvDefinitionCache.h"
#include "vm/core/BlockEnvNameSiteCache.h"
#include "vm/core/BlockEnvScopeSearchCache.h"
#include "vm/core/DomainEnv.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/core/StoredMultinameArray.h"
#include "vm/core/VmCore.h"

namespace vexcore {

BlockEnv::BlockEnv(PoolObject* pool, DomainEnv* domainEnv, CodeContext* codeContext, uint32_t methodCount)
    : pool_(pool), domainEnv_(domainEnv), codeContext_(codeContext), core_(*pool->core()), methodCount_(methodCount) {}

BlockEnv* BlockEnv::create(PoolObject* pool, DomainEnv* domainEnv, CodeContext* codeContext) {
    pelgc::GC* gc = pool->core()->gc();
    const uint32_t methods = pool->methodCount();
    void* memory = gc->allocExtra(sizeof(BlockEnv), std::size_t{methods} * sizeof(Slot), GCObject::kDefaultFlags);
    auto* env = ::new (memory) BlockEnv(pool, domainEnv, codeContext, methods);
    // The decoded names, the caches, and the counters only a debugger reads. The environment is not reachable
    // from any marked object yet, but a collection may run between the allocations.
    env->definitionCache_ = BlockEnvDefinitionCache::create(gc, pool->multinameCount(), env->core_.definitionGeneration());
    env->bindingCache_ = BlockEnvBindingCache::create(gc, pool->multinameCount());
    // Made up front like the other two, though blocks that never run interpreted calls by name
    // never fill it: made on first use, every call by name would test it first.
    env->callCache_ = BlockEnvCallCache::create(gc, pool->multinameCount());
    env->scopeSearchCache_ = BlockEnvScopeSearchCache::create(gc, pool->multinameCount());
    env->nameSiteCache_ = BlockEnvNameSiteCache::create(gc, pool->blockLength());
    env->names_ = pool->storedMultinames();
    if (env->core_.throwHooks().debugger() != nullptr) (void)env->countingInvocations();
    return env;
}

int64_t* BlockEnv::countingInvocations() {
    if (invocationCounters_ == nullptr && methodCount_ != 0) {
        pelgc::GC* gc = core_.gc();
        const std::size_t bytes = std::size_t{methodCount_} * sizeof(int64_t);
        invocationCounters_ = static_cast<int64_t*>(gc->alloc(bytes, pelgc::GC::kZero));
    }
    return invocationCounters_;
}

MethodEnv* BlockEnv::methodEnv(uint32_t methodIndex) const {
    const Slot& slot = methodEnvs()[methodIndex];
    if (slot.tag() == kWeakSlotTag) return static_cast<pelgc::GCWeakRef*>(slot.pointer())->get<MethodEnv>();
    return static_cast<MethodEnv*>(slot.pointer());
}

bool BlockEnv::registerMethodEnv(MethodInfo* method, MethodEnv* env, SlotHold hold) {
    // Method ids count within their block.
    const int32_t index = method->methodId();
    if (index < 0 || static_cast<uint32_t>(index) >= methodCount_) return false;
    if (methodEnv(static_cast<uint32_t>(index)) != nullptr) {
        if (core_.isVerbose(VmCore::kVerboseTraits)) {
            method->writeTo(core_.console().writeCString("WARNING: tried to re-register global MethodEnv for "))
                .writeChar('\n');
        }
        return false;
    }
    Slot& slot = methodEnvs()[index];
    if (hold == SlotHold::kWeak) {
        slot.set(core_.gc()->getWeakRef(env), kWeakSlotTag);
    } else {
        slot.set(env, 0);
    }
    return true;
}

bool BlockEnv::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        pool_.trace(gc);
        domainEnv_.trace(gc);
        invocationCounters_.trace(gc);
        definitionCache_.trace(gc);
        bindingCache_.trace(gc);
        callCache_.trace(gc);
        scopeSearchCache_.trace(gc);
        nameSiteCache_.trace(gc);
        names_.trace(gc);
    }
    // The method environments (or their weak references), 250 per step.
    const std::size_t first = cursor * kTraceStep;
    const std::size_t last = std::min<std::size_t>(first + kTraceStep, methodCount_);
    for (std::size_t i = first; i < last; ++i) methodEnvs()[i].trace(gc);
    return last < methodCount_;
}

}  // namespace vexcore
