/*
 * Draws a display tree through a GPU render interface and decides beforehand whether it can.
 * canDraw walks the subtree and, on the way, fills the shape and texture caches that the drawing
 * pass then reads. Drawing goes from renderNode to updateRenderObject and back for the children,
 * with a ClipContext copied and extended at each level. Mask partners and clip layers pass through
 * drawMaskShapes between beginMask and endMaskContent, and popMask ends their effect.
 * GPUCharacterShapes is itself the source its style readers ask for bitmaps, so readingMovie_ and
 * missingBitmap_ hold state for the one shape being read.
 */
#include "render/gpu/shapes/GPURenderWalk.h"

#include "display/drawing/RectangleEdges.h"
#include "display/geom/ColorTransformCombine.h"
#include "display/geom/RectOps.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "render/bitmap/BitmapRef.h"
#include "render/gpu/IGPURenderInterface.h"

#include <vector>

namespace lumio {

namespace {

// The record a node shows, with an import resolved to its target; null without one.
const CharacterRecord* gpuWalkCharacterOf(const SObject& node) {
    const CharacterRecord* record = node.character();
    // An import is followed one step only. canDraw and drawOwnShapes both resolve through here, so
    // they judge and draw the same record.
    if (record != nullptr && record->kind == CharacterKind::ImportPlaceholder) record = record->importTarget;
    return record;
}

// A fill the walk cannot sample: a script bitmap fill, whose pixels have no texture here.
bool gpuWalkUntexturedFill(const GPURenderParams* fill) {
    return fill != nullptr && fill->kind == GPUFillKind::Bitmap &&
           static_cast<const GPUBitmapParams*>(fill)->textureSource == nullptr;
}

// Whether every group of a script drawing can be drawn: no triangles, no untextured bitmap fill.
bool gpuWalkDrawablePaths(const GPUPathList& paths) {
    for (const GPUPathList::Entry& entry : paths.entries()) {
        if (entry.triangles != nullptr) return false;
        const GPUShape* shape = static_cast<const GPUShapePathGroup&>(*entry.group).shape();
        // An entry without a shape has nothing to sample, and drawOwnShapes skips it too.
        if (shape == nullptr) continue;
        for (size_t i = 0; i < shape->fillCount(); ++i) {
            if (gpuWalkUntexturedFill(shape->fillRecord(i))) return false;
        }
        for (size_t i = 0; i < shape->lineCount(); ++i) {
            const GPULineParams* line = shape->lineRecord(i);
            if (line != nullptr && gpuWalkUntexturedFill(line->fill.get())) return false;
        }
    }
    return true;
}

// A bound of the character beyond the 16-bit range asks the builder for wide coordinates.
bool gpuWalkBeyond16Bits(const SRECT& bounds) {
    constexpr int32_t kLimit = 32767;
    // The range is symmetric, so -32768 already counts as beyond it although 16 bits could hold
    // it. Empty bounds never ask for wide coordinates.
    return !bounds.isEmpty() && (bounds.xmin < -kLimit || bounds.ymin < -kLimit || bounds.xmax > kLimit ||
                                 bounds.ymax > kLimit);
}

}  // namespace

const GPUCharacterShapes::Entry* GPUCharacterShapes::entryOf(const CharacterRecord& record) {
    const bool morph = record.kind == CharacterKind::MorphShape;
    if ((record.kind != CharacterKind::Shape && !morph) || record.movie == nullptr || record.span.empty()) return nullptr;
    // The entry goes into the map before anything is read, so a character whose reading fails is
    // not read again until clear(). The returned pointer survives later insertions, because
    // unordered_map does not move its elements, but not clear().
    auto [it, added] = shapes_.try_emplace(&record);
    if (!added) return &it->second;
    // Set for the length of the read, because bitmapTexture looks ids up in this movie. That path
    // adds to textures_ and not to shapes_, so the iterator held here stays valid.
    readingMovie_ = record.movie;
    missingBitmap_ = false;
    DataBlock* block = record.movie->dataBlock();
    // The span must point into the movie's own data block, since the reader works with offsets
    // from its start: a span 100 bytes in and 40 long is read from 100 to 140.
    const int32_t start = static_cast<int32_t>(record.span.data - block->data());
    LmvReader reader;
    reader.attachShared(block, start, start + static_cast<int32_t>(record.span.length));
    const bool wide = gpuWalkBeyond16Bits(record.bounds) || (morph && gpuWalkBeyond16Bits(record.shape.endBounds));
    if (morph) {
        MorphStyleReader morphReader(reader, *this, record.tagCode == static_cast<uint16_t>(TagCode::DefineMorphShape2));
        GPUMorphShapeRecorder recorder;
        it->second.morphs = morphReader.readMorphShape(recorder, wide);
    } else {
        const bool withAlpha = record.tagCode == static_cast<uint16_t>(TagCode::DefineShape3) ||
                               record.tagCode == static_cast<uint16_t>(TagCode::DefineShape4);
        const bool lines2 = record.tagCode == static_cast<uint16_t>(TagCode::DefineShape4);
        const bool evenOdd = (record.shape.flags & 0x04) == 0;
        ShapeStyleReader shapeReader(reader, *this, withAlpha, lines2, evenOdd);
        GPUShapeBuilder builder;
        it->second.shapes = shapeReader.readShape(builder, wide);
    }
    it->second.missingBitmaps = missingBitmap_;
    readingMovie_ = nullptr;
    return &it->second;
}

GPUBitmapTexture* GPUCharacterShapes::textureOf(const CharacterRecord& record) {
    if (record.kind != CharacterKind::Bitmap) return nullptr;
    // The null pointer of a bitmap without pixels stays in the map as well, so the lookup is not
    // repeated until clear().
    auto [it, added] = textures_.try_emplace(&record);
    if (added) {
        const BitmapRef* bitmap = characterBitmap(record);
        if (bitmap != nullptr) it->second = std::make_unique<GPUBitmapTexture>(bitmap->bitmap());
    }
    return it->second.get();
}

GPUTextureSource* GPUCharacterShapes::bitmapTexture(uint16_t characterId) {
    const CharacterRecord* record = readingMovie_ != nullptr ? readingMovie_->dictionary().find(characterId) : nullptr;
    GPUBitmapTexture* texture = record != nullptr ? textureOf(*record) : nullptr;
    // A miss is only noted here; entryOf copies the flag into the entry, and canDraw refuses the
    // tree for it.
    if (texture == nullptr) missingBitmap_ = true;
    return texture;
}

GPUPathList* GPUCharacterShapes::scriptPathsOf(NodeDrawing& drawing) {
    GraphicsCommandList& list = drawing.commands();
    // Null here means an empty drawing, while null from the line below means nothing could be
    // built; canDraw tests the command count first to tell the two apart.
    if (list.commandCount() == 0) return nullptr;
    return gpuPathsFor(list, 0, pathBuilder_);
}

GPURenderWalk::GPURenderWalk(IGPURenderInterface& renderer, GPUCharacterShapes& shapes, const SRECT& area)
    : renderer_(renderer), shapes_(shapes), area_(area) {
    const int32_t scale = renderer.renderScale();
    // Node bounds are compared in world units, so the pixel area is scaled once: with a scale of
    // 4, pixels 10 to 50 become 40 to 200.
    worldArea_ = area.isEmpty() ? area : SRECT{area.xmin * scale, area.xmax * scale, area.ymin * scale, area.ymax * scale};
}

// Hidden nodes count too: a mask's subtree clips whether its nodes are visible or not.
bool GPURenderWalk::canDraw(const SObject& root, GPUCharacterShapes& shapes) {
    if (root.textContent() != nullptr || root.is3D() || root.needsBitmapCache()) return false;
    if (NodeDrawing* drawing = root.graphics(); drawing != nullptr && drawing->commands().commandCount() != 0) {
        const GPUPathList* paths = shapes.scriptPathsOf(*drawing);
        if (paths == nullptr || !gpuWalkDrawablePaths(*paths)) return false;
    }
    // Alpha, erase and shader blends take the layer below them.
    const uint8_t blend = root.auxiliary().blendMode;
    if (blend == 11 || blend == 12 || blend == 15) return false;
    // A node without a record passes this step and is then judged by its children.
    if (const CharacterRecord* record = gpuWalkCharacterOf(root)) {
        if (!record->scalingGrid.isEmpty()) return false;
        switch (record->kind) {
            case CharacterKind::Shape:
            case CharacterKind::MorphShape: {
                const GPUCharacterShapes::Entry* entry = shapes.entryOf(*record);
                if (entry == nullptr || entry->missingBitmaps) return false;
                break;
            }
            case CharacterKind::Bitmap:
                if (shapes.textureOf(*record) == nullptr) return false;
                break;
            case CharacterKind::Sprite:
            case CharacterKind::Button:
            case CharacterKind::LoadedMovieRoot:
            case CharacterKind::TimelineRoot: break;
            default: return false;
        }
    }
    for (const SObject* child = root.firstChild(); child != nullptr; child = child->nextSibling()) {
        if (!canDraw(*child, shapes)) return false;
    }
    return true;
}

void GPUMovieTreeRenderer::render(SObject& root, IGPURenderInterface& renderer, const ClipContext& stage,
                                  const SRECT& area) {
    GPURenderWalk walk(renderer, shapes_, area);
    walk.renderNode(root, stage);
}

ClipContext GPURenderWalk::contextAbove(const SObject& node) const {
    std::vector<const SObject*> chain;
    // Collected from the node upwards and applied in reverse, because each context builds on the
    // one above it. The node itself is left out, as drawMaskShapes applies it.
    for (const SObject* a = node.parent(); a != nullptr; a = a->parent()) chain.push_back(a);
    ClipContext context = stage_;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) context.applyNode(**it);
    return context;
}

