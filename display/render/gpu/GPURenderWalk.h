#pragma once

#include "display/drawing/CharacterMeshes.h"
#include "display/drawing/CharacterResourceCache.h"
#include "base/geom/SRECT.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/walk/ClipContext.h"
#include "display/walk/ScrollRectClip.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/shapes/GPUBitmapTexture.h"
#include "display/render/gpu/GPUPathShapes.h"
#include "player/movie/shapes/MorphStyleReader.h"
#include "display/render/gpu/NodePictureTextures.h"
#include "display/render/gpu/PaintedNodeTextures.h"
#include "display/render/gpu/SharedBitmapTextures.h"
#include "player/movie/shapes/ShapeStyleReader.h"

#include <memory>
#include <optional>
#include <vector>

namespace lumio {

class IGPURenderInterface;
class NodeDrawing;
class NodeTextContent;
class SObject;
struct CharacterRecord;

// The GPU shapes of a movie's shape and morph shape characters, read from their tag bytes on first
// use, and the textures of its bitmap characters; every node showing a character draws the same
// shapes and texture, and characters showing the same pixels (script Bitmaps of one BitmapData)
// the same texture. Each is kept on its character's record (its meshes and resource cache) and
// owned here; what a record leaves behind when its movie goes is dropped when the next walk starts.
// A character whose records are damaged keeps its empty result and draws nothing.
class GPUCharacterShapes final : public ShapeDefinitionSource, public GPUShapeInterface, public GpuResourceManager {
public:
    struct Entry {
        std::optional<ShapeStyleReader::ShapeList> shapes;
        std::optional<MorphStyleReader::MorphList> morphs;
        bool missingBitmaps = false;  // a fill names a bitmap without pixels
    };
    GPUCharacterShapes() = default;
    GPUCharacterShapes(const GPUCharacterShapes&) = delete;
    GPUCharacterShapes& operator=(const GPUCharacterShapes&) = delete;
    ~GPUCharacterShapes() override;

    // The shapes of a shape or morph shape character; null for other kinds.
    [[nodiscard]] const Entry* entryOf(const CharacterRecord& record);
    // Draws a shape or morph shape character's shapes at the morph ratio, through the scale-9 grid
    // when given; false when nothing drew.
    bool drawCharacter(const CharacterRecord& record, IGPURenderInterface& renderer, const GPURenderRecord& draw,
                       float ratio, const GPUScale9Record* scale9 = nullptr);
    // The texture of a movie bitmap character's pixels; null for other kinds and bitmaps without.
    [[nodiscard]] GPUBitmapTexture* textureOf(const CharacterRecord& record);
    // The texture of the picture a video node shows; null while it shows none.
    [[nodiscard]] GPUBitmapTexture* videoTextureOf(const SObject& node);
    // The shape being read names a bitmap by its id in the shape's movie.
    [[nodiscard]] GPUBitmapTexture* bitmapTexture(uint16_t characterId) override;
    // What scripts drew into a node as GPU path groups, built on first use and kept in the drawing's
    // command list until its geometry changes; null when nothing could be built.
    [[nodiscard]] GPUPathList* scriptPathsOf(NodeDrawing& drawing);
    // Drops the shapes and textures whose characters are gone.
    void dropUnowned();
    // A walk begins: drops what is gone, and ages the textures of script bitmap fills.
    void beginPass();
    // The characters whose shapes or textures are held.
    [[nodiscard]] size_t characterCount() const { return meshes_.size() + resources_.size(); }

