#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "platform/gc/GCTaggedMember.h"

namespace vexcore {

class BlockEnvBindingCache;
class BlockEnvCallCache;
class BlockEnvDefinitionCache;
class BlockEnvNameSiteCache;
class BlockEnvScopeSearchCache;
class CodeContext;
class DomainEnv;
class MethodEnv;
class MethodInfo;
class PoolObject;
class StoredMultinameArray;
class VmCore;

// The run-time environment of one loaded block in one domain environment: the code context its code
// runs under, its pool's decoded names, the caches of resolved global definitions, of name bindings,
// of calls by name and of scope searches that end among the definitions (by name, and by the
// instruction that searched), the invocation counters a debugger reads, and one method-environment
// slot per method of the block (filled by the method environments as they are made; the first
// environment of a method stays, a function closure's only while it lives).
class BlockEnv final : public pelgc::GCObject {
public:
    static constexpr std::size_t kTraceStep = 250;

    // Made once per loaded block and code context, before the block's scripts run. The invocation
    // counters exist only while the core has a debugger.
    [[nodiscard]] static BlockEnv* create(PoolObject* pool, DomainEnv* domainEnv, CodeContext* codeContext);

    [[nodiscard]] PoolObject* pool() const { return pool_; }
    [[nodiscard]] DomainEnv* domainEnv() const { return domainEnv_; }
    // Owned by the host, which keeps it alive as long as its code can run.
    [[nodiscard]] CodeContext* codeContext() const { return codeContext_; }
    [[nodiscard]] VmCore& core() const { return core_; }
    [[nodiscard]] BlockEnvDefinitionCache* definitionCache() const { return definitionCache_; }
    [[nodiscard]] BlockEnvBindingCache* bindingCache() const { return bindingCache_; }
    [[nodiscard]] BlockEnvCallCache* callCache() const { return callCache_; }
    [[nodiscard]] BlockEnvScopeSearchCache* scopeSearchCache() const { return scopeSearchCache_; }
    [[nodiscard]] BlockEnvNameSiteCache* nameSiteCache() const { return nameSiteCache_; }
    // The pool's multinames, decoded once (PoolObject::storedMultinames).
    [[nodiscard]] StoredMultinameArray* names() const { return names_; }
    // One call counter per method; null until a debugger or the sampler counts calls.
    [[nodiscard]] int64_t* invocationCounters() const { return invocationCounters_; }
    // The counters, made (zeroed) on the first call; null when the block has no methods.
    [[nodiscard]] int64_t* countingInvocations();

    // How a slot holds its environment. A script's environment stays for the life of the block. A
    // function closure's environment is owned by its closure and stays only while something else
    // keeps it: a strong slot would keep the first closure of every function expression (and all its
    // scopes hold) alive with the block.
    enum class SlotHold : uint8_t { kStrong, kWeak };

    [[nodiscard]] uint32_t methodEnvCount() const { return methodCount_; }
    // The filed environment of the method, or null when none is filed or a weakly held one died.
    [[nodiscard]] MethodEnv* methodEnv(uint32_t methodIndex) const;
    // Files env as the environment of method (by its id within the pool), held as hold says. False,
    // with the first environment kept, when a live one is filed already or the method has no id in
    // this block; the "traits" verbose word reports the repeated registration.
    bool registerMethodEnv(MethodInfo* method, MethodEnv* env, SlotHold hold);

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    BlockEnv(PoolObject* pool, DomainEnv* domainEnv, CodeContext* codeContext, uint32_t methodCount);
    // A slot: the environment itself, or (tagged kWeakSlotTag) the weak reference to it.
    static constexpr uintptr_t kWeakSlotTag = 1;
    using Slot = pelgc::GCTaggedMember<void, kWeakSlotTag>;
    [[nodiscard]] Slot* methodEnvs() const { return reinterpret_cast<Slot*>(const_cast<BlockEnv*>(this) + 1); }

    pelgc::GCMember<PoolObject> pool_;
    pelgc::GCMember<DomainEnv> domainEnv_;
    CodeContext* codeContext_;
    pelgc::GCMember<int64_t> invocationCounters_;
    VmCore& core_;
    pelgc::GCMember<BlockEnvDefinitionCache> definitionCache_;
    pelgc::GCMember<BlockEnvBindingCache> bindingCache_;
    pelgc::GCMember<BlockEnvCallCache> callCache_;
    pelgc::GCMember<BlockEnvScopeSearchCache> scopeSearchCache_;
    pelgc::GCMember<BlockEnvNameSiteCache> nameSiteCache_;
    pelgc::GCMember<StoredMultinameArray> names_;
    const uint32_t methodCount_;
    // Followed by methodCount_ method-environment slots, zeroed by the allocation.
};

}  // namespace vexcore
