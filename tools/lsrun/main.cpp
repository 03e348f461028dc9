// lsrun: runs bytecode blocks on the interpreter.
//
//   lsrun [-Dverbose=WORDS] [-Dinterp] FILE.abc...
//
// Makes a core with the builtin toplevel, loads lsrun's own block (trace) and then each block in
// order, running its script initialiser, as the primordial worker of a group of one. An uncaught
// error prints its text and stack trace to standard error and ends the run with status 1.

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "builtin_glue.h"
#include "lsrun_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunWorkerGroup.h"
#include "tools/lsrun/StdoutStream.h"
#include "tools/lsrun/UncaughtError.h"
#include "vm/core/NativeBlockGlue.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/TryFrame.h"
#include "vm/runtime/Toplevel.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kUncaughtStatus = 1;

struct Options {
    std::string verboseWords;
    bool interpreterOnly = false;
    std::vector<std::string> files;
};

[[nodiscard]] bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("-Dverbose=")) {
            options.verboseWords = argument.substr(std::strlen("-Dverbose="));
        } else if (argument == "-Dinterp") {
            options.interpreterOnly = true;
        } else if (argument.starts_with("-")) {
            std::fprintf(stderr, "lsrun: unknown switch %s\n", argv[i]);
            return false;
        } else {
            options.files.emplace_back(argument);
        }
    }
    if (options.files.empty()) {
        std::fprintf(stderr, "usage: lsrun [-Dverbose=WORDS] [-Dinterp] FILE.abc...\n");
        return false;
    }
    return true;
}

[[nodiscard]] bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Loads the builtin toplevel, lsrun's block and the given blocks, running each one's entry
// script. Answers the exit status.
int runBlocks(lumio::lsrun::LsrunCore& core, const std::vector<std::vector<uint8_t>>& blocks) {
    using namespace vexcore;
    lumio::lsrun::LsrunCodeContext context(core.defaultCompatibilityFlags());
    Toplevel* toplevel = nullptr;
    int status = 0;
    (void)catchScriptException(
        core,
        [&] {
            core.initBuiltinPool(glue::builtinGlue());
            toplevel = core.initBuiltinClasses([](DomainEnv*, const CompatibilityFlags* flags) {
                return std::make_unique<lumio::lsrun::LsrunCodeContext>(flags);
            });
            core.prepareBlock(nullptr, 0, toplevel, nullptr, &context, &glue::lsrunGlue())->initGlobal();
            for (const std::vector<uint8_t>& block : blocks) {
                core.prepareBlock(block.data(), block.size(), toplevel, nullptr, &context)->initGlobal();
            }
        },
        [&](ScriptException* exception) {
            std::fflush(stdout);
            lumio::lsrun::reportUncaughtError(core, exception, stderr);
            status = kUncaughtStatus;
        });
    std::fflush(stdout);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) return kUsageStatus;
    std::vector<std::vector<uint8_t>> blocks(options.files.size());
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        if (!readFile(options.files[i], blocks[i])) {
            std::fprintf(stderr, "lsrun: cannot read %s\n", options.files[i].c_str());
            return kUsageStatus;
        }
    }

    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeap* heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    int status = kUncaughtStatus;
    const bool completed = pelgc::runInsideHeap([&] {
        auto* gc = new pelgc::GC(*heap, pelgc::GCConfig{});
        {
            pelgc::GCOwnerScope owner(gc);
            auto* core = new lumio::lsrun::LsrunCore(gc);
            core->initDefaultCompatibilityFlags();
            core->setStackBaseFromThread();
            lumio::lsrun::StdoutStream console;
            core->setConsoleStream(&console);
            std::string rules;
            core->setVerboseFlags(vexcore::VmCore::parseVerboseFlags(options.verboseWords, rules));
            core->setVerboseOnlyRules(rules);
            if (options.interpreterOnly) core->settings.executionMode = vexcore::VmCore::executionModeFromConfig(0);
            {
                lumio::lsrun::LsrunWorkerGroup workers(*core);
                status = runBlocks(*core, blocks);
            }
            delete core;
        }
        delete gc;
    });
    if (!completed) {
        std::fprintf(stderr, "lsrun: out of memory\n");
        return kUncaughtStatus;
    }
    return status;
}