    [[nodiscard]] bool modeFlag() const override { return false; }
    [[nodiscard]] GPUMesh* tessellate(bool secondForm, bool beyond16Bits) override;
    void adoptMesh(GPUMesh* mesh) override { meshes_.emplace_back(mesh); }
    void adopt(GpuCacheEntry* entry) override { resources_.push_back(entry); }
    void touch(GpuCacheEntry*) override {}
    void release(GpuCacheEntry* entry) override;

private:
    std::vector<std::unique_ptr<GPUMesh>> meshes_;
    std::vector<GpuCacheEntry*> resources_;
    GPUShapePathBuilder pathBuilder_;
    NodePictureTextures videoPictures_;
    SharedBitmapTextures bitmapTextures_;
    const CharacterRecord* tessellating_ = nullptr;  // the character being read
    bool missingBitmap_ = false;
    // The records' drop count at the last sweep for unowned leftovers.
    uint64_t sweptAtDrop_ = 0;
};

// The GPU draw pass of the render walk: hands every visible node's shapes to the GPU render
// interface under its context (matrix into the interface's world units, colour transform), turns
// clip layers (a node placed with a clip depth clips the following siblings up to that depth) and
// masks into stencil masks made of their subtrees' fills and glyph outlines, composites nodes of a
// blend mode above normal through a layer, and skips what lies outside the area being updated.
// Given the stage's caches, a cached node outside every clip bracket, mask and blend layer is drawn
// through its cache; inside them a filtered node's cache is placed under their stencil levels and layers.
class GPURenderWalk final : public GpuContentDrawer {
public:
    // area: the rectangle being updated, in target pixels; content: the bounds scaling grids are laid
    // over.
    // painted: the textures of painted nodes kept between walks (without, the walk keeps its own).
    GPURenderWalk(IGPURenderInterface& renderer, GPUCharacterShapes& shapes, const SRECT& area,
                  RenderContentSource& content, GpuCachedNodeDrawer* caches = nullptr,
                  PaintedNodeTextures* painted = nullptr);
    ~GPURenderWalk() override;
    GPURenderWalk(const GPURenderWalk&) = delete;
    GPURenderWalk& operator=(const GPURenderWalk&) = delete;

    // Renders node (the stage root, or any node) under the parent's context.
    void renderNode(SObject& node, const ClipContext& parent);
    // Whether the walk draws everything of root's subtree the software walk would: shapes, morph
    // shapes, bitmap characters, videos and script drawings (their bitmap fills and textured triangles of
    // 32-bit, 16-bit and palette bitmaps), static texts, text fields and text lines, in containers, of every
    // blend mode (alpha and erase groups draw nothing and a shader blend composites as a layer, as in the
    // rasteriser), without 3D; under a scaling grid (the node's own, or for a shape its parent's) shapes,
    // morph shapes and script drawings, strokes included; bitmaps, videos and text
    // take no grid. A
    // node drawn from its cache bitmap (on the cache path, or a filtered node's cache placed inside
    // a clip bracket, mask or blend layer) counts as drawn whatever lies below it; without caches, a node with cache reasons is refused,
    // and so is a text whose glyph outlines, as a clip, once passed what a mesh holds. enclosed:
    // root lies inside a clip bracket or is (or lies in) a clip layer, which draw nothing through a
    // cache. levels: the stencil levels open around root (masks, clip brackets, scroll rectangles
    // and cache clips); a tree nesting more than the target's stencil holds (stencilLevels) is
    // refused, for the rasteriser clips at any depth.
    [[nodiscard]] static bool canDraw(const SObject& root, GPUCharacterShapes& shapes,
                                      const GpuCachedNodeDrawer* caches = nullptr, bool enclosed = false,
                                      int32_t levels = 0,
                                      int32_t stencilLevels = IGPURenderInterface::kMaxStencilLevels);
    // The content of a cached node drawn without a cache bitmap.
    void drawContent(SObject& node, const ClipContext& own) override;
    bool drawsContentOnGpu(const SObject& node) override;
    void drawContentIntoPicture(SObject& node, const ClipContext& own, const SRECT& pixels) override;
    // Each node's update (its content and everything below it) is timed as a span of spans (null:
    // not timed).
    void recordSpans(RenderSpans* spans) { spans_ = spans; }

private:
    // What canDraw asks of a node's own content and children once the node is not drawn from a
    // cache bitmap, as a 3D node or through its filters.
    [[nodiscard]] static bool canDrawContent(const SObject& root, GPUCharacterShapes& shapes,
                                             const GpuCachedNodeDrawer* caches, bool enclosed, int32_t levels,
                                             int32_t stencilLevels);
    void updateRenderObject(SObject& node, const ClipContext& own);
    // The node's content and children under its context, cut to its scroll rectangle when it has one.
    void renderScrolled(SObject& node, const ClipContext& own, const std::optional<ScrollRectClip>& scroll);
    // The target pixels a blend layer over node (under matrix) must hold: what the subtree draws, out
    // to whole pixels; none when the caches cannot tell, and the layer then takes the clip's box.
    [[nodiscard]] std::optional<SRECT> layerArea(SObject& node, const MATRIX& matrix);
    // Renders a clip layer's bracket and returns the first sibling after it.
    SObject* renderClipBracket(SObject& clipLayer, const ClipContext& parent);
    // Draws the fills of source's subtree into the mask being begun; false when it has no shapes.
    bool drawMaskShapes(SObject& source, const ClipContext& sourceParent);
    // The node's own shapes (while a mask is drawn, only their fills, into the stencil); false when
    // it has none.
    bool drawOwnShapes(SObject& node, const ClipContext& own);
    // A bitmap character's pixels over its rectangle, as the node's pixel snapping places them.
    bool drawBitmap(const CharacterRecord& record, const ClipContext& own);
    // A video node's picture stretched over its frame.
    bool drawVideo(SObject& node, const CharacterRecord& record, const ClipContext& own);
    // A picture's texture stretched over frame (twips), placed as the bitmap's pixel snapping says.
    bool drawPicture(GPUBitmapTexture& texture, const BitmapRef& bitmap, const SRECT& frame, const ClipContext& own);
    // A text field's or text line's text: through the GPU when it draws there, else painted into a
    // bitmap.
    bool drawText(SObject& node, NodeTextContent& text, const ClipContext& own);
    // A text's glyph outlines (a field's, static text's or text line's) into the mask being drawn,
    // as the rasteriser clips by them (row by row when they are too dense to mesh, which marks the
    // node for the rasteriser from then on); false when the text has none (empty or blank).
    bool drawTextOutlines(SObject& node, const ClipContext& own);
    // The node's own content painted by the rasteriser into a bitmap of the target pixels it covers
    // in the area, drawn as one texture (what the GPU does not draw itself: device text, static
    // text that cannot be walked whole).
    bool drawThroughBitmap(SObject& node, const ClipContext& own);

