#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace pelgc {
class GCWeakRef;
}
#include "vm/core/BuiltinType.h"
#include "vm/core/RecentObjectCache.h"

namespace vexcore {

class BlockBindings;
class BlockBuffer;
class BlockDomain;
class BlockErrorReporter;
class MethodInfo;
class PoolObject;
class Traits;
class VmCore;
struct CompiledBlockRecord;
struct NativeMethodEntry;

// The per-core state of block loading: the entry that decodes a block, the builtin types the parser
// and the traits need, the running method-id total, the pools the core has loaded, the recent-object
// caches of bindings, metadata and signatures, and the calls the execution manager answers. One per
// core; it lives in system memory and is a root over the collected objects it names.
class BlockLoader : public pelgc::GCRoot {
public:
    struct Options {
        // Method names are recorded for display names (dumps, stack traces, the sampler).
        bool keepMethodNames = true;
        // Builtin vector names print as "Vector$double", "Vector$int", "Vector$uint", "Vector$object".
        bool builtinVectorNames = false;
        // OSR thresholds from "ExecPolicy" metadata are applied.
        bool usesExecutionPolicies = false;
    };

    explicit BlockLoader(VmCore& core);
    ~BlockLoader() override;

    [[nodiscard]] VmCore& core() const { return core_; }
    Options options;

    // Decodes a block (a full block with bindings, or a compiled-block stub without); failures throw
    // through toplevel. The bytes are copied unless they belong to a compiled-block record.
    [[nodiscard]] PoolObject* decode(const uint8_t* bytes, std::size_t length, BlockErrorReporter* toplevel,
                                     BlockDomain* domain, BlockBindings* bindings, int32_t apiVersion);
    [[nodiscard]] PoolObject* decode(BlockBuffer* buffer, BlockErrorReporter* toplevel, BlockDomain* domain,
                                     BlockBindings* bindings, int32_t apiVersion);

    // The records of the blocks a movie may name by digest, in search order.
    void setProgramRecords(const CompiledBlockRecord* const* records, std::size_t count) {
        programRecords_.assign(records, records + count);
    }
    [[nodiscard]] const std::vector<const CompiledBlockRecord*>& programRecords() const { return programRecords_; }

    // ---- Builtin types ----------------------------------------------------------------------------------

    [[nodiscard]] Traits* builtinTraits(BuiltinType type) const { return builtins_[static_cast<int>(type)]; }
    void setBuiltinTraits(BuiltinType type, Traits* traits) { builtins_[static_cast<int>(type)] = traits; }
    [[nodiscard]] Traits* objectTraits() const { return builtinTraits(BuiltinType::kObject); }
    [[nodiscard]] Traits* classTraits() const { return builtinTraits(BuiltinType::kClass); }
    [[nodiscard]] Traits* functionTraits() const { return builtinTraits(BuiltinType::kFunction); }
    [[nodiscard]] Traits* voidTraits() const { return builtinTraits(BuiltinType::kVoid); }
    [[nodiscard]] Traits* numberTraits() const { return builtinTraits(BuiltinType::kNumber); }
    // Gives the builtin block's classes their builtin type codes and makes the null and void types
    // (before the block's classes are parsed), then the class-side types (after).
    void initBuiltinTraits(PoolObject* builtinPool);
    void completeBuiltinTraits(PoolObject* builtinPool);
    // Whether the core's builtin block was loaded (the first block a core loads is its builtin block).
    [[nodiscard]] bool hasBuiltinTraits() const { return builtinsLoaded_; }
    // The core's shared empty secondary list (a single null).
    [[nodiscard]] Traits** emptySecondaryList() const { return emptySecondaryList_; }

    // ---- Method ids and pools ---------------------------------------------------------------------------

    [[nodiscard]] int32_t methodIdTotal() const { return methodIdTotal_; }
    void addMethodIds(int32_t count) { methodIdTotal_ += count; }
    // The pools this core parsed are listed weakly: loaded code keeps its own pools (through its block
    // environments, methods and traits), so an unloaded movie's pool goes once its code does.
    void addLivePool(PoolObject* pool);
    // The listed pools that are still alive.
    [[nodiscard]] std::vector<PoolObject*> livePools() const;

    // ---- Caches ------------------------------------------------------------------------------------------

    [[nodiscard]] RecentObjectCache& bindingsCache() { return bindingsCache_; }
    [[nodiscard]] RecentObjectCache& metadataCache() { return metadataCache_; }
    [[nodiscard]] RecentObjectCache& signatureCache() { return signatureCache_; }

    // ---- Execution manager calls ---------------------------------------------------------------------------

    // A method was made (nativeInfo: its native entry or null).
    virtual void newMethod(MethodInfo* /*method*/, const NativeMethodEntry* /*nativeInfo*/) {}
    // A method's signature was resolved.
    virtual void signatureResolved(MethodInfo* /*method*/) {}

    bool trace(pelgc::GC* gc, std::size_t cursor) override;

private:
    VmCore& core_;
    Traits* builtins_[kBuiltinTypeCount] = {};
    // Null until the constructor made it: the root is traced from its first allocation on.
    Traits** emptySecondaryList_ = nullptr;
    bool builtinsLoaded_ = false;
    int32_t methodIdTotal_ = 0;
    std::vector<pelgc::GCWeakRef*> livePools_;
    std::vector<const CompiledBlockRecord*> programRecords_;
    RecentObjectCache bindingsCache_{32};
    RecentObjectCache metadataCache_{1};
    RecentObjectCache signatureCache_{64};
};

}  // namespace vexcore
