#include "display/list/ChildList.h"

#include "display/list/ChildIndex.h"
#include "display/list/NodeHost.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

// Clears a flag on every exit of the scope, also when a script error unwinds.
class FlagScope {
public:
    FlagScope(SObject& node, SObjectFlag flag) : node_(node), flag_(flag) { node_.set(flag_); }
    ~FlagScope() { node_.clear(flag_); }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    SObject& node_;
    SObjectFlag flag_;
};

// The slot that links to node: the parent's head or the previous sibling's next field.
pelgc::GCMember<SObject>* findSlot(SObject& node, pelgc::GCMember<SObject>& head) {
    pelgc::GCMember<SObject>* slot = &head;
    while (slot->get() != nullptr && slot->get() != &node) slot = &ChildIndex::nextSlot(*slot->get());
    return slot->get() == &node ? slot : nullptr;
}

}  // namespace

void ChildList::dispatchStageEvent(SObject& node, bool joining) {
    // Parents before children.
    if (node.scriptObject() != nullptr) {
        node.host().dispatchTreeEvent(node, joining ? TreeEvent::AddedToStage : TreeEvent::RemovedFromStage);
    }
    for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
        dispatchStageEvent(*child, joining);
    }
}

bool ChildList::unlink(SObject& node) {
    SObject* parent = node.parent();
    if (parent == nullptr) return false;
    pelgc::GCMember<SObject>* slot = findSlot(node, parent->firstChild_);
    if (slot == nullptr) return false;
    *slot = node.nextSibling_.get();
    return true;
}

void ChildList::addChildAt(SObject& child, SObject& parent, int64_t index, bool dispatchEvents) {
    NodeHost& host = child.host();
    SObject* oldParent = child.parent();
    // Moving within the same parent raises no events.
    if (oldParent == &parent) dispatchEvents = false;
    if (oldParent != nullptr && dispatchEvents && child.scriptObject() != nullptr) {
        host.dispatchTreeEvent(child, TreeEvent::Removed);
        if (host.isAborting()) return;
        if (host.isOnStage(child)) dispatchStageEvent(child, false);
    }
    for (const SObject* node = &parent; node != nullptr; node = node->parent()) {
        if (node == &child) host.throwError(PlayerError::ObjectCannotAddedChildOne);
    }
    // Take the child out of its old list, unless the removal handlers have done it meanwhile.
    if (child.parent() == nullptr && oldParent != nullptr) {
        dispatchEvents = true;
    } else if (child.parent() != nullptr) {
        SObject& from = *child.parent();
        if (!unlink(child)) {
            // The tree is inconsistent: nothing is linked.
            host.requestShutdown();
            return;
        }
        ChildIndex::childRemoved(from);
        child.invalidateDrawnArea();
    }
    // Find the insertion slot: through the index cache when it covers the position, else by walking.
    pelgc::GCMember<SObject>* slot = &parent.firstChild_;
    if (SObject* before = ChildIndex::cachedAt(parent, index - 1); index > 0 && before != nullptr) {
        slot = &before->nextSibling_;
    } else {
        for (int64_t i = 0; i < index && slot->get() != nullptr; ++i) slot = &slot->get()->nextSibling_;
    }
    const bool last = slot->get() == nullptr;
    child.nextSibling_ = slot->get();
    child.parent_ = &parent;
    child.clear(SObjectFlag::Detached);
    child.depth = kScriptDepth;
    *slot = &child;

    child.invalidate(bits(SObjectFlag::Dirty));
    child.setBits(bits(SObjectFlag::ScriptControlled) | bits(SObjectFlag::RepaintCacheArea));
    ChildIndex::childAdded(parent, child, last);
    parent.propagateChange();
    parent.set(SObjectFlag::ChildChanged);

    if (dispatchEvents && child.scriptObject() != nullptr) {
        host.dispatchTreeEvent(child, TreeEvent::Added);
        if (host.isOnStage(child)) dispatchStageEvent(child, true);
    }
}

