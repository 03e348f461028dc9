#pragma once

#include <vector>

namespace lumio {

class SObject;
class TimelineRegistry;

// Legacy clips that the timeline removes while their unload is still to run: each stays in its
// parent's list, parked at the complement of its depth and marked ParkedForUnload, so that its unload
// actions and handler, and its children's, find the clip as it was; once nothing of the subtree's
// timelines is queued any more (their unloads ran or were dropped), it leaves the tree.
class UnloadParking {
public:
    explicit UnloadParking(const TimelineRegistry& registry) : registry_(registry) {}

    // For a node the timeline removes: a legacy clip's subtree ends its clips' timelines, children
    // first, each queueing its unload; answers whether the node stays parked (work of a timeline of the
    // subtree is queued).
    [[nodiscard]] bool parks(SObject& node);
    // The parked nodes under root whose queued work is over leave the tree; run after the frame's
    // queued actions.
    void releaseUnloaded(SObject& root);

private:
    // Whether work of the node's timeline or of a timeline in its subtree is queued.
    [[nodiscard]] bool hasQueuedWork(const SObject& node) const;
    // The parked nodes under node whose queued work is over, in tree order (a parked node's subtree
    // goes with it).
    void collectUnloaded(SObject& node, std::vector<SObject*>& found);

    const TimelineRegistry& registry_;
    // Whether any node may be parked: the tree is searched only then.
    bool anyParked_ = false;
};

}  // namespace lumio
