#pragma once

#include <cstdint>
#include <vector>

#include "tools/lsrun/LsrunSession.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/Aggregate.h"

namespace vexcore {
class VmCore;
}

namespace lumio::lsrun {

// lsrun's script runs as the primordial worker of a group of its own. Workers it creates run on threads
// of their own, each with its own collector and lsrun core set up like the main one: they load their code
// bytes as a block, run its entry script and then their run loop until they are stopped. When the main
// program ends, the group stops every worker and waits for them.
class LsrunWorkerGroup final : public vexcore::WorkerContextFactory {
public:
    // The group and its primordial worker, bound to the core and running; its code bytes are the program
    // (the block its scripts may hand to a new worker).
    LsrunWorkerGroup(vexcore::VmCore& core, const LsrunOptions& options, const std::vector<uint8_t>& program);
    // Unbinds the core, stops the other workers and waits until they have ended.
    ~LsrunWorkerGroup();
    LsrunWorkerGroup(const LsrunWorkerGroup&) = delete;
    LsrunWorkerGroup& operator=(const LsrunWorkerGroup&) = delete;

    vexcore::WorkerContext* createWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group) override;

private:
    vexcore::VmCore& core_;
    LsrunOptions options_;
    vexcore::FixedHeapRef<vexcore::Aggregate> group_;
    vexcore::FixedHeapRef<vexcore::WorkerContext> primordial_;
};

}  // namespace lumio::lsrun
