#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gc/GCRoot.h"

namespace lumio {

class SObject;

// A stage's frame rebuild: when a timeline seeks backwards it hands its root node's children here,
// replays its frames from the start into an empty child list, and then merges the old children back:
// an old object that the replayed frames place again the same way keeps its identity (and whatever
// script set on it), script-inserted and legacy-script children return, the others go.
class FrameRebuild {
public:
    static constexpr int32_t kPassCount = 2;
    // From this content version on, removing an old timeline child lets the next script-inserted child
    // go in front of the current new child again.
    static constexpr int32_t kLastVersionKeepingOrderAfterRemoval = 9;

    explicit FrameRebuild(pelgc::GC& gc) : root_(&gc, &saved_, sizeof(saved_)) {}

    // Saves node's children as the pass's previous children and empties its child list.
    void begin(SObject& node, int32_t pass);
    // Merges the previous children into the node's new child list.
    void end(int32_t pass);
    [[nodiscard]] bool rebuilding() const { return rebuilding_; }

private:
    // The saved lists are reachable only from here while the frames replay: a root keeps them alive.
    std::array<SObject*, kPassCount> saved_{};
    pelgc::GCRoot root_;
    std::array<std::vector<SObject*>, kPassCount> stacks_;
    bool rebuilding_ = false;
};

}  // namespace lumio
