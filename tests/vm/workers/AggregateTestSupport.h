#pragma once

#include <functional>
#include <vector>

#include "tests/platform/gc/CollectorFixture.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/Aggregate.h"

namespace vexcore::testing {

// A worker whose body is the test's function; it leaves through coreShutDown like the player's worker.
class ScriptedWorker final : public WorkerContext {
public:
    ScriptedWorker(int32_t id, int32_t parentId, Aggregate& group, std::function<void(ScriptedWorker&)> body)
        : WorkerContext(id, parentId, group), body_(std::move(body)) {}

    void runWorker() override {
        if (body_) body_(*this);
        group().coreShutDown(*this);
    }
    void onStateChanged(WorkerState state) override {
        states.push_back(state);
        if (stateHook) stateHook(state);
    }

    // Written under the group's lock.
    std::vector<WorkerState> states;
    // Runs under the group's lock after every change.
    std::function<void(WorkerState)> stateHook;

private:
    std::function<void(ScriptedWorker&)> body_;
};

class ScriptedWorkerFactory final : public WorkerContextFactory {
public:
    WorkerContext* createWorkerContext(int32_t id, int32_t parentId, Aggregate& group) override {
        return new ScriptedWorker(id, parentId, group, body);
    }
    std::function<void(ScriptedWorker&)> body;
};

// A collector fixture with a worker group over a scripted factory (groups and contexts live in the
// fixed allocator's memory, which the page heap serves); tear-down stops the group first.
class AggregateFixture : public pelgc::testing::CollectorFixture {
protected:
    void SetUp() override {
        CollectorFixture::SetUp();
        group_.assign(new Aggregate(factory_));
    }
    void TearDown() override {
        stopGroup();
        CollectorFixture::TearDown();
    }

    // Asks every worker of the group to end, waits for all of them and drops the group (once).
    void stopGroup() {
        if (!group_) return;
        group_->requestShutdown();
        group_->waitForAll();
        group_.reset();
    }

    ScriptedWorkerFactory factory_;
    FixedHeapRef<Aggregate> group_;
};

}  // namespace vexcore::testing
