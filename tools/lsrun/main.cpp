// lsrun: runs bytecode blocks on the interpreter.
//
//   lsrun [-Dverbose=WORDS] [-Dinterp] [-Dnosampler] FILE.abc...
//
// Makes a core with the builtin toplevel, loads lsrun's own block (trace) and the engine API block,
// then each block in order, running its script initialiser, as the primordial worker of a group.
// Workers that the program starts run on threads of their own and are stopped when it ends. An
// uncaught error prints its text and stack trace to standard error and ends the run with status 1.
// -Dnosampler runs without the sampler every core otherwise gets (the sampler API then answers nothing).
// Without blocks, or with a wrong switch, it prints the usage on standard error and exits with status 2.

#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/SanitizerBuild.h"
#include "tools/cli/ToolCommandLine.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunSession.h"
#include "tools/lsrun/LsrunWorkerGroup.h"

namespace {

constexpr int kUsageStatus = lumio::tools::ToolCommandLine::kUsageStatus;
constexpr int kUncaughtStatus = 1;

constexpr const char* kUsage =
    "usage: lsrun [-Dverbose=WORDS] [-Dinterp] [-Dnosampler] FILE.abc...\n"
    "       lsrun --help | --version\n";

struct Options {
    lumio::lsrun::LsrunOptions core;
    std::vector<std::string> files;
};

// Reads the words into options; answers what is wrong with them, or absent.
[[nodiscard]] std::optional<std::string> parseOptions(const std::vector<std::string>& words, Options& options) {
    for (const std::string& word : words) {
        const std::string_view argument = word;
        if (argument.starts_with("-Dverbose=")) {
            options.core.verboseWords = argument.substr(std::strlen("-Dverbose="));
        } else if (argument == "-Dinterp") {
            options.core.interpreterOnly = true;
        } else if (argument == "-Dnosampler") {
            options.core.sampler = false;
        } else if (argument.starts_with("-")) {
            return "unknown switch " + word;
        } else {
            options.files.emplace_back(argument);
        }
    }
    if (options.files.empty()) return std::string("no blocks to run");
    return std::nullopt;
}

// The script runs on the main thread, whose stack grows up to the process's limit: an instrumented
// build raises that limit by its frames' growth (the kernel reads it as the stack grows), so that its
// scripts recurse as deep before the stack check stops them.
void growMainStackForInstrumentedFrames() {
    if constexpr (platform::kStackGrowthFactor > 1) {
        rlimit limit{};
        if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
        rlim_t wanted = limit.rlim_cur * platform::kStackGrowthFactor;
        if (limit.rlim_max != RLIM_INFINITY && wanted > limit.rlim_max) wanted = limit.rlim_max;
        limit.rlim_cur = wanted;
        (void)setrlimit(RLIMIT_STACK, &limit);
    }
}

[[nodiscard]] bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    lumio::tools::ToolCommandLine commandLine("lsrun", kUsage, {});
    if (std::optional<int> status = commandLine.read(argc, argv)) return *status;
    Options options;
    if (std::optional<std::string> wrong = parseOptions(commandLine.words(), options)) return commandLine.refuse(*wrong);
    std::vector<std::vector<uint8_t>> blocks(options.files.size());
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        if (!readFile(options.files[i], blocks[i])) {
            std::fprintf(stderr, "lsrun: cannot read %s\n", options.files[i].c_str());
            return kUsageStatus;
        }
    }

    growMainStackForInstrumentedFrames();
    pelgc::GCHeap::initInstanceLock();
    (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    int status = kUncaughtStatus;
    const bool completed = lumio::lsrun::withLsrunCore(options.core, [&](lumio::lsrun::LsrunCore& core) {
        lumio::lsrun::LsrunWorkerGroup workers(core, options.core, blocks.back());
        const lumio::lsrun::RunOutcome outcome = lumio::lsrun::runBlocks(core, blocks, [] {});
        status = outcome == lumio::lsrun::RunOutcome::kCompleted ? 0 : kUncaughtStatus;
    });
    if (!completed) {
        std::fprintf(stderr, "lsrun: out of memory\n");
        return kUncaughtStatus;
    }
    return status;
}
