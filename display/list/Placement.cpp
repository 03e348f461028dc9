#include "display/list/Placement.h"

#include "display/list/ChildIndex.h"
#include "display/list/ChildList.h"
#include "display/list/NodeHost.h"
#include "display/list/NodeTimeline.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

// A character swap on a move keeps the node's kind family: equal kinds, or neither of the kinds whose
// nodes carry state of their own.
bool kindsSwappable(int32_t from, int32_t to) {
    auto stateful = [](int32_t kind) {
        return kind == SObject::kTextLineKind || kind == SObject::kEditTextKind || kind == SObject::kButtonKind ||
               kind == SObject::kSpriteKind;
    };
    return from == to || (!stateful(from) && !stateful(to));
}

void applyCharacterFlags(SObject& node, const PlacedCharacter& character) {
    node.setCharacter(character.record, character.kind);
    if (character.perInstance) {
        node.set(SObjectFlag::OwnsCharacter);
    } else {
        node.clear(SObjectFlag::OwnsCharacter);
    }
}

}  // namespace

SObject* Placement::placeObject(SObject* parent, const PlacementRecord& record, NodeHost& host) {
    if (parent != nullptr) {
        // Timeline children stay in ascending depth order; a list found out of order is refused.
        int32_t previousDepth = parent->firstChild() != nullptr ? parent->firstChild()->depth : 0;
        SObject* at = parent->firstChild();
        for (; at != nullptr && at->depth < record.depth; at = at->nextSibling()) {
            if (at->depth >= 1 && at->depth < previousDepth) return nullptr;
            previousDepth = at->depth;
        }
        at = ChildList::pastParkedAt(at, record.depth);
        if (at != nullptr && at->depth == record.depth &&
            at->lmvVersion() >= kFirstVersionRefusingOccupiedDepth) {
            return nullptr;
        }
    }
    SObject* node = SObject::create(host);
    node->depth = record.depth;
    applyCharacterFlags(*node, record.character);
    node->matrix = record.matrix;
    if (record.has(PlaceFlag::CopiedPlacement)) node->set(SObjectFlag::PlacementFlag400);
    if (record.scriptControlled) node->set(SObjectFlag::ScriptControlled);
    if (record.rootBoundary) node->set(SObjectFlag::RootBoundary);
    node->set(SObjectFlag::Visible);
    if (record.character.kind == SObject::kLoadedMovieRootKind) node->set(SObjectFlag::MovieRoot);
    // The setters leave a plain node on the shared auxiliary record.
    node->setRatio(record.ratio);
    node->setClipDepth(record.has(PlaceFlag::HasClipDepth) ? record.clipDepth : 0);
    node->setBlendMode(record.blendMode);
    node->setColorTransform(record.colorTransform);
    if (record.has(PlaceFlag::HasVisible) && record.visible == 0) node->clear(SObjectFlag::Visible);
    if (record.has(PlaceFlag::HasVisible)) node->set(SObjectFlag::VisibilityFromTag);
    node->name = record.name;
    node->placementMetadata = record.metadata;
    node->placementMetadataLength = record.metadataLength;
    if (parent != nullptr) {
        // Before the first child whose depth is not below the new one (in front of an occupant that an
        // old movie lets stay).
        ChildList::insertByDepth(*parent, *node);
        node->setTimeline(parent->timeline());
    } else {
        node->set(SObjectFlag::Detached);
    }
    node->invalidate(bits(SObjectFlag::Dirty));
    return node;
}

SObject* Placement::movePlacedObject(SObject& parent, const PlacementRecord& record) {
    SObject* node = ChildList::atDepth(parent, record.depth);
    if (node == nullptr || node->has(SObjectFlag::ScriptControlled)) return nullptr;
    node->invalidate(bits(SObjectFlag::Dirty));
    if (record.has(PlaceFlag::HasCharacter) && kindsSwappable(node->kind(), record.character.kind)) {
        applyCharacterFlags(*node, record.character);
    }
    if (record.has(PlaceFlag::HasMatrix)) node->matrix = record.matrix;
    if (record.has(PlaceFlag::HasColorTransform)) node->setColorTransform(record.colorTransform);
    if (record.has(PlaceFlag::HasRatio)) node->setRatio(record.ratio);
    if (record.has(PlaceFlag::HasBlendMode)) node->setBlendMode(record.blendMode);
    if (record.has(PlaceFlag::HasVisible)) {
        if (record.visible != 0) {
            node->set(SObjectFlag::Visible);
        } else {
            node->clear(SObjectFlag::Visible);
        }
    }
    return node;
}

SObject* Placement::removeObjectAtDepth(SObject& parent, int32_t depth, const NodeTimeline* timeline) {
    SObject* node = nullptr;
    if (timeline != nullptr) {
        for (SObject* c = parent.firstChild(); c != nullptr && node == nullptr; c = c->nextSibling()) {
            if (c->timeline() == timeline) node = c;
        }
    } else {
        node = ChildList::atDepth(parent, depth);
    }
    if (node == nullptr || node->depth != depth || node->has(SObjectFlag::Removing)) return nullptr;
    node->set(SObjectFlag::Removing);
    if (removePlacedObject(*node)) return node;
    node->clear(SObjectFlag::Removing);
    return nullptr;
}

bool Placement::removePlacedObject(SObject& node) {
    // A parked clip waits for its unload; its host lets it go after that, never a second removal.
    if (node.has(SObjectFlag::ParkedForUnload)) return false;
    SObject* parent = node.parent();
    // A clip whose unload is still to run stays in its parent's list with its subtree, out of reach of
    // the timeline's lookups at its depth.
    if (parent != nullptr && node.host().parksForUnload(node)) {
        ChildList::parkForUnload(*parent, node);
        return false;
    }
    node.propagateChange();
    if (parent != nullptr && ChildList::unlink(node)) ChildIndex::markStale(*parent);
    node.invalidateDrawnArea();
    node.nextSibling_ = nullptr;
    // A node whose script object script still holds stays alive, detached, for script.
    if (node.has(SObjectFlag::ScriptMovie) && node.scriptObject() != nullptr && node.host().scriptHoldsObject(node)) {
        node.parent_ = nullptr;
        node.set(SObjectFlag::Detached);
        return false;
    }
    removeAllChildren(node);
    node.teardown();
    return true;
}

void Placement::removeAllChildren(SObject& node) {
    while (SObject* child = node.firstChild()) {
        node.firstChild_ = child->nextSibling();
        removeAllChildren(*child);
        child->teardown();
    }
    ChildIndex::markStale(node);
}

}  // namespace lumio