void ChildList::removeChild(SObject& child, bool dispatchEvents) {
    if (child.parent() == nullptr) return;
    NodeHost& host = child.host();
    if (child.has(SObjectFlag::RemovingByScript)) host.throwError(PlayerError::EventDispatchRecursion);
    FlagScope removing(child, SObjectFlag::RemovingByScript);

    if (dispatchEvents && child.scriptObject() != nullptr) {
        host.dispatchTreeEvent(child, TreeEvent::Removed);
        if (host.isOnStage(child)) dispatchStageEvent(child, false);
    }
    // The handlers may have removed or moved the child meanwhile.
    SObject* parent = child.parent();
    if (parent == nullptr || findSlot(child, parent->firstChild_) == nullptr) return;
    child.invalidate(bits(SObjectFlag::Dirty));
    child.set(SObjectFlag::ScriptControlled);
    child.depth = kScriptDepth;
    unlink(child);
    ChildIndex::childRemoved(*parent);
    child.invalidateDrawnArea();
    child.parent_ = nullptr;
    child.set(SObjectFlag::Detached);
    child.nextSibling_ = nullptr;
}

SObject* ChildList::firstAtOrAbove(const SObject& parent, int32_t depth) {
    SObject* child = parent.firstChild();
    while (child != nullptr && child->depth < depth) child = child->nextSibling();
    return child;
}

SObject* ChildList::atDepth(const SObject& parent, int32_t depth) {
    SObject* child = pastParkedAt(firstAtOrAbove(parent, depth), depth);
    return child != nullptr && child->depth == depth ? child : nullptr;
}

SObject* ChildList::pastParkedAt(SObject* child, int32_t depth) {
    // A parked node (at the complement of its old depth) is no occupant of its depth.
    while (child != nullptr && child->depth == depth && child->has(SObjectFlag::ParkedForUnload))
        child = child->nextSibling();
    return child;
}

void ChildList::insertByDepth(SObject& parent, SObject& node) {
    pelgc::GCMember<SObject>* slot = &parent.firstChild_;
    while (slot->get() != nullptr && slot->get()->depth < node.depth) slot = &slot->get()->nextSibling_;
    node.nextSibling_ = slot->get();
    *slot = &node;
    node.parent_ = &parent;
    node.clear(SObjectFlag::Detached);
    ChildIndex::markStale(parent);
}

void ChildList::swapDepths(SObject* parentA, int32_t depthA, SObject* parentB, int32_t depthB) {
    if (parentA == nullptr || parentB == nullptr || depthA == depthB) return;
    SObject* x = atDepth(*parentA, depthA);
    SObject* y = atDepth(*parentB, depthB);
    const uint32_t touched = bits(SObjectFlag::ScriptControlled) | bits(SObjectFlag::RepaintCacheArea);
    if (x != nullptr && y != nullptr) {
        // Both occupied: exchange depths and list positions.
        for (SObject* node : {x, y}) {
            node->invalidate(bits(SObjectFlag::Dirty));
            node->setBits(touched);
        }
        unlink(*x);
        unlink(*y);
        x->depth = depthB;
        y->depth = depthA;
        x->parent_ = parentB;
        y->parent_ = parentA;
        insertByDepth(*parentA, *y);
        insertByDepth(*parentB, *x);
    } else if (x != nullptr) {
        // Only the first depth is occupied: move its node.
        x->invalidate(bits(SObjectFlag::Dirty));
        x->depth = depthB;
        x->setBits(touched);
        unlink(*x);
        insertByDepth(*parentB, *x);
    }
    ChildIndex::markStale(*parentA);
    ChildIndex::markStale(*parentB);
}

void ChildList::markParked(SObject& node) {
    node.depth = ~node.depth;
    node.set(SObjectFlag::ParkedForUnload);
}

void ChildList::parkForUnload(SObject& parent, SObject& node) {
    markParked(node);
    // Re-sort the node by its new depth, keeping it in the list.
    unlink(node);
    insertByDepth(parent, node);
}

}  // namespace lumio
