#pragma once

#include <cstdint>

#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/Aggregate.h"

namespace vexcore {
class VmCore;
}

namespace lumio::lsrun {

// lsrun's script runs as the primordial worker of a group of its own, so that the worker primitives
// (Mutex, Condition) work on its thread. The group starts no other workers.
class LsrunWorkerGroup final : public vexcore::WorkerContextFactory {
public:
    // The group and its primordial worker, bound to the core and running.
    explicit LsrunWorkerGroup(vexcore::VmCore& core);
    // Unbinds the core, then ends the group.
    ~LsrunWorkerGroup();
    LsrunWorkerGroup(const LsrunWorkerGroup&) = delete;
    LsrunWorkerGroup& operator=(const LsrunWorkerGroup&) = delete;

    vexcore::WorkerContext* createWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group) override;

private:
    vexcore::FixedHeapRef<vexcore::Aggregate> group_;
    vexcore::FixedHeapRef<vexcore::WorkerContext> primordial_;
};

}  // namespace lumio::lsrun
