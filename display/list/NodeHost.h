#pragma once

#include "base/geom/SRECT.h"
#include "base/errors/PlayerErrorTable.h"

namespace pelgc {
class GC;
}

namespace lumio {

class SObject;
class SObjectAuxiliaryData;

// The events the tree raises on the script objects of nodes that join or leave a parent or a stage.
enum class TreeEvent { Added, AddedToStage, Removed, RemovedFromStage };

// What the display tree needs of its player: the heap, the shared default auxiliary record, the tree
// events, script errors and the shutdown request for a tree found inconsistent. The player implements
// it; tests use a small double.
class NodeHost {
public:
    virtual ~NodeHost() = default;

    [[nodiscard]] virtual pelgc::GC& gc() = 0;
    // The read-only record every new node points at until it writes an auxiliary field.
    [[nodiscard]] virtual SObjectAuxiliaryData& sharedAuxiliaryData() = 0;
    // Whether the node belongs to a stage (its subtree then gets the stage events).
    [[nodiscard]] virtual bool isOnStage(const SObject& node) = 0;
    // Dispatches one tree event on the node's script object.
    virtual void dispatchTreeEvent(SObject& node, TreeEvent event) = 0;
    // True once the player is aborting: event dispatch stops.
    [[nodiscard]] virtual bool isAborting() = 0;
    [[noreturn]] virtual void throwError(PlayerError error) = 0;
    virtual void requestShutdown() = 0;
    // A device rectangle of the stage the tree is shown on must be repainted (what a removed node
    // drew there).
    virtual void invalidateDrawnBounds(const SRECT& deviceBounds) { (void)deviceBounds; }
    // A node of the tree got a cache target: the stage window looks for cached nodes from now on.
    virtual void noteCachedContent() {}
    // The frame (twips) of the stage the tree is shown on, which places the default perspective of
    // 3D nodes; 500 x 500 pixels when the host has no stage.
    [[nodiscard]] virtual SRECT stageFrame() const { return SRECT{0, 10000, 0, 10000}; }
    // Whether script still holds the script object of a node the timeline removes in a script movie,
    // so the node must stay alive (detached) instead of being torn down.
    [[nodiscard]] virtual bool scriptHoldsObject(const SObject& node) {
        (void)node;
        return false;
    }
    // Whether a node the timeline removes from its parent stays in the parent's list, parked at the
    // complement of its depth, until its unload has run; the host lets it go after that.
    [[nodiscard]] virtual bool parksForUnload(SObject& node) {
        (void)node;
        return false;
    }
};

}  // namespace lumio