    IGPURenderInterface& renderer_;
    GPUCharacterShapes& shapes_;
    GpuCachedNodeDrawer* caches_;
    RenderContentSource& content_;
    SRECT area_;        // target pixels
    SRECT worldArea_;   // the interface's world units, as the nodes' device bounds
    WalkOrigin origin_;
    // The stage's matrix to the frame's target, as the walk met the root.
    MATRIX stageToDevice_;
    int32_t bracketNesting_ = 0;  // clip brackets being drawn
    int32_t layerNesting_ = 0;    // blend layers begun
    // The innermost scroll rectangle along the axes as a stencil level (world units): the renderer's
    // mask nesting and the walk's layer nesting right after its level was begun (0 for none).
    struct ScrollCut {
        SRECT world;
        int32_t nesting = 0;
        int32_t layers = 0;
    };
    ScrollCut scrollCut_;
    PaintedNodeTextures ownPainted_;
    PaintedNodeTextures* painted_;
    RenderSpans* spans_ = nullptr;
};

// The stage window's GPU draw of a movie's display tree: the render walk over the characters' GPU
// shapes, which it keeps between frames.
class GPUMovieTreeRenderer final : public GpuTreeRenderer {
public:
    [[nodiscard]] bool canRender(const SObject& root, const GpuCachedNodeDrawer* caches,
                                 int32_t stencilLevels) override {
        return GPURenderWalk::canDraw(root, shapes_, caches, false, 0, stencilLevels);
    }
    void render(SObject& root, IGPURenderInterface& renderer, const ClipContext& stage, const SRECT& area,
                GpuCachedNodeDrawer* caches, RenderContentSource& content, RenderSpans* spans) override;
    [[nodiscard]] GPUCharacterShapes& shapes() { return shapes_; }

private:
    GPUCharacterShapes shapes_;
    PaintedNodeTextures painted_;
};

}  // namespace lumio
