#include "vm/core/DomainEnv.h"

#include <new>

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GC.h"
#include "platform/gc/SystemAlloc.h"
#include "vm/core/Domain.h"
#include "vm/core/DomainEnvCookies.h"
#include "vm/core/DomainPointerMap.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

constexpr int32_t kScriptEnvCapacity = 2;
constexpr uint32_t kSystemAllocZero = 1;

}  // namespace

DomainEnv::DomainEnv(VmCore& core, Domain* domain, int32_t chainLength)
    : core_(core),
      scriptEnvs_(DomainPointerMap::create(core.gc(), kScriptEnvCapacity, false)),
      domain_(domain),
      defaultMemory_(static_cast<uint8_t*>(pelgc::systemAlloc(kDefaultMemorySize, kSystemAllocZero))),
      memoryBase_(defaultMemory_),
      chainLength_(chainLength) {}

DomainEnv* DomainEnv::create(VmCore& core, Domain* domain, DomainEnv* base) {
    const int32_t length = base != nullptr ? base->chainLength_ + 1 : 1;
    void* memory = core.gc()->allocExtra(sizeof(DomainEnv), static_cast<std::size_t>(length) * sizeof(DomainEnv*),
                                         GCObject::kDefaultFlags);
    // 1. The fields, the script-environment table and the default memory.
    auto* env = ::new (memory) DomainEnv(core, domain, length);
    // 2.-3. The guard block, filled from the current memory and kept encoded. (Out of memory here ends
    // in the heap's abort like every other allocation of the environment.)
    void* guard = pelgc::FixedMalloc::instance()->alloc(sizeof(Guard), pelgc::FixedMalloc::kZero);
    env->guardWord_ = reinterpret_cast<uintptr_t>(guard) ^ domainEnvCookies().a;
    env->encodeGuard();
    // 4. The chain: this environment, then the base's. Reachable only from the thread stack, so no
    // barriers: the final mark rescans what slices found there.
    env->chain()[0] = env;
    for (int32_t i = 1; i < length; ++i) env->chain()[i] = base->chain()[i - 1];
    return env;
}

DomainEnv::~DomainEnv() {
    if (memoryObject_ != nullptr) memoryObject_->removeSubscriber(*this);
    memoryObject_ = nullptr;
    pelgc::systemFree(defaultMemory_);
    defaultMemory_ = nullptr;
    if (guardWord_ != 0) pelgc::FixedMalloc::instance()->free(guard());
    guardWord_ = 0;
    domain_ = nullptr;
    toplevel_ = nullptr;
}

Toplevel* DomainEnv::toplevel() const {
    for (int32_t i = 0; i < chainLength_; ++i) {
        if (Toplevel* toplevel = chain()[i]->toplevel_) return toplevel;
    }
    return nullptr;
}

void DomainEnv::setToplevel(Toplevel* toplevel) { toplevel_ = toplevel; }

ScriptEnv* DomainEnv::scriptEnv(const MethodInfo* script) const {
    return static_cast<ScriptEnv*>(scriptEnvs_->get(script));
}

void DomainEnv::setScriptEnv(MethodInfo* script, ScriptEnv* env) { scriptEnvs_->put(script, env); }

// ---- Global memory ---------------------------------------------------------------------------------

DomainEnv::Guard* DomainEnv::guard() const {
    return reinterpret_cast<Guard*>(guardWord_ ^ domainEnvCookies().a);
}

void DomainEnv::encodeGuard() {
    const DomainEnvCookies& cookies = domainEnvCookies();
    Guard* block = guard();
    const auto base = reinterpret_cast<uintptr_t>(memoryBase_);
    block->defaultMemory = reinterpret_cast<uintptr_t>(defaultMemory_) ^ cookies.b;
    block->base = base ^ cookies.b;
    block->size = memorySize_ ^ cookies.c;
    block->combined = base ^ memorySize_ ^ cookies.b;
}

void DomainEnv::checkGuard() const {
    if ((guard()->defaultMemory ^ domainEnvCookies().b) != reinterpret_cast<uintptr_t>(defaultMemory_)) {
        domainMemoryGuardStop();
    }
}

bool DomainEnv::guardMatches(const uint8_t* base, uint32_t size) const {
    const DomainEnvCookies& cookies = domainEnvCookies();
    const Guard* block = guard();
    const auto baseWord = reinterpret_cast<uintptr_t>(base);
    return (block->base ^ cookies.b) == baseWord && (block->size ^ cookies.c) == size &&
           (block->combined ^ cookies.b) == (baseWord ^ size);
}

GlobalMemoryView DomainEnv::checkedMemory() const {
    if (!guardMatches(memoryBase_, memorySize_)) domainMemoryGuardStop();
    return {memoryBase_, memorySize_};
}

bool DomainEnv::setGlobalMemory(DomainMemory* array, pelgc::RCObject* holder) {
    if (array == nullptr) {
        // Back to the default memory.
        if (memoryObject_ != nullptr) memoryObject_->removeSubscriber(*this);
        memoryObject_ = nullptr;
        memoryHolder_ = nullptr;
        globalMemoryChanged(defaultMemory_, kDefaultMemorySize);
        return true;
    }
    if (array == memoryObject_) return true;
    // The subscription reports the array's base and size at once; a refusal changes nothing.
    DomainMemory* previous = memoryObject_;
    if (!array->addSubscriber(*this)) return false;
    if (previous != nullptr) previous->removeSubscriber(*this);
    memoryObject_ = array;
    memoryHolder_ = holder;
    return true;
}

void DomainEnv::domainMemoryReleased() noexcept {
    // The holder goes in the same collection; its field is dropped with this environment.
    memoryObject_ = nullptr;
    globalMemoryChanged(defaultMemory_, kDefaultMemorySize);
}

void DomainEnv::globalMemoryChanged(uint8_t* base, uint32_t size) {
    // 1. The guard must still describe this environment.
    checkGuard();
    // 2. Small buffers are not used: the default memory serves instead.
    if (base == nullptr || size < kDefaultMemorySize) {
        base = defaultMemory_;
        size = kDefaultMemorySize;
    }
    // 3. Store and re-encode.
    memoryBase_ = base;
    memorySize_ = size > kMaxMemorySize ? kMaxMemorySize : size;
    encodeGuard();
    // (The ".mem.bytearray.gorsalt" telemetry metric joins here with the player's telemetry.)
}

bool DomainEnv::trace(pelgc::GC* gc, std::size_t) {
    gc->traceObject(scriptEnvs_);
    gc->traceObject(domain_);
    toplevel_.trace(gc);
    memoryHolder_.trace(gc);
    for (int32_t i = 1; i < chainLength_; ++i) gc->traceObject(chain()[i]);
    return false;
}

}  // namespace vexcore