void GPURenderWalk::renderNode(SObject& node, const ClipContext& parent) {
    // The root's context is kept so that contextAbove can start from it for masks elsewhere in the
    // tree.
    if (node.parent() == nullptr) stage_ = parent;
    // Masks draw only as clips; hidden nodes not at all.
    if (!node.has(SObjectFlag::Visible) || node.has(SObjectFlag::IsMask)) return;
    ClipContext own = parent;
    own.applyNode(node);
    const uint8_t blend = node.auxiliary().blendMode;
    // When no layer can be opened the node is drawn without one, and endLayer must then not run.
    // The layer opens before the mask and closes after popMask, so the two nest.
    const bool layered = blend > SObjectAuxiliaryData::kNormalBlendMode && renderer_.beginLayer(nullptr);
    if (SObject* mask = node.maskPartner()) {
        renderer_.beginMask(area_);
        // The mask may hang under another parent, so its context is rebuilt from the root and not
        // taken from this node.
        drawMaskShapes(*mask, contextAbove(*mask));
        renderer_.endMaskContent();
        updateRenderObject(node, own);
        renderer_.popMask();
    } else {
        updateRenderObject(node, own);
    }
    if (layered) renderer_.endLayer(blend);
}

void GPURenderWalk::updateRenderObject(SObject& node, const ClipContext& own) {
    // A node outside the area or fully transparent issues no draw of its own, yet its children are
    // still visited and tested by their own bounds.
    if (!rectIntersection(node.drawnBounds, worldArea_).isEmpty() && !isFullyTransparent(own.colorTransform) &&
        drawOwnShapes(node, own)) {
        node.set(SObjectFlag::Drawn);
    }
    for (SObject* child = node.firstChild(); child != nullptr;) {
        if (child->auxiliary().clipDepth != 0) {
            // The bracket draws the siblings it clips and returns the first one past it, so the
            // loop must not advance by itself.
            child = renderClipBracket(*child, own);
            continue;
        }
        renderNode(*child, own);
        child = child->nextSibling();
    }
}

