#pragma once

#include <cstdint>

namespace lumio {

class SObject;

// The primitive changes of a node's child list: script insertion and removal by index, depth swaps,
// parking a node for its unload, and the timeline's ordered lookup and insertion by depth.
class ChildList {
public:
    // Script insertion: moves child under parent at index (0 is the head; an index past the end
    // appends). Throws ArgumentError 2150 and leaves the tree unchanged when parent lies inside child.
    static void addChildAt(SObject& child, SObject& parent, int64_t index, bool dispatchEvents);
    // Script removal from the child's parent; a nested removal of the same node throws Error 2094.
    static void removeChild(SObject& child, bool dispatchEvents);
    // Exchanges the nodes at two depths (or moves the node at depthA to an empty depthB).
    static void swapDepths(SObject* parentA, int32_t depthA, SObject* parentB, int32_t depthB);
    // Keeps a node in its parent's list at the complement of its depth, marked ParkedForUnload, until
    // its unload has run.
    static void parkForUnload(SObject& parent, SObject& node);
    // The mark alone, for a caller that places the node in the list itself.
    static void markParked(SObject& node);

    // The timeline's lookup: the first child whose depth is not below depth, or null.
    [[nodiscard]] static SObject* firstAtOrAbove(const SObject& parent, int32_t depth);
    // The child at exactly depth, leaving out nodes parked for their unload, or null.
    [[nodiscard]] static SObject* atDepth(const SObject& parent, int32_t depth);
    // From child on, the first node that is not one parked at depth, or null.
    [[nodiscard]] static SObject* pastParkedAt(SObject* child, int32_t depth);
    // Links node into parent's list before the first child whose depth is not below node's depth.
    static void insertByDepth(SObject& parent, SObject& node);
    // Unlinks node from its parent's list; false when the list does not hold it.
    static bool unlink(SObject& node);

private:
    // "addedToStage" or "removedFromStage" on the script objects of node's subtree.
    static void dispatchStageEvent(SObject& node, bool joining);
};

}  // namespace lumio
