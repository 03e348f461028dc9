#pragma once

#include <cstddef>

#include "platform/gc/GCObserver.h"
#include "api/display/DisplayObjectObject.h"

namespace lumio {
class PlayerVmCore;
class SObject;
}  // namespace lumio

namespace vexcore {

class VEX1MovieList;

// The native object behind lumio.display::VEX1Movie, the stand-in for the root clip of a movie of the
// first script generation shown inside newer content. The player makes it around a node it created;
// scripts cannot. The node holds the object weakly, so the object lists itself with its player, which
// takes the node away from every listed object the collector found unreachable.
class VEX1MovieObject final : public DisplayObjectObject {
public:
    VEX1MovieObject(DispatchTable* vtable, ScriptObject* delegate, VEX1MovieList& list);
    // Detaches the node (unless done before) and unlinks the object from its player's list, unless the
    // player is gone.
    ~VEX1MovieObject() override;

    // The creation procedure of script construction: ArgumentError 2012, always.
    static ScriptObject* createInstance(ClassClosure* classObject);
    // Constructs the object for node (the node whose script object is being made meanwhile); a script
    // exception of the construction is thrown on, with the pending node cleared.
    static VEX1MovieObject* createForNode(lumio::PlayerVmCore& core, lumio::SObject& node);

    // Takes the node off its parent (when it has a timeline and is not already being removed) and
    // unbinds it from the object; once.
    void detachNode();

private:
    friend class VEX1MovieList;

    VEX1MovieList* list_;
    VEX1MovieObject* previous_ = nullptr;
    VEX1MovieObject* next_ = nullptr;
    bool playerGone_ = false;
    bool listed_ = true;
    bool nodeDetached_ = false;
};

// A player's live VEX1Movie objects, newest first. Before each sweep the node of every listed object
// the collector did not mark is detached; when the list goes with its player the objects learn it.
class VEX1MovieList final : public pelgc::GCObserver {
public:
    explicit VEX1MovieList(pelgc::GC* gc) : pelgc::GCObserver(gc) {}
    ~VEX1MovieList() override;

    void link(VEX1MovieObject& object);
    void unlink(VEX1MovieObject& object);
    void presweep() override;
    [[nodiscard]] VEX1MovieObject* head() const { return head_; }

private:
    VEX1MovieObject* head_ = nullptr;
};

}  // namespace vexcore
