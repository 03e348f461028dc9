// The native members of lumio.display::VEX1Movie. This runtime runs no code of the first script
// generation, so the interoperation calls are inert; what remains is the object's life beside its node.
#include <memory>

#include "api_glue.h"
#include "display/list/Placement.h"
#include "display/list/SObject.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCPageHeader.h"
#include "player/core/ApiClassTable.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/VEX1MovieObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorId.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// The list a new object links into while createForNode allocates it.
VEX1MovieList* vex1ListBeingFilled = nullptr;

// Reads the list from vex1ListBeingFilled because the allocator's one parameter is the class.
// createForNode sets that pointer first; run without it, this would dereference null.
ScriptObject* allocateVEX1MovieForNode(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        VEX1MovieObject(instances, classObject->prototypePtr(), *vex1ListBeingFilled);
}

}  // namespace

VEX1MovieObject::VEX1MovieObject(DispatchTable* vtable, ScriptObject* delegate, VEX1MovieList& list)
    : DisplayObjectObject(vtable, delegate), list_(&list) {
    list.link(*this);
}

// An object the reaper frees still has its node; one the sweep finds dead had it detached before.
VEX1MovieObject::~VEX1MovieObject() {
    // Once the list has gone, list_ points at freed memory, so neither the node nor the links may
    // be touched.
    if (playerGone_) return;
    if (!nodeDetached_) detachNode();
    if (listed_) list_->unlink(*this);
}

ScriptObject* VEX1MovieObject::createInstance(ClassClosure* classObject) {
    const Traits* traits = classObject->instanceTraits();
    static_cast<Toplevel&>(classObject->toplevel())
        .throwArgumentError(ErrorId::ClassCannotBeInstantiated, traits != nullptr ? traits->name() : nullptr);
}

VEX1MovieObject* VEX1MovieObject::createForNode(lumio::PlayerVmCore& core, lumio::SObject& node) {
    ClassClosure* classObject = core.apiClasses().get(lumio::ApiClass::VEX1Movie);
    // The pending node and the list are cleared however the construction ends.
    struct PendingNode {
        lumio::PlayerVmCore& core;
        lumio::SObject* before;
        VEX1MovieList* listBefore;
        // Both exchanges keep the earlier values, so a construction nested inside another gives
        // the outer one its own node and list back instead of null.
        PendingNode(lumio::PlayerVmCore& owner, lumio::SObject& node)
            : core(owner), before(owner.exchangeConstructingNode(&node)), listBefore(vex1ListBeingFilled) {
            vex1ListBeingFilled = &owner.vex1Movies();
        }
        ~PendingNode() {
            (void)core.exchangeConstructingNode(before);
            vex1ListBeingFilled = listBefore;
        }
        PendingNode(const PendingNode&) = delete;
        PendingNode& operator=(const PendingNode&) = delete;
    } const pending(core, node);
    // The receiver is the class itself, with an argument count of 0.
    Atom receiver[] = {classObject->toAtom()};
    return static_cast<VEX1MovieObject*>(
        atomObject(classObject->constructNative(&allocateVEX1MovieForNode, 0, receiver)));
}

// Reached from presweep for unmarked objects and from the destructor for the rest; nodeDetached_
// makes the second call a no-op.
void VEX1MovieObject::detachNode() {
    lumio::SObject* node = this->node();
    if (node == nullptr || nodeDetached_) return;
    // Set before the removal, so a call that comes back here while the node is being removed
    // returns at once.
    nodeDetached_ = true;
    if (node->timeline() != nullptr && !node->has(lumio::SObjectFlag::Removing)) {
        node->set(lumio::SObjectFlag::Removing);
        // A removal that did not happen gives the flag back; left set, it would make the node look
        // as if it were already on its way out.
        if (!lumio::Placement::removePlacedObject(*node)) node->clear(lumio::SObjectFlag::Removing);
    }
    // The node may be bound to another object by now, and that binding must stay.
    if (node->scriptObject() == this) node->setScriptObject(nullptr);
}

// Marks the objects without unlinking them: their destructors return early on playerGone_, so the
// stale links are never followed.
VEX1MovieList::~VEX1MovieList() {
    for (VEX1MovieObject* object = head_; object != nullptr; object = object->next_) object->playerGone_ = true;
}

// Pushes at the head: linking A and then B gives head_ = B, B.next_ = A and A.previous_ = B.
void VEX1MovieList::link(VEX1MovieObject& object) {
    object.next_ = head_;
    object.previous_ = nullptr;
    if (head_ != nullptr) head_->previous_ = &object;
    head_ = &object;
    object.listed_ = true;
}

void VEX1MovieList::unlink(VEX1MovieObject& object) {
    if (!object.listed_) return;
    if (object.previous_ != nullptr) {
        object.previous_->next_ = object.next_;
    } else {
        // No previous object means this one is the head, so the list now starts at its successor.
        head_ = object.next_;
    }
    if (object.next_ != nullptr) object.next_->previous_ = object.previous_;
    object.previous_ = object.next_ = nullptr;
    object.listed_ = false;
}

// Runs after marking, when an unmarked object is known to be dead but its memory is still intact.
// Detaching leaves the object in the list, so next_ stays good for the walk; its destructor
// unlinks it later.
void VEX1MovieList::presweep() {
    for (VEX1MovieObject* object = head_; object != nullptr; object = object->next_) {
        if ((pelgc::GC::objectBits(object) & pelgc::ObjectBits::kMarked) == 0) object->detachNode();
    }
}

}  // namespace vexcore

namespace lumio {

// Made on first use and kept by the player, so a player that never shows such a movie registers no
// observer.
vexcore::VEX1MovieList& PlayerVmCore::vex1Movies() {
    if (vex1Movies_ == nullptr) vex1Movies_ = std::make_unique<vexcore::VEX1MovieList>(gc());
    return *vex1Movies_;
}

}  // namespace lumio

namespace vexcore {

bool VEX1Movie_get__interopAvailable(MethodEnv* /*env*/, VEX1MovieObject* /*self*/) { return false; }

void VEX1Movie__callLS2(MethodEnv* /*env*/, VEX1MovieObject* /*self*/, String* /*functionName*/, Atom /*bytes*/) {}

void VEX1Movie__setCallLS3(MethodEnv* /*env*/, VEX1MovieObject* /*self*/, Atom /*callback*/) {}

}  // namespace vexcore