SObject* GPURenderWalk::renderClipBracket(SObject& clipLayer, const ClipContext& parent) {
    renderer_.beginMask(area_);
    drawMaskShapes(clipLayer, parent);
    renderer_.endMaskContent();
    const int32_t clipDepth = clipLayer.auxiliary().clipDepth;
    SObject* sibling = clipLayer.nextSibling();
    // Relies on siblings in ascending depth, as the first one deeper than clipDepth ends the
    // bracket. For a layer at depth 3 with clipDepth 7, siblings at 5 and 7 are clipped and one at
    // 9 is returned.
    while (sibling != nullptr && sibling->depth <= clipDepth) {
        if (sibling->auxiliary().clipDepth != 0) {
            // A nested clip layer draws its siblings inside both masks, and this loop goes on from
            // the one it returns.
            sibling = renderClipBracket(*sibling, parent);
            continue;
        }
        renderNode(*sibling, parent);
        sibling = sibling->nextSibling();
    }
    renderer_.popMask();
    return sibling;
}

void GPURenderWalk::drawMaskShapes(SObject& source, const ClipContext& sourceParent) {
    // Neither visibility nor bounds are tested here, so hidden nodes still shape the mask.
    source.set(SObjectFlag::Drawn);
    const ClipContext own = ClipContext::fromParent(sourceParent, source);
    (void)drawOwnShapes(source, own);
    for (SObject* child = source.firstChild(); child != nullptr; child = child->nextSibling()) {
        drawMaskShapes(*child, own);
    }
}

