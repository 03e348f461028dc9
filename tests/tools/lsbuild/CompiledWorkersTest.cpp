#include <mutex>
#include <vector>

#include "tests/tools/lsbuild/CompiledProgramSupport.h"
#include "vm/core/CompiledBlockRecord.h"
#include "vm/core/MethodInfo.h"
#include "vm/core/PoolObject.h"
#include "vm/workers/WorkerContext.h"

namespace lumio::lsbuild::testing {
namespace {

// How the program block was loaded into one core.
struct Load {
    bool inWorker = false;
    // Methods the block has compiled code for, and how many of them are bound to it.
    int compiledMethods = 0;
    int boundMethods = 0;
};

class CompiledWorkersTest : public CompiledProgramTest {
protected:
    // Runs the workers program with its compiled block offered to source (or not) and notes each load.
    std::vector<Load> runWorkers(bool offerCompiledBlock) {
        const vexcore::aot::CompiledBlock& block = vexcore::aot::compiledBlock_lsbuild_workers();
        std::mutex lock;
        std::vector<Load> loads;
        const vexcore::CompiledBlockRecord* record = block.record;
        std::vector<const vexcore::aot::CompiledBlock*> offered;
        if (offerCompiledBlock) offered.push_back(&block);
        const NotingBlockSource source(offered, [&](lsrun::LsrunCore& core, vexcore::PoolObject* pool) {
            Load load;
            const vexcore::WorkerContext* worker = core.workerContext();
            load.inWorker = worker != nullptr && !worker->isPrimordial();
            for (uint32_t i = 0; i < pool->methodCount() && i < record->methodCount; ++i) {
                if (record->methodTable[i] == 0) continue;
                ++load.compiledMethods;
                const vexcore::MethodInfo* method = pool->getMethod(i);
                if (method->isCompiled() && method->nativeEntry().handler == record->methodTable[i]) ++load.boundMethods;
            }
            const std::lock_guard<std::mutex> guard(lock);
            loads.push_back(load);
        });
        const ProgramRun run = runProgram(source, {&block});
        EXPECT_EQ(run.outcome, lsrun::RunOutcome::kCompleted) << run.output;
        EXPECT_EQ(run.output, "worker says square 49\n");
        return loads;
    }
};

// A worker that runs the program's own code loads it from the program's compiled-block record: its
// core binds the same compiled code as the main core, none of it runs on the interpreter.
TEST_F(CompiledWorkersTest, AWorkerOfACompiledProgramRunsItsCodeCompiled) {
    const std::vector<Load> loads = runWorkers(true);
    ASSERT_EQ(loads.size(), 2u);
    for (const Load& load : loads) {
        EXPECT_GT(load.compiledMethods, 0);
        EXPECT_EQ(load.boundMethods, load.compiledMethods) << (load.inWorker ? "worker" : "main program");
    }
    EXPECT_NE(loads[0].inWorker, loads[1].inWorker) << "one load in the main core, one in the worker's";
}

// The check sees the difference: the same program without its compiled block runs on the interpreter.
TEST_F(CompiledWorkersTest, WithoutTheCompiledBlockTheSameProgramIsInterpreted) {
    const std::vector<Load> loads = runWorkers(false);
    ASSERT_EQ(loads.size(), 2u);
    for (const Load& load : loads) EXPECT_EQ(load.boundMethods, 0);
}

}  // namespace
}  // namespace lumio::lsbuild::testing
