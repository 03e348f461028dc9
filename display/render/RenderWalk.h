#pragma once

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/render/RectangularClip.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScrollRectClip.h"

namespace lumio {

struct BlendStack;
class BitmapSurface;
class RColor;
class RenderSpans;
class REdgeList;
class Rasterizer;
class RenderContentSource;
class SObject;

// Draws a node through a bitmap cache the stage keeps for it, in place of walking it.
class CachedNodeDrawer {
public:
    virtual ~CachedNodeDrawer() = default;
    // Draws node, under its own context, through its cache; false when it has none.
    virtual bool drawThroughCache(SObject& node, const ClipContext& own, Rasterizer& raster) = 0;
    // Draws a node whose filters run on its own cache where the walk composites no cache (inside a
    // clip, a mask or blend layers): its filtered picture placed gated by clip (null for none) inside
    // layers (null for none), the node under its own context; false when it has none.
    virtual bool drawFilteredInside(SObject& /*node*/, const ClipContext& /*own*/, Rasterizer& /*raster*/,
                                    RColor* /*clip*/, BlendStack* /*layers*/) {
        return false;
    }
    // Draws a 3D node, under its own context, gated by clip and inside layers (either null for
    // none), through its projected cache, with the 3D nodes below it; false when it has none.
    virtual bool drawProjected(SObject& /*node*/, const ClipContext& /*own*/, Rasterizer& /*raster*/, RColor* /*clip*/,
                               BlendStack* /*layers*/) {
        return false;
    }
    // The device offset by which the node's scroll rectangle moves its content in the cache it draws
    // through ((0, 0) without a scroll rectangle); none when it draws through no cache.
    [[nodiscard]] virtual std::optional<SPOINT> scrollOffset(const SObject& node) const = 0;
    // The device bounds of the node's picture when its cache is projected in 3D (in place of the
    // bounds of its flat content), or of the area it may show in when it is projected into an
    // ancestor's cache; none otherwise.
    [[nodiscard]] virtual std::optional<SRECT> projectedBounds(const SObject& /*node*/) const { return std::nullopt; }
};

// The software render walk of one frame: hands every visible node's content to the rasteriser
// under its context, turns clip layers (a node placed with a clip depth clips the following
// siblings up to that depth) and masks into clip records, opens blend layers for blend modes, and
// skips what lies outside the area being updated. A node the stage caches, outside every clip,
// mask and blend layer, composites its cache instead (caches, when given); inside them a node with
// filters places its filtered cache under them. Content drawn in a clip chain that is one
// axis-aligned rectangle is clipped by that rectangle: drawn without the chain when wholly inside
// it, left out when wholly outside. The clip records and edge lists it makes live until the walk is
// destroyed, so it must outlive the rasteriser's paint.
class RenderWalk {
public:
    RenderWalk(RenderContentSource& content, Rasterizer& raster, const SRECT& updateArea,
               CachedNodeDrawer* caches = nullptr);
    ~RenderWalk();

    // The walk draws neither the node nor anything below it through a stage cache: the node has a
    // mask partner, or its blend mode opens a layer.
    [[nodiscard]] static bool bypassesCaches(const SObject& node);

    // Renders node (the stage root, or any node) under the parent's context.
    void renderNode(SObject& node, const ClipContext& parent, RColor* enclosingClip);
    // The node's own content and its children under its own context.
    void updateRenderObject(SObject& node, const ClipContext& own, RColor* enclosingClip);
    // Opens a blend layer of the mode in the context: a level for a mode above normal, and for every
    // node inside a blend group; a group with children takes the colour transform.
    void openLayer(uint8_t mode, bool hasChildren, ClipContext& own);
    // Whether a layer of the mode over a node (with or without children) takes the node's colour
    // transform, applied once as the group composites, rather than leaving it to each shape inside:
    // a group above normal with children and a transform that changes colours. The GPU walk's
    // layers follow the same rule.
    [[nodiscard]] static bool groupTakesColorTransform(uint8_t mode, bool hasChildren, ColorTransform& transform);
    // The same for a pass that follows the walk's contexts without drawing (raster null: the level
    // takes id 0), so that it meets every node under the colour transform the walk draws it with.
    static void openLayerIn(uint8_t mode, bool hasChildren, ClipContext& own, Rasterizer* raster);
    // Renders a clip layer's bracket and returns the first sibling after it.
    SObject* renderClipBracket(SObject& clipLayer, const ClipContext& parent, RColor* enclosingClip);
    // A clip built from every shape of a subtree, not yet handed to the rasteriser.
    struct PendingClip {
        RColor* fill = nullptr;  // null when the subtree has no shapes
        REdgeList* edges = nullptr;
        const ClipRecord* record = nullptr;
    };
    // The clip made of every shape of source's subtree (a clip layer with or without children, or a
    // mask), by the non-zero rule, nested in enclosingClip (null for none); it gates content as soon
    // as content names it, and is registered with registerClip once that content has been added.
    [[nodiscard]] PendingClip buildClipFromSubtree(SObject& source, const ClipContext& sourceParent, ClipSourceKind kind,
                                                   RColor* enclosingClip);
    // Hands the clip to the rasteriser, nested in the clip it was built in.
    void registerClip(const PendingClip& clip);
    // The clips this walk made, by their fill records.
    [[nodiscard]] const ClipRecords& clips() const { return clips_; }

