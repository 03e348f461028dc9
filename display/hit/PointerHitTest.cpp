#include "display/hit/PointerHitTest.h"

#include <algorithm>
#include <cassert>

#include "base/geom/RectOps.h"
#include "display/list/SObject.h"
#include "display/walk/Scale9Context.h"
#include "display/walk/ScrollRectClip.h"

namespace lumio {

namespace {

// A sprite with a timeline, or with a script object: a sprite a script made has no timeline of its own
// and follows the same rules.
bool isTimelineSprite(const SObject& node) {
    return SObject::isClipKind(node.kind()) && (node.timeline() != nullptr || node.scriptObject() != nullptr);
}

// The first sibling after a clip layer's bracket.
SObject* firstPastClipDepth(const SObject& clipLayer) {
    const int32_t clipDepth = clipLayer.auxiliary().clipDepth;
    SObject* next = clipLayer.nextSibling();
    while (next != nullptr && next->depth <= clipDepth) next = next->nextSibling();
    return next;
}

// The rules the pointer walk decides a node by, from its kind: sprites, buttons, text fields and
// text lines have rules of their own, every other kind is decided by its own content and its
// children. The walk dispatches on this one classification, and rejects by bounds alone only a
// node it gives no rule of its own and that has no children.
enum class PointerRule : uint8_t { Sprite, Button, EditText, TextLine, OwnContent };

PointerRule pointerRuleOf(const SObject& node) {
    const int32_t kind = node.kind();
    if (SObject::isClipKind(kind)) return PointerRule::Sprite;
    switch (kind) {
    case SObject::kButtonKind:
        return PointerRule::Button;
    case SObject::kEditTextKind:
        return PointerRule::EditText;
    case SObject::kTextLineKind:
        return PointerRule::TextLine;
    default:
        return PointerRule::OwnContent;
    }
}

}  // namespace

PointerHitTest::BoundsReach PointerHitTest::boundsReach(const SRECT& bounds, const SPOINT& point,
                                                        const int32_t* searchRadius) {
    BoundsReach reach;
    reach.inside = rectContains(bounds, point.x, point.y);
    reach.near = searchRadius != nullptr && !bounds.isEmpty() &&
                 rectContains(rectInflate(bounds, *searchRadius), point.x, point.y);
    return reach;
}

ClipContext PointerHitTest::parentContextOf(const SObject& node) const {
    WalkOrigin origin;
    origin.stage = base_;
    return scrolledParentContext(node, origin, [this](const SObject& a) {
        return host_.cachedScrollOffset(const_cast<SObject&>(a));
    });
}

bool PointerHitTest::throughCachedSurface(SObject& node, HitContext& own, const SPOINT& point,
                                          bool proximitySearch) const {
    const std::optional<CachedSurfaceHit> cache = host_.cachedSurfaceAt(node, point, proximitySearch);
    if (!cache) return throughScrollRect(node, own, point);
    // The cache draws the node's content afresh, without the scale-9 mapping of the walk outside it.
    own.scale9 = nullptr;
    if (cache->localToDevice) {
        own.matrix = *cache->localToDevice;
        return cache->onSurface;
    }
    moveByScrollOffset(own.matrix, cache->scrollOffset);
    return cache->onSurface;
}

bool PointerHitTest::throughScrollRect(SObject& node, HitContext& own, const SPOINT& point) {
    const std::optional<ScrollRectClip> scroll = scrollRectClipOf(node, own.matrix, std::nullopt);
    if (!scroll) return true;
    own.scale9 = nullptr;
    moveByScrollOffset(own.matrix, scroll->offset);
    return !scroll->empty && quadContains(scroll->corners, point);
}

bool PointerHitTest::isInsideButton(const SObject& node) {
    for (const SObject* a = node.parent(); a != nullptr; a = a->parent()) {
        if (a->kind() == SObject::kButtonKind) return true;
    }
    return false;
}

bool PointerHitTest::actsAsButton(SObject& node) {
    if (!isTimelineSprite(node)) return false;
    const std::optional<uint32_t> flags = host_.interactiveFlags(node);
    if (flags) return (*flags & kButtonMode) != 0;
    if (host_.fromScriptMovie(node)) return false;
    return host_.legacyActsAsButton(node);
}

bool PointerHitTest::enterNode(SObject& node, bool ignoreVisibility, bool& buttonOnly, const SPOINT& point) {
    if (!ignoreVisibility && !node.has(SObjectFlag::Visible)) return false;
    SObject* partner = node.maskPartner();
    if (partner == nullptr) return true;
    if (node.has(SObjectFlag::IsMask)) {
        buttonOnly = true;
        return true;
    }
    // A masked node is hit only inside its mask's shapes.
    return hitTestClipLayer(*partner, parentContextOf(*partner), point, true) != nullptr;
}

SObject* PointerHitTest::hitTestClipLayer(SObject& node, const HitContext& parent, const SPOINT& point,
                                          bool returnSelf, int32_t* winding) {
    const HitContext own = HitContext::fromParent(parent, node);
    bool inside = false;
    if (node.lmvVersion() <= 5 && winding == nullptr) {
        inside = hitTestContent(node, parent, own, point, nullptr, false, boundsReach(node.drawnBounds, point, nullptr));
    } else {
        int32_t localWinding = 0;
        int32_t* sum = winding != nullptr ? winding : &localWinding;
        edges_.clear();
        host_.buildHitEdges(node, own.matrix, edges_);
        *sum += clipWinding(edges_, point);
        for (SObject* child = node.firstChild(); child != nullptr; child = child->nextSibling()) {
            (void)hitTestClipLayer(*child, own, point, true, sum);
        }
        inside = *sum != 0;
    }
    if (returnSelf) return inside ? &node : nullptr;
    return inside ? node.nextSibling() : firstPastClipDepth(node);
}

HitContext PointerHitTest::contextOf(SObject& node, const HitContext& parent, Scale9Storage& storage) {
    HitContext own = HitContext::fromParent(parent, node);
    own.scale9 = scale9MappingIn(
        node, parent.matrix, parent.scale9,
        [this](SObject& n, const MATRIX& m) { return host_.transformedBounds(n, m); }, storage);
    return own;
}

void PointerHitTest::buildOwnEdges(SObject& node, const HitContext& own) {
    edges_.clear();
    if (own.scale9 != nullptr) {
        host_.buildScale9HitEdges(node, own.matrix, *own.scale9, edges_);
    } else {
        host_.buildHitEdges(node, own.matrix, edges_);
    }
}

SRECT PointerHitTest::ownBounds(SObject& node, const HitContext& own) {
    if (own.scale9 == nullptr) return host_.transformedBounds(node, own.matrix);
    return scale9MappedBounds(*own.scale9, host_.transformedBounds(node, MATRIX{}));
}

bool PointerHitTest::hitTestText(SObject& node, const HitContext& own, const SPOINT& point,
                                 TouchCandidate* candidate) {
    MATRIX inverse;
    if (!MATRIX::invert(own.matrix, inverse, nullptr)) return false;
    const SPOINT local = inverse.transformPoint(point);
    const SRECT bounds = host_.textBounds(node);
    if (rectContains(bounds, local.x, local.y)) return true;
    if (candidate != nullptr && !bounds.isEmpty()) {
        TouchProximity near;
        near.init(point, candidate->radius, candidate->radius, SRECT{INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX});
        if (near.isNearRect(own.matrix.transformRect(bounds))) {
            const SPOINT nearest{std::clamp(local.x, bounds.xmin, bounds.xmax), std::clamp(local.y, bounds.ymin, bounds.ymax)};
            candidate->offerPoint(own.matrix.transformPoint(nearest));
        }
    }
    return false;
}

bool PointerHitTest::hitTestContent(SObject& node, const HitContext& parent, const HitContext& own,
                                    const SPOINT& point, TouchCandidate* candidate, bool buttonOnly,
                                    const BoundsReach& reach) {
    const int32_t kind = node.kind();
    if (kind == SObject::kTextLineKind || kind == SObject::kEditTextKind)
        return hitTestText(node, own, point, candidate);
    if (buttonOnly) {
        // Inside clip layers and masks only what acts as a button takes the pointer, by every shape
        // of its subtree.
        if (!actsAsButton(node)) return false;
        return hitTestClipLayer(node, parent, point, true) != nullptr;
    }
    // The content's edges are built only where its bounds reach the point, once for both questions.
    if (!reach.reaches()) return false;
    buildOwnEdges(node, own);
    const bool hit = reach.inside && pointInFills(edges_, point);
    // A near miss offers the nearest anchor of the content: a reach is near only where it was
    // measured with the search radius, which the candidate of a running proximity search carries.
    assert(!reach.near || candidate != nullptr);
    SPOINT nearest;
    if (reach.near && nearestEdgeEndpoint(edges_, point, nearest)) candidate->offerPoint(nearest);
    return hit;
}

bool PointerHitTest::ownContentHit(SObject& node, const HitContext& parent, const HitContext& own,
                                   const SPOINT& point, TouchProximity* proximity, bool buttonOnly,
                                   const BoundsReach* drawnReach) {
    TouchCandidate candidate(point, proximity != nullptr ? proximity->searchRadius : 0);
    TouchCandidate* offered = proximity != nullptr ? &candidate : nullptr;
    bool hit = false;
    if (drawnReach != nullptr) {
        hit = hitTestContent(node, parent, own, point, offered, buttonOnly, *drawnReach);
    } else {
        // The bounds under the context stand for the drawn bounds while the content is tested.
        const SRECT saved = node.drawnBounds;
        node.drawnBounds = ownBounds(node, own);
        const BoundsReach reach = boundsReach(node.drawnBounds, point, offered != nullptr ? &candidate.radius : nullptr);
        hit = hitTestContent(node, parent, own, point, offered, buttonOnly, reach);
        node.drawnBounds = saved;
    }
    if (proximity != nullptr && candidate.found()) proximity->offer(&node, candidate);
    return hit;
}

template <typename Visit>
void PointerHitTest::walkChildren(SObject& node, const HitContext& own, const SPOINT& point, const Visit& visit,
                                  bool buttonOnly) {
    // Clip layers decide whether the siblings they cover are tested at all.
    bool clipLayers = false;
    for (SObject* child = node.firstChild(); child != nullptr;) {
        if (child->auxiliary().clipDepth != 0) {
            clipLayers = true;
            child = hitTestClipLayer(*child, own, point, false);
            continue;
        }
        visit(*child, buttonOnly);
        child = child->nextSibling();
    }
    if (!clipLayers) return;
    // Each clip layer by itself takes the pointer only where something in it acts as a button.
    for (SObject* child = node.firstChild(); child != nullptr;) {
        if (child->auxiliary().clipDepth == 0) {
            child = child->nextSibling();
            continue;
        }
        visit(*child, true);
        child = firstPastClipDepth(*child);
    }
}

void PointerHitTest::hitTestShapes(SObject& node, SObject*& slot, const HitContext& parent, const SPOINT& point,
                                   TouchProximity* proximity, bool ignoreVisibility, bool buttonOnly,
                                   std::vector<SObject*>* collected) {
    if (!enterNode(node, ignoreVisibility, buttonOnly, point)) return;
    Scale9Storage scale9;
    HitContext own = contextOf(node, parent, scale9);
    if (!node.has(SObjectFlag::IsMask) && !throughCachedSurface(node, own, point, proximity != nullptr)) return;
    hitTestEnteredShapes(node, slot, parent, own, point, proximity, ignoreVisibility, buttonOnly, collected);
}

void PointerHitTest::hitTestEnteredShapes(SObject& node, SObject*& slot, const HitContext& parent,
                                          const HitContext& own, const SPOINT& point, TouchProximity* proximity,
                                          bool ignoreVisibility, bool buttonOnly, std::vector<SObject*>* collected) {
    if (ownContentHit(node, parent, own, point, proximity, buttonOnly, nullptr)) {
        slot = &node;
        if (collected != nullptr && node.scriptObject() != nullptr) collected->push_back(&node);
    }
    walkChildren(
        node, own, point,
        [&](SObject& child, bool childButtonOnly) {
            hitTestShapes(child, slot, own, point, proximity, ignoreVisibility, childButtonOnly, collected);
        },
        buttonOnly);
}

bool PointerHitTest::mouseChildrenOff(const SObject* node) {
    if (node == nullptr) return false;
    const std::optional<uint32_t> flags = host_.interactiveFlags(const_cast<SObject&>(*node));
    return flags && (*flags & kMouseChildren) == 0;
}

void PointerHitTest::mergeProximity(TouchProximity* into, const TouchProximity& local, SObject& node) {
    if (into == nullptr || local.bestNode == nullptr || local.bestDistance > into->bestDistance) return;
    into->bestDistance = local.bestDistance;
    into->bestPoint = local.bestPoint;
    into->proximityTarget = local.proximityTarget;
    into->bestNode = &node;
}

bool PointerHitTest::scriptSpriteRule(SObject& node, SObject*& slot, const HitContext& parent,
                                      const HitContext& own, const SPOINT& point, TouchProximity* proximity,
                                      bool buttonOnly) {
    if (!isTimelineSprite(node)) return false;
    if (mouseChildrenOff(node.parent()) || mouseChildrenOff(&root_) || isInsideButton(node)) return true;
    const std::optional<uint32_t> flags = host_.interactiveFlags(node);
    if (flags && (*flags & kMouseChildren) != 0) {
        SObject* childSlot = nullptr;
        TouchProximity childProximity = proximity != nullptr ? *proximity : TouchProximity{};
        walkChildren(
            node, own, point,
            [&](SObject& child, bool childButtonOnly) {
                hitTest(child, childSlot, own, point, proximity != nullptr ? &childProximity : nullptr,
                        childButtonOnly);
            },
            buttonOnly);
        if (childSlot != nullptr) {
            slot = childSlot;
            if (proximity != nullptr) *proximity = childProximity;
            return true;
        }
    }
    // The sprite itself, by everything drawn inside it (or its hit area).
    if (flags && ((*flags & kMouseEnabled) == 0 || node.kind() == SObject::kLoadedMovieRootKind)) return true;
    TouchProximity local = proximity != nullptr ? proximity->localCopy() : TouchProximity{};
    TouchProximity* localPointer = proximity != nullptr ? &local : nullptr;
    SObject* shapeSlot = nullptr;
    if (SObject* area = host_.hitArea(node); area != nullptr) {
        hitTestShapes(*area, shapeSlot, parentContextOf(*area), point, localPointer, true, buttonOnly);
    } else {
        hitTestEnteredShapes(node, shapeSlot, parent, own, point, localPointer, false, buttonOnly, nullptr);
    }
    if (shapeSlot != nullptr) slot = &node;
    if (proximity != nullptr) {
        SObject* bestBefore = proximity->bestNode;
        mergeProximity(proximity, local, node);
        if (proximity->bestNode != bestBefore && proximity->proximityTarget == nullptr) proximity->proximityTarget = &node;
    }
    return true;
}

bool PointerHitTest::legacySpriteRule(SObject& node, SObject*& slot, const HitContext& parent, const SPOINT& point,
                                      TouchProximity* proximity, bool buttonOnly) {
    if (node.timeline() == nullptr || !actsAsButton(node)) return false;
    // A legacy sprite acting as a button is decided by the shapes of its hit area or itself.
    SObject* area = host_.hitArea(node);
    SObject* shapeSlot = nullptr;
    SObject& subject = area != nullptr ? *area : node;
    hitTestShapes(subject, shapeSlot, area != nullptr ? parentContextOf(subject) : parent, point, proximity,
                  area != nullptr, buttonOnly);
    if (shapeSlot != nullptr) slot = &node;
    return true;
}

void PointerHitTest::scriptTextLineRule(SObject& node, SObject*& slot, const HitContext& parent,
                                        const HitContext& own, const SPOINT& point, TouchProximity* proximity,
                                        bool buttonOnly) {
    TouchProximity local = proximity != nullptr ? proximity->localCopy() : TouchProximity{};
    SObject* shapeSlot = nullptr;
    hitTestEnteredShapes(node, shapeSlot, parent, own, point, proximity != nullptr ? &local : nullptr, false,
                         buttonOnly, nullptr);
    if (shapeSlot != nullptr) slot = &node;
    mergeProximity(proximity, local, node);
}

bool PointerHitTest::buttonRule(SObject& node, SObject*& slot, const HitContext& own, const SPOINT& point,
                                TouchProximity* proximity, bool buttonOnly, bool scriptNode) {
    if (scriptNode) {
        const std::optional<uint32_t> flags = host_.interactiveFlags(node);
        if (flags && (*flags & kMouseEnabled) == 0) return true;
        if (mouseChildrenOff(node.parent()) || mouseChildrenOff(&root_)) return true;
        if (SObject* state = host_.buttonHitState(node); state != nullptr) {
            hitTestButtonState(node, *state, slot, own, point, proximity, buttonOnly);
        }
        return true;
    }
    // A legacy button is hit by its hit-test state, not by the children its state shows. The button
    // is what takes the pointer, so its records count inside clip layers and masks too.
    SObject* state = host_.buttonHitState(node);
    if (state == nullptr) return false;
    hitTestButtonState(node, *state, slot, own, point, proximity, false);
    return true;
}

void PointerHitTest::editTextRule(SObject& node, SObject*& slot, const HitContext& own, const SPOINT& point,
                                  bool scriptNode) {
    const std::optional<uint32_t> flags = host_.interactiveFlags(node);
    if (scriptNode &&
        ((flags && (*flags & kMouseEnabled) == 0) || mouseChildrenOff(node.parent()) || mouseChildrenOff(&root_))) {
        return;
    }
    if (isInsideButton(node)) return;
    if (hitTestText(node, own, point, nullptr)) slot = &node;
}

void PointerHitTest::hitTestButtonState(SObject& button, SObject& state, SObject*& slot, const HitContext& own,
                                        const SPOINT& point, TouchProximity* proximity, bool buttonOnly) {
    // The state is tested under the button, visible or not and on the list or not.
    TouchProximity local = proximity != nullptr ? proximity->localCopy() : TouchProximity{};
    SObject* shapeSlot = nullptr;
    hitTestShapes(state, shapeSlot, own, point, proximity != nullptr ? &local : nullptr, true, buttonOnly);
    if (shapeSlot != nullptr) slot = &button;
    mergeProximity(proximity, local, button);
}

void PointerHitTest::hitTest(SObject& node, SObject*& slot, const HitContext& parent, const SPOINT& point,
                             TouchProximity* proximity, bool buttonOnly) {
    const PointerRule rule = pointerRuleOf(node);
    // The device bounds of the last update walk stand for a node's content where the common rule
    // decides it, their reach measured only there: a childless node of no rule of its own misses
    // where they do not reach the point, neither its context nor its edges made.
    const auto reachOfDrawnBounds = [&] {
        return boundsReach(node.drawnBounds, point, proximity != nullptr ? &proximity->searchRadius : nullptr);
    };
    BoundsReach drawnReach;
    if (rule == PointerRule::OwnContent) {
        drawnReach = reachOfDrawnBounds();
        if (node.firstChild() == nullptr && !drawnReach.reaches()) return;
    }
    if (!enterNode(node, false, buttonOnly, point)) return;
    Scale9Storage scale9;
    HitContext own = contextOf(node, parent, scale9);
    if (!throughCachedSurface(node, own, point, proximity != nullptr)) return;
    const bool scriptNode = node.scriptObject() != nullptr || host_.fromScriptMovie(node);
    switch (rule) {
    case PointerRule::EditText:
        editTextRule(node, slot, own, point, scriptNode);
        return;
    case PointerRule::Sprite:
        if (scriptNode ? scriptSpriteRule(node, slot, parent, own, point, proximity, buttonOnly)
                       : legacySpriteRule(node, slot, parent, point, proximity, buttonOnly)) {
            return;
        }
        break;
    case PointerRule::TextLine:
        if (scriptNode) {
            scriptTextLineRule(node, slot, parent, own, point, proximity, buttonOnly);
            return;
        }
        break;
    case PointerRule::Button:
        if (buttonRule(node, slot, own, point, proximity, buttonOnly, scriptNode)) return;
        break;
    case PointerRule::OwnContent:
        break;
    }
    // Every other node, and the nodes their rule leaves: its own content, then its children; the
    // topmost hit wins.
    if (rule != PointerRule::OwnContent) drawnReach = reachOfDrawnBounds();
    if (ownContentHit(node, parent, own, point, proximity, buttonOnly, &drawnReach)) slot = &node;
    walkChildren(
        node, own, point,
        [&](SObject& child, bool childButtonOnly) { hitTest(child, slot, own, point, proximity, childButtonOnly); },
        buttonOnly);
}

}  // namespace lumio
