#pragma once

#include <cstdint>

namespace vexcore {

// One per-method entry of a compiled block's debug table.
struct CompiledMethodDebugEntry {
    int32_t localCount;
    int32_t scopeRange;
    int32_t sourceFile;  // string index of the block, 0 = none
    int32_t padding;
    const int32_t* localNames;  // localCount string indices, 0 = no name
    int32_t lineCount;
    int32_t padding2;
    const int32_t* lines;
};

// One entry of a compiled block's per-method pair table (methodExtras): the compiled slot initialiser
// of the method's activation object, called as `Atom function(ScriptObject* activation, MethodEnv*)`,
// and the method id it runs under; methodIndex -1 (or no function) when the method has none.
struct CompiledActivationInitializer {
    int32_t methodIndex;
    int32_t padding;
    uintptr_t function;
};
static_assert(sizeof(CompiledActivationInitializer) == 16, "the pair table's entries are 16 bytes");

// The static, read-only record of one block compiled into the program: the block's bytes and digest,
// the compiled function of every method index, and the blocks it depends on. The ahead-of-time
// translator writes one per block. Nothing in it changes at run time: which cores have parsed the
// block is kept beside it (CompiledBlockRecordPools).
struct CompiledBlockRecord {
    static constexpr int32_t kDigestSize = 20;

    uint8_t digest[kDigestSize];
    uint32_t zero0;
    const uint8_t* blockBytes;
    uint64_t blockLength;
    const CompiledMethodDebugEntry* debugTable;  // methodCount entries, or null
    // One code address per method index; 0 = no compiled body.
    const uintptr_t* methodTable;
    uint64_t methodCount;
    // methodCount values; one above 0 sets the method's record mark.
    const int32_t* methodMarks;
    uint64_t zero1[2];
    // methodCount CompiledActivationInitializer entries, or null.
    const void* methodExtras;
    const CompiledBlockRecord* const* dependencies;
    uint64_t dependencyCount;
};

}  // namespace vexcore
