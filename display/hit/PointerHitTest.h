#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/geom/SPOINT.h"
#include "base/geom/Scale9Mapping.h"
#include "base/geom/SRECT.h"
#include "display/hit/HitContext.h"
#include "display/hit/HitEdges.h"
#include "display/hit/TouchProximity.h"
#include "display/walk/ClipContext.h"

namespace lumio {

class Scale9Storage;
class SObject;

// The interactive flags of the script object behind a node.
inline constexpr uint32_t kMouseEnabled = 0x1;
inline constexpr uint32_t kMouseChildren = 0x2;
inline constexpr uint32_t kButtonMode = 0x4;

// A node the stage draws through a bitmap cache of its own, as a hit test sees it: whether the point
// falls on the cache (inside its scroll rectangle's clip, when it has one), and the device offset by
// which the scroll rectangle moves the node's content. A cache projected in 3D gives instead the
// matrix from the node's space to device units that puts its content under the point where the
// projection shows it.
struct CachedSurfaceHit {
    bool onSurface = false;
    SPOINT scrollOffset;
    std::optional<MATRIX> localToDevice;
};

// What the hit test asks of the drawing data, the text fields and the script objects of the tree.
class HitTestHost {
public:
    virtual ~HitTestHost() = default;
    // The fill edges of the node's own content under the matrix to device twips.
    virtual void buildHitEdges(SObject& node, const MATRIX& toDevice, std::vector<HitEdge>& out) = 0;
    // The same through a scale-9 mapping, for content whose drawing follows one; the rest is built
    // under the plain matrix.
    virtual void buildScale9HitEdges(SObject& node, const MATRIX& toDevice, const Scale9Mapping& /*scale9*/,
                                     std::vector<HitEdge>& out) {
        buildHitEdges(node, toDevice, out);
    }
    // The device bounds of the node's own content under the matrix (the transformed-bounds operation).
    [[nodiscard]] virtual SRECT transformedBounds(SObject& node, const MATRIX& toDevice) = 0;
    // The local bounds of a text field or text line (twips).
    [[nodiscard]] virtual SRECT textBounds(SObject& node) = 0;
    // The flags of the node's script object (mouseEnabled, mouseChildren, buttonMode); none when the
    // node has no script object.
    [[nodiscard]] virtual std::optional<uint32_t> interactiveFlags(SObject& node) = 0;
    // Whether the node's character comes from a script-3 movie.
    [[nodiscard]] virtual bool fromScriptMovie(SObject& node) = 0;
    // The node of the sprite's hitArea, or null.
    [[nodiscard]] virtual SObject* hitArea(SObject& /*node*/) { return nullptr; }
    // The root of a button's hit-test state (a script button's state object, the kept subtree of a
    // legacy button's hit records), tested in the button's place; null when it has none.
    [[nodiscard]] virtual SObject* buttonHitState(SObject& /*node*/) { return nullptr; }
    // Whether a sprite without a script object acts as a button by its legacy clip events.
    [[nodiscard]] virtual bool legacyActsAsButton(SObject& /*node*/) { return false; }
    // The cache the stage draws the node through, tested at the point (device units; without the
    // cache's own bounds when ignoreBounds); none when the node draws through no cache.
    [[nodiscard]] virtual std::optional<CachedSurfaceHit> cachedSurfaceAt(SObject& /*node*/, const SPOINT& /*point*/,
                                                                         bool /*ignoreBounds*/) {
        return std::nullopt;
    }
    // The device offset by which the scroll rectangle of the cache the stage draws the node through
    // moves its content ((0, 0) without a scroll rectangle); none when the node draws through no cache.
    [[nodiscard]] virtual std::optional<SPOINT> cachedScrollOffset(SObject& /*node*/) { return std::nullopt; }
};

// The two hit-test walks over a stage's tree: the pointer walk that finds the object receiving a
// touch (with the interactive rules and the touch-proximity search) and the geometric shape walk
// over one subtree. Points are device twips; the base context holds the stage matrix.
class PointerHitTest {
public:
    PointerHitTest(HitTestHost& host, SObject& stageRoot, const ClipContext& base)
        : host_(host), root_(stageRoot), base_(base) {}

