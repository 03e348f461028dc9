#pragma once

// Runs programs compiled ahead of time into this test, in-process, on the host of compiled programs:
// the core, natives and worker group that lsbuild's executables use.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "tools/lsbuild/CompiledHost.h"
#include "tools/lsrun/LsrunCore.h"
#include "tools/lsrun/LsrunWorkerGroup.h"
#include "vm/core/BlockEnv.h"
#include "vm/core/ScriptEnv.h"
#include "vm/core/String.h"

namespace vexcore::aot {
const CompiledBlock& compiledBlock_lsbuild_debugged();
const CompiledBlock& compiledBlock_lsbuild_activations();
const CompiledBlock& compiledBlock_lsbuild_workers();
const CompiledBlock& compiledBlock_lsbuild_calls();
const CompiledBlock& compiledBlock_lsbuild_gauges();
const CompiledBlock& compiledBlock_lsbuild_revised_gauges();
const CompiledBlock& compiledBlock_lsbuild_library_calls();
}  // namespace vexcore::aot

namespace lumio::lsbuild::testing {

// The compiled host's blocks, with a look at each program block's pool once it is prepared, on the
// thread of the core that loads it (a worker's own thread for a worker).
class NotingBlockSource final : public CompiledBlockSource {
public:
    using Note = std::function<void(lsrun::LsrunCore& core, vexcore::PoolObject* pool)>;
    NotingBlockSource(const std::vector<const vexcore::aot::CompiledBlock*>& programBlocks, Note note)
        : CompiledBlockSource(programBlocks), note_(std::move(note)) {}

    [[nodiscard]] vexcore::ScriptEnv* prepareProgramBlock(lsrun::LsrunCore& core, vexcore::Toplevel* toplevel,
                                                          vexcore::CodeContext& context,
                                                          const std::vector<uint8_t>& bytes) const override {
        vexcore::ScriptEnv* entry = CompiledBlockSource::prepareProgramBlock(core, toplevel, context, bytes);
        note_(core, entry->blockEnv()->pool());
        return entry;
    }

private:
    Note note_;
};

[[nodiscard]] inline std::string utf8(const vexcore::String* text) {
    std::string out;
    for (int32_t i = 0; text != nullptr && i < text->length(); ++i) out.push_back(static_cast<char>(text->codeUnitAt(i)));
    return out;
}

struct ProgramRun {
    lsrun::RunOutcome outcome = lsrun::RunOutcome::kUncaughtError;
    // What the program and its workers wrote to standard output.
    std::string output;
};

// A heap for each test.
class CompiledProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        pelgc::GCHeap::initInstanceLock();
        ASSERT_NE(pelgc::GCHeap::init(pelgc::GCHeapSettings{}), nullptr);
    }
    void TearDown() override { (void)pelgc::GCHeap::destroy(); }

    // Runs the last of blocks as the program (the others before it) with its blocks from source.
    // around gets the core before anything is loaded and runs the program by calling run. sampler:
    // whether the core has a sampler attached (as lsrun's cores do), which observes every call.
    using Around = std::function<void(lsrun::LsrunCore& core, const std::function<void()>& run)>;
    static ProgramRun runProgram(const lsrun::BlockSource& source, const std::vector<const vexcore::aot::CompiledBlock*>& blocks,
                                 const Around& around = {}, bool sampler = true) {
        lsrun::LsrunOptions options;
        options.blocks = &source;
        options.sampler = sampler;
        const std::vector<std::vector<uint8_t>> program = blockBytes(blocks);
        ProgramRun result;
        ::testing::internal::CaptureStdout();
        const bool completed = lsrun::withLsrunCore(options, [&](lsrun::LsrunCore& core) {
            lsrun::LsrunWorkerGroup workers(core, options, program.back());
            const auto run = [&] { result.outcome = lsrun::runBlocks(core, program, [] {}, &source); };
            if (around) {
                around(core, run);
            } else {
                run();
            }
        });
        std::fflush(stdout);
        result.output = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(completed);
        return result;
    }
};

}  // namespace lumio::lsbuild::testing
