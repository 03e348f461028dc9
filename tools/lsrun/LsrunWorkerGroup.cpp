#include "tools/lsrun/LsrunWorkerGroup.h"

#include "vm/workers/WorkerContext.h"

namespace lumio::lsrun {

namespace {

// A worker whose code lsrun runs itself on the main thread.
class LsrunWorker final : public vexcore::WorkerContext {
public:
    using WorkerContext::WorkerContext;
    void runWorker() override {}
};

}  // namespace

LsrunWorkerGroup::LsrunWorkerGroup(vexcore::VmCore& core) : group_(new vexcore::Aggregate(*this)) {
    primordial_ = group_->newWorker(nullptr);
    group_->bindCore(*primordial_, &core);
    group_->setState(*primordial_, vexcore::WorkerState::kRunning);
}

LsrunWorkerGroup::~LsrunWorkerGroup() {
    group_->coreShutDown(*primordial_);
    primordial_.reset();
    group_->waitForAll();
}

vexcore::WorkerContext* LsrunWorkerGroup::createWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group) {
    return new LsrunWorker(id, parentId, group);
}

}  // namespace lumio::lsrun