bool GPURenderWalk::drawOwnShapes(SObject& node, const ClipContext& own) {
    GPURenderRecord draw;
    draw.matrix = own.matrix;
    draw.colorTransform = own.colorTransform;
    // The script drawing lies under the character's content.
    bool drawn = false;
    if (NodeDrawing* drawing = node.graphics()) {
        if (const GPUPathList* paths = shapes_.scriptPathsOf(*drawing)) {
            for (const GPUPathList::Entry& entry : paths->entries()) {
                GPUShape* shape = entry.group != nullptr ? static_cast<GPUShapePathGroup&>(*entry.group).shape() : nullptr;
                // The draw call stands left of the || so that it runs even after an earlier shape
                // has drawn; the loops below do the same.
                if (shape != nullptr) drawn = shape->draw(renderer_, draw, nullptr) || drawn;
            }
        }
    }
    const CharacterRecord* record = gpuWalkCharacterOf(node);
    // entryOf returns null for bitmaps, so they leave here, still reporting what the script
    // drawing drew.
    if (record != nullptr && record->kind == CharacterKind::Bitmap) return drawBitmap(*record, own) || drawn;
    const GPUCharacterShapes::Entry* entry = record != nullptr ? shapes_.entryOf(*record) : nullptr;
    if (entry == nullptr) return drawn;
    if (entry->shapes) {
        for (const std::unique_ptr<GPUShape>& shape : *entry->shapes) drawn = shape->draw(renderer_, draw, nullptr) || drawn;
    }
    // A ratio of 32768 gives 0.5 and 65535 about 0.99998, so the end shape is approached but not
    // quite reached.
    if (entry->morphs) {
        // The node's ratio runs to 65535, mixed as t / 65536 like the software morph.
        const float ratio = static_cast<float>(node.auxiliary().ratio) / 65536.0f;
        for (const std::unique_ptr<GPUMorphShape>& shape : *entry->morphs) {
            drawn = shape->draw(renderer_, draw, nullptr, ratio) || drawn;
        }
    }
    return drawn;
}

bool GPURenderWalk::drawBitmap(const CharacterRecord& record, const ClipContext& own) {
    GPUBitmapTexture* texture = shapes_.textureOf(record);
    const BitmapRef* bitmap = characterBitmap(record);
    if (texture == nullptr || bitmap == nullptr || texture->width() <= 0 || texture->height() <= 0) return false;
    constexpr float kTwipsPerPixel = 20.0f;
    GPUBitmapParams fill;
    fill.textureSource = texture;
    fill.smooth = bitmap->smoothing ? 1 : 0;
    // The quad below is in twips, 20 to a pixel, and the fill matrix scales the pixels to match: a
    // 100 by 50 bitmap covers 2000 by 1000.
    fill.setFloatMatrix({kTwipsPerPixel, 0.0f, 0.0f, kTwipsPerPixel, 0.0f, 0.0f});
    GPURenderRecord draw;
    draw.matrix = placeBitmap(own.matrix, renderer_.renderScale(), static_cast<uint8_t>(bitmap->pixelSnapping)).matrix;
    draw.colorTransform = own.colorTransform;
    if (!renderer_.setupFill(draw, nullptr, 0, fill, nullptr, 0, nullptr)) return false;
    return renderer_.drawQuad(0.0f, 0.0f, kTwipsPerPixel * static_cast<float>(texture->width()),
                              kTwipsPerPixel * static_cast<float>(texture->height()));
}

}  // namespace lumio
