/*
 * Sets up a collector and a core for one session and runs a list of blocks on such a core.
 * withLsrunCore makes and tears down the collector, the core, its console and its sampler around a
 * callback. runBlocks, given that core, loads the builtin pool, the engine blocks and then the
 * program's blocks through a BlockSource. A script error leaves that sequence at once, ends in the
 * handler of runBlocks and comes back to the caller as a RunOutcome.
 */
#include "tools/lsrun/LsrunSession.h"

#include <cstdio>
#include <functional>

#include "api_glue.h"
#include "builtin_glue.h"
#include "lsrun_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCOwnerScope.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunEventHost.h"
#include "vm/core/FileOutputStream.h"
#include "tools/lsrun/UncaughtError.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"
#include "vm/sampler/Sampler.h"
#include "vm/workers/WorkerContext.h"

namespace lumio::lsrun {

bool withLsrunCore(const LsrunOptions& options, const std::function<void(LsrunCore&)>& session) {
    return pelgc::runInsideHeap([&] {
        auto* gc = new pelgc::GC(*pelgc::GCHeap::instance(), pelgc::GCConfig{});
        {
            // This inner scope fixes the order of teardown: the core goes first, then the console
            // stream and the owner scope, and the collector last, since the core was built on it.
            pelgc::GCOwnerScope owner(gc);
            auto* core = new LsrunCore(gc);
            core->initDefaultCompatibilityFlags();
            core->setStackBaseFromThread();
            vexcore::FileOutputStream console(stdout);
            core->setConsoleStream(&console);
            std::string rules;
            core->setVerboseFlags(vexcore::VmCore::parseVerboseFlags(options.verboseWords, rules));
            core->setVerboseOnlyRules(rules);
            if (options.interpreterOnly) core->settings.executionMode = vexcore::VmCore::executionModeFromConfig(0);
            if (options.sampler) {
                // lsrun is a development tool: every core may profile itself.
                vexcore::Sampler sampler(*core);
                core->setSampler(&sampler);
                session(*core);
                // The sampler lives only in this branch, so the core has to let go of it before
                // the brace, which comes ahead of the core's own deletion.
                core->setSampler(nullptr);
            } else {
                session(*core);
            }
            delete core;
        }
        delete gc;
    });
}

void BlockSource::loadBuiltinPool(LsrunCore& core) const { core.initBuiltinPool(vexcore::glue::builtinGlue()); }

vexcore::ScriptEnv* BlockSource::prepareEngineBlock(LsrunCore& core, vexcore::Toplevel* toplevel,
                                                    vexcore::CodeContext& context,
                                                    const vexcore::NativeBlockGlue& glue) const {
    // No bytes are passed: the glue is what tells the core which block to prepare.
    return core.prepareBlock(nullptr, 0, toplevel, nullptr, &context, &glue);
}

vexcore::ScriptEnv* BlockSource::prepareProgramBlock(LsrunCore& core, vexcore::Toplevel* toplevel,
                                                     vexcore::CodeContext& context,
                                                     const std::vector<uint8_t>& bytes) const {
    return core.prepareBlock(bytes.data(), bytes.size(), toplevel, nullptr, &context);
}

RunOutcome runBlocks(LsrunCore& core, const std::vector<std::vector<uint8_t>>& blocks,
                     const std::function<void()>& started, const BlockSource* source,
                     const LoadedBlocks& loaded) {
    using namespace vexcore;
    // The default source has no fields and its methods are const, so worker threads that run
    // blocks at the same time can share this one.
    static const BlockSource fromBytecode;
    const BlockSource& from = source != nullptr ? *source : fromBytecode;
    LsrunCodeContext context(core.defaultCompatibilityFlags());
    // Declared outside the protected call, because the outcome is still corrected from it after an
    // error has ended that call.
    LsrunEventHost events(core);
    Toplevel* toplevel = nullptr;
    RunOutcome outcome = RunOutcome::kCompleted;
    (void)catchScriptException(
        core,
        [&] {
            from.loadBuiltinPool(core);
            toplevel = core.initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                return std::make_unique<LsrunCodeContext>(flags);
            });
            from.prepareEngineBlock(core, toplevel, context, glue::lsrunGlue())->initGlobal();
            ScriptEnv* api = from.prepareEngineBlock(core, toplevel, context, glue::apiGlue());
            api->initGlobal();
            // Comes after the API block's entry has run, as the classes are looked up through that
            // block's environment.
            core.engineHost().apiClasses().resolve(*toplevel, api->blockEnv());
            // The engine's classes and methods live as long as the core: the marks of the program's run
            // leave them alone.
            core.gc()->makeLiveObjectsPermanent();
            started();
            ScriptEnv* last = nullptr;
            for (const std::vector<uint8_t>& block : blocks) {
                // A block is prepared only after the entry before it has run, so it can build on
                // earlier definitions; an error in one keeps the later ones from being loaded.
                last = from.prepareProgramBlock(core, toplevel, context, block);
                last->initGlobal();
            }
            if (loaded && last != nullptr) loaded(*toplevel, *last);
        },
        [&](ScriptException* exception) {
            // A worker that is being stopped ends its script with an error nobody needs to see.
            WorkerContext* worker = core.workerContext();
            // The primordial worker is left out, so an error of the main program is printed even
            // when a stop was requested.
            if (worker != nullptr && !worker->isPrimordial() && worker->isTerminateRequested()) {
                outcome = RunOutcome::kTerminated;
                return;
            }
            // Puts the trace output written before the error ahead of its text.
            std::fflush(stdout);
            reportUncaughtError(core, exception, stderr);
            outcome = RunOutcome::kUncaughtError;
        });
    std::fflush(stdout);
    // A listener's exception was printed while the program went on: the run still failed.
    if (outcome == RunOutcome::kCompleted && events.reportedUncaught()) outcome = RunOutcome::kUncaughtError;
    return outcome;
}

}  // namespace lumio::lsrun
