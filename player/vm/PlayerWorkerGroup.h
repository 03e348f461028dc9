#pragma once

#include <cstdint>

#include "player/vm/EngineBlocks.h"
#include "vm/bytearray/FixedHeapRef.h"
#include "vm/workers/Aggregate.h"

namespace lumio {

class PlayerVmCore;
class PlayerVmOwner;

// The worker group of a player's VM: the core of a player that is its own master makes one, with the
// core's own worker as the group's primordial worker, running from the start. Background workers that
// its scripts create each run on a thread of their own: a player of their own (whose master is the
// creating core's player), a VM core in worker mode that joins this group, and the worker's code bytes
// played as that player's root movie; then the worker's run loop, whose steps play that movie (its
// messages, timers and frames), until it is stopped.
//
// When the core goes, the group goes first: it stops every background worker and waits for them.
class PlayerWorkerGroup final : public vexcore::WorkerContextFactory {
public:
    // blocks and interpretMovieBlocks are what the workers' cores load and run, like the creating core.
    PlayerWorkerGroup(PlayerVmCore& core, PlayerVmOwner& owner, const EngineBlocks& blocks, bool interpretMovieBlocks);
    // Unbinds the core, stops the background workers and waits until they have ended.
    ~PlayerWorkerGroup();
    PlayerWorkerGroup(const PlayerWorkerGroup&) = delete;
    PlayerWorkerGroup& operator=(const PlayerWorkerGroup&) = delete;

    [[nodiscard]] vexcore::Aggregate& group() { return *group_; }
    [[nodiscard]] vexcore::WorkerContext& primordial() { return *primordial_; }

    vexcore::WorkerContext* createWorkerContext(int32_t id, int32_t parentId, vexcore::Aggregate& group) override;

private:
    PlayerVmCore& core_;
    PlayerVmOwner& owner_;
    const EngineBlocks blocks_;
    const bool interpretMovieBlocks_;
    vexcore::FixedHeapRef<vexcore::Aggregate> group_;
    vexcore::FixedHeapRef<vexcore::WorkerContext> primordial_;
};

}  // namespace lumio
