#pragma once

#include "display/geom/SRECT.h"
#include "display/walk/ClipContext.h"
#include "render/gpu/shapes/ShapeStyleReader.h"

#include <memory>
#include <optional>
#include <unordered_map>

namespace lumio {

class IGPURenderInterface;
class SObject;
struct CharacterRecord;

// The GPU shapes of a movie's shape characters, read from their tag bytes on first use and kept
// while the renderer's resources last; every node showing a character draws the same shapes. A
// character whose records are damaged keeps its empty result and draws nothing.
class GPUCharacterShapes final : public ShapeDefinitionSource {
public:
    // The shapes of a shape character; null for other kinds and damaged records.
    [[nodiscard]] const ShapeStyleReader::ShapeList* shapesOf(const CharacterRecord& record);
    // Bitmap fills draw nothing until bitmaps carry textures.
    [[nodiscard]] GPUTextureSource* bitmapTexture(uint16_t /*characterId*/) override { return nullptr; }
    void clear() { shapes_.clear(); }
    [[nodiscard]] size_t characterCount() const { return shapes_.size(); }

private:
    std::unordered_map<const CharacterRecord*, std::optional<ShapeStyleReader::ShapeList>> shapes_;
};

// The GPU draw pass of the render walk: hands every visible node's shapes to the GPU render
// interface under its context (matrix into the interface's world units, colour transform), turns
// clip layers (a node placed with a clip depth clips the following siblings up to that depth) and
// masks into stencil masks made of their subtrees' fills, composites nodes of a blend mode above
// normal through a layer, and skips what lies outside the area being updated.
class GPURenderWalk {
public:
    GPURenderWalk(IGPURenderInterface& renderer, GPUCharacterShapes& shapes, const SRECT& updateArea)
        : renderer_(renderer), shapes_(shapes), updateArea_(updateArea) {}

    // Renders node (the stage root, or any node) under the parent's context.
    void renderNode(SObject& node, const ClipContext& parent);

private:
    void updateRenderObject(SObject& node, const ClipContext& own);
    // Renders a clip layer's bracket and returns the first sibling after it.
    SObject* renderClipBracket(SObject& clipLayer, const ClipContext& parent);
    // Draws the fills of source's subtree into the mask being begun.
    void drawMaskShapes(SObject& source, const ClipContext& sourceParent);
    // The node's own shapes (while a mask is drawn, only their fills, into the stencil); false when
    // it has none.
    bool drawOwnShapes(SObject& node, const ClipContext& own);
    [[nodiscard]] ClipContext contextAbove(const SObject& node) const;

    IGPURenderInterface& renderer_;
    GPUCharacterShapes& shapes_;
    SRECT updateArea_;
    ClipContext stage_;
};

}  // namespace lumio
