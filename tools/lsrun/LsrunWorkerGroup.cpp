#include "tools/lsrun/LsrunWorkerGroup.h"

#include "tools/lsrun/LsrunCore.h"
#include "vm/workers/WorkerContext.h"
#include "vm/workers/WrapperTable.h"

namespace lumio::lsrun {

namespace {

// A worker of lsrun's group. The primordial one is run by lsrun's main thread; the others by runWorker
// on their own threads.
class LsrunWorker final : public vexcore::WorkerContext {
public:
    LsrunWorker(int32_t id, int32_t parentId, vexcore::Aggregate& group, const LsrunOptions& options)
        : WorkerContext(id, parentId, group), options_(options) {}

    void runWorker() override {
        using vexcore::WorkerState;
        const bool entered = withLsrunCore(options_, [this](LsrunCore& core) {
            group().bindCore(*this, &core);
            // The worker runs from the moment its own script may start.
            const RunOutcome outcome = runBlocks(
                core, {code()},
                [this] {
                    vexcore::Aggregate& workers = group();
                    if (workers.stateOf(*this) == WorkerState::kBooting) workers.setState(*this, WorkerState::kRunning);
                },
                options_.blocks);
            if (outcome == RunOutcome::kUncaughtError) group().setState(*this, WorkerState::kFailedWithError);
            // The run loop runs until the worker is stopped (at once when that happened already).
            if (outcome == RunOutcome::kCompleted && !isTerminateRequested()) (void)runLoop().run([] {});
            group().coreShutDown(*this);
            vexcore::WrapperTable::forgetCore(core);
        });
        if (!entered) group().setState(*this, WorkerState::kFailedWithError);
    }

private:
    const LsrunOptions& options_;
};

}  // namespace

LsrunWorkerGroup::LsrunWorkerGroup(vexcore::VmCore& core, const LsrunOptions& options,
                                   const std::vector<uint8_t>& program)
    : core_(core), options_(options), group_(new vexcore::Aggregate(*this)) {
    primordial_ = group_->newWorker(nullptr);
    primordial_->setCode(program.data(), program.size());
    group_->bindCore(*primordial_, &core);
    group_->setState(*primordial_, vexcore::WorkerState::kRunning);
}

LsrunWorkerGroup::~LsrunWorkerGroup() {
    group_->coreShutDown(*primordial_);
    primordial_.reset();
    group_->requestShutdown();
    group_->waitForAll();
    vexcore::WrapperTable::forgetCore(core_);
}

vexcore::WorkerContext* LsrunWorkerGroup::createWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group) {
    return new LsrunWorker(id, parentId, group, options_);
}

}  // namespace lumio::lsrun
