// lsrun: runs bytecode blocks on the interpreter.
//
//   lsrun [-Dverbose=WORDS] [-Dinterp] [-Dnosampler] FILE.abc...
//
// Makes a core with the builtin toplevel, loads lsrun's own block (trace) and the engine API block,
// then each block in order, running its script initialiser, as the primordial worker of a group.
// Workers that the program starts run on threads of their own and are stopped when it ends. An
// uncaught error prints its text and stack trace to standard error and ends the run with status 1.
// -Dnosampler runs without the sampler every core otherwise gets (the sampler API then answers nothing).

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunSession.h"
#include "tools/lsrun/LsrunWorkerGroup.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kUncaughtStatus = 1;

struct Options {
    lumio::lsrun::LsrunOptions core;
    std::vector<std::string> files;
};

[[nodiscard]] bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with("-Dverbose=")) {
            options.core.verboseWords = argument.substr(std::strlen("-Dverbose="));
        } else if (argument == "-Dinterp") {
            options.core.interpreterOnly = true;
        } else if (argument == "-Dnosampler") {
            options.core.sampler = false;
        } else if (argument.starts_with("-")) {
            std::fprintf(stderr, "lsrun: unknown switch %s\n", argv[i]);
            return false;
        } else {
            options.files.emplace_back(argument);
        }
    }
    if (options.files.empty()) {
        std::fprintf(stderr, "usage: lsrun [-Dverbose=WORDS] [-Dinterp] [-Dnosampler] FILE.abc...\n");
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
