#include "display/list/FrameRebuild.h"

#include <cstring>

#include "display/list/ChildIndex.h"
#include "display/list/ChildList.h"
#include "display/list/Placement.h"
#include "display/list/SObject.h"

namespace lumio {

namespace {

constexpr int32_t kFirstVersionKeepingStatefulObjects = 6;

bool sameTransform(const SObject& a, const SObject& b) {
    const ColorTransform& x = a.auxiliary().colorTransform;
    const ColorTransform& y = b.auxiliary().colorTransform;
    const bool sameColour = x.flags == y.flags && std::memcmp(&x, &y, sizeof(ColorTransform)) == 0;
    return sameColour && std::memcmp(&a.matrix, &b.matrix, sizeof(MATRIX)) == 0;
}

bool visibilityDiffers(const SObject& oldNode, const SObject& newNode) {
    return newNode.has(SObjectFlag::VisibilityFromTag) &&
           oldNode.has(SObjectFlag::Visible) != newNode.has(SObjectFlag::Visible);
}

// Whether the old object placed again at its depth survives in place of the new one.
bool survives(const SObject& oldNode, const SObject& newNode) {
    const SObjectAuxiliaryData& o = oldNode.auxiliary();
    const SObjectAuxiliaryData& n = newNode.auxiliary();
    const bool sameRatioAndCopyBit =
        o.ratio == n.ratio && oldNode.has(SObjectFlag::PlacementFlag400) == newNode.has(SObjectFlag::PlacementFlag400);
    if (!sameRatioAndCopyBit) return false;
    if (oldNode.character() == newNode.character() && oldNode.kind() == newNode.kind() && o.clipDepth == n.clipDepth) {
        const bool changed = visibilityDiffers(oldNode, newNode) || !sameTransform(oldNode, newNode);
        const int32_t kind = oldNode.kind();
        if (kind == SObject::kSpriteKind) return true;
        if ((kind == SObject::kButtonKind || kind == SObject::kEditTextKind || kind == SObject::kVideoKind) &&
            oldNode.lmvVersion() >= kFirstVersionKeepingStatefulObjects) {
            return true;
        }
        return !changed;
    }
    // Two clips at the same depth: the old one keeps its own character.
    return SObject::isClipKind(oldNode.kind()) && SObject::isClipKind(newNode.kind());
}

// The survivor takes the new placement's transform and visibility, unless script controls it.
void takeNewPlacement(SObject& survivor, const SObject& placed) {
    if (survivor.has(SObjectFlag::ScriptControlled)) return;
    if (visibilityDiffers(survivor, placed)) {
        if (placed.has(SObjectFlag::Visible)) {
            survivor.set(SObjectFlag::Visible);
        } else {
            survivor.clear(SObjectFlag::Visible);
        }
    }
    if (!sameTransform(survivor, placed)) {
        survivor.matrix = placed.matrix;
        survivor.setColorTransform(placed.auxiliary().colorTransform);
        survivor.invalidate(bits(SObjectFlag::Dirty));
    }
}

}  // namespace

void FrameRebuild::begin(SObject& node, int32_t pass) {
    stacks_[pass].push_back(&node);
    saved_[pass] = node.firstChild();
    node.firstChild_ = nullptr;
    ChildIndex::markStale(node);
}

void FrameRebuild::end(int32_t pass) {
    if (stacks_[pass].empty()) return;
    SObject& parent = *stacks_[pass].back();
    rebuilding_ = true;
    const int32_t version = parent.lmvVersion();
    // slot is the position P in the new list; *slot is the current new child C.
    pelgc::GCMember<SObject>* slot = &parent.firstChild_;
    bool first = true;
    auto insertAtSlot = [&](SObject& node) {
        node.nextSibling_ = slot->get();
        *slot = &node;
        node.parent_ = &parent;
        node.clear(SObjectFlag::Detached);
        ChildIndex::markStale(parent);
    };
    auto stepPast = [&] { slot = &slot->get()->nextSibling_; };
    // An old child the new frame leaves out goes, unless its host parks it for its unload: it then
    // stays in the list before the current new child.
    auto removeOld = [&](SObject& node) {
        if (node.host().parksForUnload(node)) {
            ChildList::markParked(node);
            insertAtSlot(node);
            stepPast();
            return;
        }
        node.parent_ = nullptr;
        Placement::removePlacedObject(node);
    };

    while (SObject* old = saved_[pass]) {
        SObject* current = slot->get();
        saved_[pass] = old->nextSibling_;
        old->nextSibling_ = nullptr;
        // A parked old child is no counterpart of a new one: it only keeps its place by depth, even
        // where its parked depth is the script depth.
        const bool parked = old->has(SObjectFlag::ParkedForUnload);
        if (!parked && old->depth == kScriptDepth && current != nullptr) {
            // Script-inserted children keep their place relative to the timeline children.
            if (!first) stepPast();
            insertAtSlot(*old);
            first = false;
            continue;
        }
        if (current != nullptr && old->depth > current->depth) {
            // The new child has no old counterpart; compare the old one with the next.
            stepPast();
            first = false;
            old->nextSibling_ = saved_[pass];
            saved_[pass] = old;
            continue;
        }
        if (current != nullptr && !parked && old->depth == current->depth) {
            if (survives(*old, *current)) {
                takeNewPlacement(*old, *current);
                *slot = current->nextSibling_.get();
                current->nextSibling_ = nullptr;
                Placement::removeAllChildren(*current);
                current->teardown();
                insertAtSlot(*old);
            } else {
                removeOld(*old);
                stepPast();
            }
            first = false;
            continue;
        }
        first = false;
        // Unsigned: script depths count as high and return, as do parked children.
        if (!parked && static_cast<uint32_t>(old->depth) < static_cast<uint32_t>(kFirstLegacyScriptDepth)) {
            removeOld(*old);
            first = version > kLastVersionKeepingOrderAfterRemoval;
        } else {
            insertAtSlot(*old);
        }
    }
    stacks_[pass].pop_back();
    rebuilding_ = false;
}

}  // namespace lumio
