#pragma once

#include <cstdint>
#include <vector>

#include "vm/core/BlockNativeTables.h"

namespace vexcore {

class BlockDomain;
class BlockErrorReporter;
class BlockLoader;
class Multiname;
class PoolObject;
class String;
struct CompiledBlockRecord;

// The per-load binding of one block to the code that implements it: native method and class entries
// by index, and the compiled-block record with its method table. A method flagged native gets its
// native entry; any other method its compiled function when the record has one for its index; the
// rest keep their bytecode bodies.
class BlockBindings {
public:
    // The two invokers compiled code is called through (set by the execution manager).
    static inline uintptr_t generalInvoker = 0;
    static inline uintptr_t doubleInvoker = 0;

    // Method and class counts of 2^29 or more are refused as too large. URIs (null-terminated list)
    // join the core's versioned URIs.
    BlockBindings(BlockLoader& loader, const char* const* versionedUris, const CompiledBlockRecord* record,
                  uint32_t methodCount, uint32_t classCount);

    void fillInMethods(const NativeMethodEntry* table);
    void fillInClasses(const NativeClassEntry* table);
    [[nodiscard]] const NativeMethodEntry* nativeMethod(uint32_t id) const {
        return id < methods_.size() ? methods_[id] : nullptr;
    }
    [[nodiscard]] const NativeClassEntry* nativeClass(uint32_t id) const {
        return id < classes_.size() ? classes_[id] : nullptr;
    }
    [[nodiscard]] uint32_t methodCount() const { return methodCount_; }
    [[nodiscard]] uint32_t classCount() const { return classCount_; }
    [[nodiscard]] const CompiledBlockRecord* record() const { return record_; }
    [[nodiscard]] BlockLoader& loader() const { return loader_; }

    // The compiled function of a method index, with its invoker: the floating-point invoker when the
    // return type is the builtin Number. False (and no code) when the record has none.
    [[nodiscard]] bool bindCompiled(CompiledCodeInfo& info, uintptr_t& codeAddress, PoolObject* pool,
                                    uint32_t returnTypeIndex, uint32_t methodIndex) const;
    [[nodiscard]] bool hasRecordMark(uint32_t methodIndex) const;
    // Decodes the record's block into domain with these bindings (API version 78, no toplevel).
    [[nodiscard]] PoolObject* loadBlock(BlockDomain* domain);
    void release();

private:
    [[nodiscard]] bool returnsNumber(PoolObject* pool, uint32_t returnTypeIndex) const;

    BlockLoader& loader_;
    const CompiledBlockRecord* record_;
    uint32_t methodCount_;
    uint32_t classCount_;
    std::vector<const NativeMethodEntry*> methods_;
    std::vector<const NativeClassEntry*> classes_;
};

}  // namespace vexcore
