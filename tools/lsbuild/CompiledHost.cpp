#include "tools/lsbuild/CompiledHost.h"

#include <cstdio>

#include "api_glue.h"
#include "lsrun_glue.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunSession.h"
#include "tools/lsrun/LsrunWorkerGroup.h"
#include "tools/lsrun/UncaughtError.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::aotc {
const CompiledBlock& compiledBlock_builtin();
}  // namespace lumio::aotc

namespace lumio::lsbuild {

namespace {

constexpr int kUncaughtStatus = 1;

// lsrun's loading of the engine's blocks, then each compiled block bound to its code and run.
int runBlocks(lsrun::LsrunCore& core, const std::vector<const aotc::CompiledBlock*>& blocks) {
    using namespace vexcore;
    lsrun::LsrunCodeContext context(core.defaultCompatibilityFlags());
    Toplevel* toplevel = nullptr;
    int status = 0;
    (void)catchScriptException(
        core,
        [&] {
            // The builtin block's script methods are compiled like the program's.
            const aotc::CompiledBlock& builtin = aotc::compiledBlock_builtin();
            core.initBuiltinPool(builtin.glue);
            aotc::bindCompiledMethods(core.builtinPool(), builtin);
            toplevel = core.initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                return std::make_unique<lsrun::LsrunCodeContext>(flags);
            });
            core.prepareBlock(nullptr, 0, toplevel, nullptr, &context, &glue::lsrunGlue())->initGlobal();
            core.prepareBlock(nullptr, 0, toplevel, nullptr, &context, &glue::apiGlue())->initGlobal();
            for (const aotc::CompiledBlock* block : blocks) {
                ScriptEnv* entry = core.prepareBlock(nullptr, 0, toplevel, nullptr, &context, &block->glue);
                aotc::bindCompiledMethods(entry->blockEnv()->pool(), *block);
                (void)entry->initGlobal();
            }
        },
        [&](ScriptException* exception) {
            std::fflush(stdout);
            lsrun::reportUncaughtError(core, exception, stderr);
            status = kUncaughtStatus;
        });
    std::fflush(stdout);
    return status;
}

}  // namespace

int runCompiledProgram(const std::vector<const aotc::CompiledBlock*>& blocks) {
    pelgc::GCHeap::initInstanceLock();
    (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    const lsrun::LsrunOptions options;
    int status = kUncaughtStatus;
    // Workers the program starts run the last block's bytes on the interpreter.
    const vexcore::CompiledBlockRecord* last = blocks.empty() ? nullptr : blocks.back()->record;
    const std::vector<uint8_t> program =
        last == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(last->blockBytes, last->blockBytes + last->blockLength);
    const bool completed = lsrun::withLsrunCore(options, [&](lsrun::LsrunCore& core) {
        lsrun::LsrunWorkerGroup workers(core, options, program);
        status = runBlocks(core, blocks);
    });
    if (!completed) {
        std::fprintf(stderr, "out of memory\n");
        return kUncaughtStatus;
    }
    return status;
}

}  // namespace lumio::lsbuild
