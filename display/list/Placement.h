#pragma once

#include <cstdint>

namespace lumio {

class NodeHost;
class NodeTimeline;
class SObject;
struct PlacementRecord;

// Placement by timelines: a new node at a depth, a change of the node at a depth, and removal.
class Placement {
public:
    // Movies from this version on refuse a placement at an occupied depth; older ones stack the new
    // node in front of the occupant.
    static constexpr int32_t kFirstVersionRefusingOccupiedDepth = 6;

    // Places a new node under parent (null: a node outside the tree); null when refused.
    static SObject* placeObject(SObject* parent, const PlacementRecord& record, NodeHost& host);
    // Changes the node at the record's depth; null when there is none or script controls it.
    static SObject* movePlacedObject(SObject& parent, const PlacementRecord& record);
    // Removes the node at depth (or the one driven by timeline, when given); answers it, or null.
    static SObject* removeObjectAtDepth(SObject& parent, int32_t depth, const NodeTimeline* timeline = nullptr);
    // Unlinks a placed node and tears its subtree down, unless its host parks it for its unload or
    // script still holds it; true when it was torn down.
    static bool removePlacedObject(SObject& node);
    // Tears down every child of node, deepest first.
    static void removeAllChildren(SObject& node);
};

}  // namespace lumio