    // The pointer walk from node under the parent's context; the slot receives the target.
    void hitTest(SObject& node, SObject*& slot, const HitContext& parent, const SPOINT& point,
                 TouchProximity* proximity, bool buttonOnly);
    // The shape walk: the slot receives the topmost node whose content holds the point; with
    // collected given, every hit node is appended, parents before children.
    void hitTestShapes(SObject& node, SObject*& slot, const HitContext& parent, const SPOINT& point,
                       TouchProximity* proximity, bool ignoreVisibility, bool buttonOnly,
                       std::vector<SObject*>* collected = nullptr);
    // The same for a node the pointer walk has entered already, under its own context.
    void hitTestEnteredShapes(SObject& node, SObject*& slot, const HitContext& parent, const HitContext& own,
                              const SPOINT& point, TouchProximity* proximity, bool ignoreVisibility, bool buttonOnly,
                              std::vector<SObject*>* collected);
    // A clip layer's shape: with returnSelf, the node on a hit and null on a miss; without it, the
    // sibling to go on with (the next one on a hit, the first past the clip depth on a miss).
    SObject* hitTestClipLayer(SObject& node, const HitContext& parent, const SPOINT& point, bool returnSelf,
                              int32_t* winding = nullptr);
    // Whether a sprite counts as a button for the clip-layer and mask rules.
    [[nodiscard]] bool actsAsButton(SObject& node);
    [[nodiscard]] static bool isInsideButton(const SObject& node);
    // The context from the stage to node's parent, every ancestor's scroll offset applied.
    [[nodiscard]] ClipContext parentContextOf(const SObject& node) const;

private:
    // Where a node's content bounds reach a touch: the point inside them, or, while a proximity
    // search runs, inside them widened by the search radius.
    struct BoundsReach {
        bool inside = false;
        bool near = false;
        [[nodiscard]] bool reaches() const { return inside || near; }
    };
    // The reach of bounds at point; the radius given while a proximity search runs, else null.
    [[nodiscard]] static BoundsReach boundsReach(const SRECT& bounds, const SPOINT& point, const int32_t* searchRadius);
    // Visibility and masks, before either walk looks at the node; buttonOnly may be switched on.
    bool enterNode(SObject& node, bool ignoreVisibility, bool& buttonOnly, const SPOINT& point);
    // A node drawn through a stage cache is hit only where the cache shows (the bounds check left to
    // the proximity search while one runs), its content where its scroll rectangle moved it: false on
    // a miss, else own moved by the scroll offset.
    bool throughCachedSurface(SObject& node, HitContext& own, const SPOINT& point, bool proximitySearch) const;
    // The same for a node with a scroll rectangle the stage keeps no cache for (under a mask or a
    // blend layer, inside another cache, or outside the stage's tree): cut to the rectangle and
    // moved by its origin, as the render walk draws it.
    static bool throughScrollRect(SObject& node, HitContext& own, const SPOINT& point);
    // The node's own content at the point, its edges built only where the reach of its bounds allows.
    bool hitTestContent(SObject& node, const HitContext& parent, const HitContext& own, const SPOINT& point,
                        TouchCandidate* candidate, bool buttonOnly, const BoundsReach& reach);
    bool hitTestText(SObject& node, const HitContext& own, const SPOINT& point, TouchCandidate* candidate);
    // The node's own edges into edges_, through the context's scale-9 mapping when it has one.
    void buildOwnEdges(SObject& node, const HitContext& own);
    // The device bounds of the node's own content under the context.
    [[nodiscard]] SRECT ownBounds(SObject& node, const HitContext& own);
    // The node's context: the parent's with the node applied, and the scale-9 mapping the node's
    // content lies under, made in storage only for the nodes that have one.
    [[nodiscard]] HitContext contextOf(SObject& node, const HitContext& parent, Scale9Storage& storage);
    // The node's own content, the candidate offered: by the reach of its device bounds of the last
    // update walk when drawnReach is given, else by its bounds recomputed under the context.
    bool ownContentHit(SObject& node, const HitContext& parent, const HitContext& own, const SPOINT& point,
                       TouchProximity* proximity, bool buttonOnly, const BoundsReach* drawnReach);
    // Children in order under the clip-layer rules, then each clip layer alone in button-only mode.
    // Visit takes the child and whether it is tested in button-only mode; it is defined where it is
    // used.
    template <typename Visit>
    void walkChildren(SObject& node, const HitContext& own, const SPOINT& point, const Visit& visit, bool buttonOnly);
    [[nodiscard]] bool mouseChildrenOff(const SObject* node);
    void mergeProximity(TouchProximity* into, const TouchProximity& local, SObject& node);
    // A button takes the pointer where its hit-test state's shapes hold the point (in button-only
    // mode, the shapes of what acts as a button in it).
    void hitTestButtonState(SObject& button, SObject& state, SObject*& slot, const HitContext& own,
                            const SPOINT& point, TouchProximity* proximity, bool buttonOnly);
    // The rules of their own for sprites, buttons, text fields and text lines, under the node's own
    // context; those returning a bool give false for a node they leave to the common rule of its
    // content and its children.
    bool scriptSpriteRule(SObject& node, SObject*& slot, const HitContext& parent, const HitContext& own,
                          const SPOINT& point, TouchProximity* proximity, bool buttonOnly);
    bool legacySpriteRule(SObject& node, SObject*& slot, const HitContext& parent, const SPOINT& point,
                          TouchProximity* proximity, bool buttonOnly);
    void scriptTextLineRule(SObject& node, SObject*& slot, const HitContext& parent, const HitContext& own,
                            const SPOINT& point, TouchProximity* proximity, bool buttonOnly);
    bool buttonRule(SObject& node, SObject*& slot, const HitContext& own, const SPOINT& point,
                    TouchProximity* proximity, bool buttonOnly, bool scriptNode);
    void editTextRule(SObject& node, SObject*& slot, const HitContext& own, const SPOINT& point, bool scriptNode);

    HitTestHost& host_;
    SObject& root_;
    ClipContext base_;
    std::vector<HitEdge> edges_;
};

}  // namespace lumio
