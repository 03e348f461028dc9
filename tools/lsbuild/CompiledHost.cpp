/*
 * Runs a program whose blocks were compiled ahead of time by feeding their embedded bytes through
 * the ordinary block-running path. The bytes serve as the key: the run starts from plain copies of
 * them, and the block source compares what it is asked to prepare with its records to find the
 * compiled block again. A match is prepared from the block's glue and then has its compiled
 * methods bound to the new pool; anything else falls back to the base class.
 */
#include "tools/lsbuild/CompiledHost.h"

#include <cstdio>
#include <cstring>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunWorkerGroup.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/ScriptEnv.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_builtin();
const CompiledBlock& compiledBlock_lsrun();
const CompiledBlock& compiledBlock_api();
}  // namespace vexcore::aot

namespace lumio::lsbuild {

namespace {

constexpr int kUncaughtStatus = 1;

// The length test comes first, so memcmp reads no further than either buffer: a 10-byte record
// against 12 bytes is rejected without a comparison.
[[nodiscard]] bool sameBytes(const vexcore::CompiledBlockRecord& record, const std::vector<uint8_t>& bytes) {
    return record.blockLength == bytes.size() && std::memcmp(record.blockBytes, bytes.data(), bytes.size()) == 0;
}

}  // namespace

// Builtin is absent from the engine list because loadBuiltinPool handles it separately. Only
// pointers are kept, so the program's blocks must outlive this source.
CompiledBlockSource::CompiledBlockSource(const std::vector<const vexcore::aot::CompiledBlock*>& programBlocks)
    : engineBlocks_{&vexcore::aot::compiledBlock_lsrun(), &vexcore::aot::compiledBlock_api()}, programBlocks_(programBlocks) {}

void CompiledBlockSource::loadBuiltinPool(lsrun::LsrunCore& core) const {
    // The builtin block's script methods are compiled like the program's.
    const vexcore::aot::CompiledBlock& builtin = vexcore::aot::compiledBlock_builtin();
    core.initBuiltinPool(builtin.glue);
    // Binding needs the pool that initBuiltinPool has just set up, so the two calls cannot be
    // swapped.
    vexcore::aot::bindCompiledMethods(core.builtinPool(), builtin);
}

vexcore::ScriptEnv* CompiledBlockSource::prepareEngineBlock(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                            vexcore::CodeContext& context,
                                                            const vexcore::NativeBlockGlue& glue) const {
    for (const vexcore::aot::CompiledBlock* block : engineBlocks_) {
        if (std::strcmp(block->name, glue.name) == 0) return prepareCompiled(core, toplevel, context, *block);
    }
    return BlockSource::prepareEngineBlock(core, toplevel, context, glue);
}

vexcore::ScriptEnv* CompiledBlockSource::prepareProgramBlock(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                             vexcore::CodeContext& context,
                                                             const std::vector<uint8_t>& bytes) const {
    // The first match wins, so two blocks with identical bytes both load through the earlier one.
    for (const vexcore::aot::CompiledBlock* block : programBlocks_) {
        if (sameBytes(*block->record, bytes)) return prepareCompiled(core, toplevel, context, *block);
    }
    return BlockSource::prepareProgramBlock(core, toplevel, context, bytes);
}

vexcore::ScriptEnv* CompiledBlockSource::prepareCompiled(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                         vexcore::CodeContext& context,
                                                         const vexcore::aot::CompiledBlock& block) {
    // The null pointer and zero length pass no bytecode here; the block is identified by its glue
    // alone.
    vexcore::ScriptEnv* entry = core.prepareBlock(nullptr, 0, toplevel, nullptr, &context, &block.glue);
    // Methods are bound before the entry script is handed back, so the caller cannot start it
    // unbound.
    vexcore::aot::bindCompiledMethods(entry->blockEnv()->pool(), block);
    return entry;
}

std::vector<std::vector<uint8_t>> blockBytes(const std::vector<const vexcore::aot::CompiledBlock*>& blocks) {
    std::vector<std::vector<uint8_t>> bytes;
    for (const vexcore::aot::CompiledBlock* block : blocks) {
        const vexcore::CompiledBlockRecord& record = *block->record;
        bytes.emplace_back(record.blockBytes, record.blockBytes + record.blockLength);
    }
    return bytes;
}

int runCompiledProgram(const std::vector<const vexcore::aot::CompiledBlock*>& blocks, bool sampler) {
    pelgc::GCHeap::initInstanceLock();
    (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    // The options hold a pointer to this local, so it has to live until withLsrunCore returns.
    const CompiledBlockSource source(blocks);
    lsrun::LsrunOptions options;
    options.blocks = &source;
    options.sampler = sampler;
    const std::vector<std::vector<uint8_t>> program = blockBytes(blocks);
    // Starts as failure, and only a kCompleted outcome turns it into 0.
    int status = kUncaughtStatus;
    const bool completed = lsrun::withLsrunCore(options, [&](lsrun::LsrunCore& core) {
        // Workers the program starts with its own code (the last block) run it compiled as well.
        lsrun::LsrunWorkerGroup workers(core, options, program.empty() ? std::vector<uint8_t>{} : program.back());
        status = lsrun::runBlocks(core, program, [] {}, &source) == lsrun::RunOutcome::kCompleted ? 0 : kUncaughtStatus;
    });
    // This result is separate from the script's outcome: when it is false, 1 is returned whatever
    // status holds.
    if (!completed) {
        std::fprintf(stderr, "out of memory\n");
        return kUncaughtStatus;
    }
    return status;
}

}  // namespace lumio::lsbuild
