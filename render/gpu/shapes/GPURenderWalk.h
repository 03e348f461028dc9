#pragma once

#include "display/geom/SRECT.h"
#include "display/render/GpuTreeRenderer.h"
#include "display/walk/ClipContext.h"
#include "render/gpu/shapes/GPUBitmapTexture.h"
#include "render/gpu/shapes/GPUPathShapes.h"
#include "render/gpu/shapes/MorphStyleReader.h"
#include "render/gpu/shapes/ShapeStyleReader.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace lumio {

class IGPURenderInterface;
class NodeDrawing;
class SObject;
class ScriptPlayer;
struct CharacterRecord;

// The GPU shapes of a movie's shape and morph shape characters, read from their tag bytes on first
// use, and the textures of its bitmap characters; every node showing a character draws the same
// shapes and texture. A character whose records are damaged keeps its empty result and draws nothing.
class GPUCharacterShapes final : public ShapeDefinitionSource {
public:
    struct Entry {
        std::optional<ShapeStyleReader::ShapeList> shapes;
        std::optional<MorphStyleReader::MorphList> morphs;
        bool missingBitmaps = false;  // a fill names a bitmap without pixels
    };
    // The shapes of a shape or morph shape character; null for other kinds.
    [[nodiscard]] const Entry* entryOf(const CharacterRecord& record);
    // The texture of a movie bitmap character's pixels; null for other kinds and bitmaps without.
    [[nodiscard]] GPUBitmapTexture* textureOf(const CharacterRecord& record);
    // The shape being read names a bitmap by its id in the shape's movie.
    [[nodiscard]] GPUTextureSource* bitmapTexture(uint16_t characterId) override;
    // What scripts drew into a node as GPU path groups, built on first use and kept in the drawing's
    // command list until its geometry changes; null when nothing could be built.
    [[nodiscard]] GPUPathList* scriptPathsOf(NodeDrawing& drawing);
    void clear() {
        shapes_.clear();
        textures_.clear();
    }
    [[nodiscard]] size_t characterCount() const { return shapes_.size(); }

private:
    std::unordered_map<const CharacterRecord*, Entry> shapes_;
    std::unordered_map<const CharacterRecord*, std::unique_ptr<GPUBitmapTexture>> textures_;
    GPUShapePathBuilder pathBuilder_;
    ScriptPlayer* readingMovie_ = nullptr;  // of the shape being read
    bool missingBitmap_ = false;
};

// The GPU draw pass of the render walk: hands every visible node's shapes to the GPU render
// interface under its context (matrix into the interface's world units, colour transform), turns
// clip layers (a node placed with a clip depth clips the following siblings up to that depth) and
// masks into stencil masks made of their subtrees' fills, composites nodes of a blend mode above
// normal through a layer, and skips what lies outside the area being updated.
class GPURenderWalk {
public:
    // area: the rectangle being updated, in target pixels.
    GPURenderWalk(IGPURenderInterface& renderer, GPUCharacterShapes& shapes, const SRECT& area);

    // Renders node (the stage root, or any node) under the parent's context.
    void renderNode(SObject& node, const ClipContext& parent);
    // Whether the walk draws everything of root's subtree the software walk would: shapes, morph
    // shapes, bitmap characters and script drawings without bitmap fills or triangles, in
    // containers, without texts, caches, 3D, scaling grids or blend modes that need the layer below.
    [[nodiscard]] static bool canDraw(const SObject& root, GPUCharacterShapes& shapes);

private:
    void updateRenderObject(SObject& node, const ClipContext& own);
    // Renders a clip layer's bracket and returns the first sibling after it.
    SObject* renderClipBracket(SObject& clipLayer, const ClipContext& parent);
    // Draws the fills of source's subtree into the mask being begun.
    void drawMaskShapes(SObject& source, const ClipContext& sourceParent);
    // The node's own shapes (while a mask is drawn, only their fills, into the stencil); false when
    // it has none.
    bool drawOwnShapes(SObject& node, const ClipContext& own);
    // A bitmap character's pixels over its rectangle, as the node's pixel snapping places them.
    bool drawBitmap(const CharacterRecord& record, const ClipContext& own);
    [[nodiscard]] ClipContext contextAbove(const SObject& node) const;

    IGPURenderInterface& renderer_;
    GPUCharacterShapes& shapes_;
    SRECT area_;        // target pixels
    SRECT worldArea_;   // the interface's world units, as the nodes' device bounds
    ClipContext stage_;
};

// The stage window's GPU draw of a movie's display tree: the render walk over the characters' GPU
// shapes, which it keeps between frames.
class GPUMovieTreeRenderer final : public GpuTreeRenderer {
public:
    [[nodiscard]] bool canRender(const SObject& root) override { return GPURenderWalk::canDraw(root, shapes_); }
    void render(SObject& root, IGPURenderInterface& renderer, const ClipContext& stage, const SRECT& area) override;
    [[nodiscard]] GPUCharacterShapes& shapes() { return shapes_; }

private:
    GPUCharacterShapes shapes_;
};

}  // namespace lumio