    // Where the stage lies for a walk that begins at a node's content (a cache's drawing): masks
    // outside that node are placed from it (stageContextUnder gives it).
    void placeStage(const ClipContext& stage) { origin_.stage = stage; }
    // Each node's update (its content and everything below it) is timed as a span of spans.
    void recordSpans(RenderSpans* spans) { spans_ = spans; }
    // Edit-text fields in device fonts are drawn straight into the rasteriser's surface, clipped to a
    // rectangle, where nothing needs the rasteriser to gate them (the walk of a stage window's frame
    // whose window allows device-font text); without, and always for fields that embed their fonts
    // and for other text nodes, they go through the rasteriser with everything else.
    void drawTextDirectly(bool on) { directText_ = on; }
    // Content made only of solid rectangles is filled straight into the rasteriser's surface, where
    // the rasteriser can give them the same pixels, outside blend layers and in no clip chain but
    // one rectangle cutting whole pixels (the walk of a device surface: the stage window's frame).
    // Pending work below that meets them is painted first, or dropped where an opaque rectangle
    // covers all of it, inside clips too. Without, it goes through the rasteriser with everything
    // else.
    void fillSolidRectanglesDirectly(bool on) { directRects_ = on; }

private:
    // Opens the node's blend layer in its context: a level for a blend mode above normal, and for
    // every node inside a blend group.
    void openBlendLayer(const SObject& node, ClipContext& own);
    // Takes where the walk's contexts come from on its first call: the parent's context of a node
    // (top: its parent, null for the stage root), or a node's content context (top: that node).
    void beginAt(const SObject* top, const ClipContext& context);
    // The context a mask's shapes are placed under, as its parent's content is drawn.
    [[nodiscard]] ClipContext maskParentContext(const SObject& mask) const;
    void collectClipShapes(SObject& node, const ClipContext& parent, ClipRecord& clip);
    // A clip fill record nested in enclosingClip (null for none).
    [[nodiscard]] RColor* newClipFill(RColor* enclosingClip);
    // Where the node's own content, the edges just built for it, lies against the clip chain it is
    // drawn in when that chain is one rectangle: wholly inside (drawn without the chain), wholly
    // outside (not drawn); across it, or under a chain of any other shape, the chain's edges clip it.
    enum class ClipPlacement : uint8_t { Across, Inside, Outside };
    [[nodiscard]] ClipPlacement placeUnderClip(const SObject& node, const ClipContext& own, const RColor* chain,
                                               const REdgeList& edges);
    // Fills a node's content, the edges just built for it, straight into the surface when it is
    // only solid rectangles and the walk may (the node marked drawn); false when it is left to the
    // rasteriser. Placed against the chain it is drawn in as placeUnderClip found it; across a
    // chain, content not drawn by its plain matrix is left to the rasteriser.
    bool drawSolidRectangles(SObject& node, const ClipContext& own, RColor* chain, ClipPlacement placement,
                             const REdgeList& edges);
    // Whether the node is an edit-text field in device fonts that this walk may draw straight in.
    [[nodiscard]] bool drawsInDeviceFonts(const SObject& node) const;
    // An edit-text node's content, built into edges with fills, drawn straight into the target when
    // it can be (the node marked drawn when it showed); false when it is left to the rasteriser.
    bool drawEditText(SObject& node, const ClipContext& own, RColor* chain, REdgeList& edges, RColor* fills);
    // The device pixels an edit-text node in device fonts may be drawn straight into: the area being
    // painted cut to its clips; none when it needs the rasteriser (16-bit pixels, blend layers, a
    // scaling grid or 3D, and from LMV 10 an alpha change or a clip that is not one rectangle).
    [[nodiscard]] std::optional<SRECT> directTextArea(const SObject& node, const ClipContext& own, RColor* chain);
    // An edit-text node drawn into a target whose pixels the GPU texture behind it takes: its drawn
    // bounds, cut to the area being updated and to its clips (their rectangle when known, else their
    // bounds), are painted by a rasteriser of its own under one lock of the target, with the node's
    // colour transform and blend layers; the texture is told of the rectangle. False, drawing
    // nothing, when the target has no texture, has 16-bit pixels or cannot be locked.
    bool drawEditTextOverTexture(SObject& node, const ClipContext& own, RColor* chain);
    // The device pixels a field over a texture may be painted into.
    [[nodiscard]] SRECT textureTextArea(const SObject& node, RColor* chain);
    // Clears to transparent the pixels of the rectangle no earlier field of this walk cleared, so
    // that no earlier frame's glyph stays and no field of this one is wiped by the next.
    void clearOnceOverTexture(BitmapSurface& target, const SRECT& pixels);
    // Paints everything added so far, with the clips of the chain the walk is inside (null for none)
    // added for that paint, and gives each clip back the order it had: the clips go in again only
    // when the walk leaves them and registerClip adds them after what they clip.
    void flushRasterizer(RColor* chain);
    [[nodiscard]] REdgeList& newEdgeList();
    [[nodiscard]] bool meetsUpdateArea(const SRECT& bounds) const;

    RenderContentSource& content_;
    Rasterizer& raster_;
    SRECT updateArea_;
    CachedNodeDrawer* caches_;
    RenderSpans* spans_ = nullptr;
    WalkOrigin origin_;
    bool begun_ = false;
    bool directText_ = false;
    bool directRects_ = false;
    std::vector<std::unique_ptr<RColor>> clipFills_;
    std::vector<std::unique_ptr<REdgeList>> edgeLists_;
    ClipRecords clips_;
    // Each chain's rectangle in subpixels (none when it is not one), asked once a walk.
    std::unordered_map<const RColor*, std::optional<SRECT>> chainRects_;
    // The pixels cleared over a texture by the fields drawn so far.
    std::vector<SRECT> clearedOverTexture_;
};

}  // namespace lumio
