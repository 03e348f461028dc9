#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCMember.h"
#include "platform/gc/GCObject.h"
#include "vm/core/DomainMemory.h"
#include "vm/core/DomainMemorySubscriber.h"

namespace vexcore {

class Domain;
class DomainPointerMap;
class MethodInfo;
class ScriptEnv;
class Toplevel;
class VmCore;

// The global memory's start and size as code that addresses it directly keeps them. Compiled code
// holds one between the points where code that may replace or resize the memory can run; a size of
// 0 stands for a view not read yet or out of date.
struct GlobalMemoryView {
    uint8_t* base = nullptr;
    // Never above kMaxMemorySize; 64 bits wide for the bounds tests of 32-bit addresses.
    uint64_t size = 0;
};

// The run-time side of a domain for one toplevel: the environments of the scripts loaded into it,
// and the global memory that compiled code reads and writes directly through base and size. The
// memory is a byte array's bytes once one is installed, else a zeroed 1024-byte default buffer, so
// accesses are valid from the start. A guard block outside the object keeps encoded copies of the
// memory fields; every change re-encodes it and every use may check it.
//
// The chain is this environment, then the base environment's chain; it is fixed at creation.
class DomainEnv final : public pelgc::GCObject, public DomainMemorySubscriber {
public:
    static constexpr uint32_t kDefaultMemorySize = 1024;
    static constexpr uint32_t kMaxMemorySize = 0x7FFFFFFF;

    // The guard block: default memory ^ B, base ^ B, size ^ C, base ^ size ^ B.
    struct Guard {
        uintptr_t defaultMemory;
        uintptr_t base;
        uint64_t size;
        uintptr_t combined;
    };
    static_assert(sizeof(Guard) == 32);

    // (The core's weak list of environments joins here with the core's environment bookkeeping.)
    [[nodiscard]] static DomainEnv* create(VmCore& core, Domain* domain, DomainEnv* base);
    // Frees the default memory and the guard and leaves the byte array's subscription.
    ~DomainEnv() override;

    [[nodiscard]] VmCore& core() const { return core_; }
    [[nodiscard]] Domain* domain() const { return domain_; }
    [[nodiscard]] DomainEnv* base() const { return chainLength_ > 1 ? chain()[1] : nullptr; }
    [[nodiscard]] int32_t chainLength() const { return chainLength_; }
    [[nodiscard]] DomainEnv* chainAt(int32_t index) const { return chain()[index]; }

    // This environment's toplevel, else the first base environment's that has one, else null.
    [[nodiscard]] Toplevel* toplevel() const;
    void setToplevel(Toplevel* toplevel);

    // The embedder's record of the content that owns this domain (opaque here), or null.
    [[nodiscard]] const void* owner() const { return owner_; }
    void setOwner(const void* owner) { owner_ = owner; }

    // The environment of a script initialiser registered here, or null.
    [[nodiscard]] ScriptEnv* scriptEnv(const MethodInfo* script) const;
    void setScriptEnv(MethodInfo* script, ScriptEnv* env);

    // ---- Global memory -----------------------------------------------------------------------------

    [[nodiscard]] uint8_t* memoryBase() const { return memoryBase_; }
    [[nodiscard]] uint32_t memorySize() const { return memorySize_; }
    [[nodiscard]] uint8_t* defaultMemory() const { return defaultMemory_; }
    [[nodiscard]] DomainMemory* memoryObject() const { return memoryObject_; }
    // The collected object that owns the installed array (a script's ByteArray), or null.
    [[nodiscard]] pelgc::RCObject* memoryHolder() const { return memoryHolder_.get(); }
    // Installs array's bytes as the global memory (null returns to the default memory). False, with
    // nothing changed, when the array refuses the subscription. holder, when given, is the collected
    // object the array lives in: the environment keeps it alive while the array is installed;
    // without one the caller keeps the array alive.
    [[nodiscard]] bool setGlobalMemory(DomainMemory* array, pelgc::RCObject* holder = nullptr);
    // The array's bytes moved or resized: checks the guard, then stores base and size (below 1024
    // bytes, the default memory) and re-encodes the guard.
    void globalMemoryChanged(uint8_t* base, uint32_t size);
    void domainMemoryChanged(uint8_t* base, uint32_t length) noexcept override { globalMemoryChanged(base, length); }
    // The installed array is being destroyed: back to the default memory, without unsubscribing.
    void domainMemoryReleased() noexcept override;
    // Whether base and size agree with the guard.
    [[nodiscard]] bool guardMatches(const uint8_t* base, uint32_t size) const;
    // Base and size for an access, checked against the guard first: a mismatch means the fields were
    // overwritten and stops the process at once.
    [[nodiscard]] GlobalMemoryView checkedMemory() const;

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    DomainEnv(VmCore& core, Domain* domain, int32_t chainLength);
    [[nodiscard]] DomainEnv** chain() const {
        return reinterpret_cast<DomainEnv**>(const_cast<DomainEnv*>(this) + 1);
    }
    [[nodiscard]] Guard* guard() const;
    // Stops the process unless the guard still decodes to the default memory.
    void checkGuard() const;
    void encodeGuard();

    VmCore& core_;
    DomainPointerMap* scriptEnvs_;
    Domain* domain_;
    // The toplevel belongs to a layer above; it is not reference-counted.
    pelgc::GCMember<Toplevel, pelgc::MemberCounting::kNever> toplevel_;
    uint8_t* defaultMemory_;
    uint8_t* memoryBase_;
    uint32_t memorySize_ = kDefaultMemorySize;
    // The guard block's address XOR cookie A.
    uintptr_t guardWord_ = 0;
    DomainMemory* memoryObject_ = nullptr;
    pelgc::GCMember<pelgc::RCObject> memoryHolder_;
    const void* owner_ = nullptr;
    const int32_t chainLength_;
    // Followed by chainLength_ environment pointers.
};

}  // namespace vexcore
