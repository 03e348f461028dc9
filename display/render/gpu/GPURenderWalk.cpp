#include "display/render/gpu/GPURenderWalk.h"

#include "display/drawing/NodeTextContent.h"
#include "display/drawing/RectangleEdges.h"
#include "base/geom/ColorTransformCombine.h"
#include "base/geom/RectOps.h"
#include "display/list/NodeDrawing.h"
#include "display/list/NodeRenderingState.h"
#include "display/list/SObject.h"
#include "display/render/RenderContentSource.h"
#include "display/render/RenderSpans.h"
#include "display/walk/Scale9Context.h"
#include "display/walk/ScrollRectClip.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/DataBlock.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/display/BitmapNodeDrawing.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "player/movie/display/ShownCharacter.h"
#include "player/movie/shapes/GpuTextDrawing.h"
#include "player/movie/video/VideoNodePicture.h"
#include "render/bitmap/BitmapRef.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/GPUQuadFill.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/shapes/GPUClipEdgeShape.h"
#include "render/software/RColor.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"
#include "render/window/CacheTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumio {

namespace {

// A rectangle's corners, in order round it.
void gpuWalkRectCorners(const SRECT& rect, SPOINT (&corners)[4]) {
    corners[0] = {rect.xmin, rect.ymin};
    corners[1] = {rect.xmax, rect.ymin};
    corners[2] = {rect.xmax, rect.ymax};
    corners[3] = {rect.xmin, rect.ymax};
}

// A scale-9 mapping as the renderer's grid draw takes it.
GPUScale9Record gpuWalkScale9Record(const Scale9Mapping& mapping) {
    GPUScale9Record record;
    record.inner = mapping.grid();
    for (int32_t i = 0; i < 9; ++i) record.slices[static_cast<size_t>(i)] = mapping.region(i);
    record.toRoot = mapping.post;
    record.composite = mapping.pre;
    return record;
}

// A bound of the character beyond the 16-bit range asks the builder for wide coordinates.
bool gpuWalkBeyond16Bits(const SRECT& bounds) {
    constexpr int32_t kLimit = 32767;
    return !bounds.isEmpty() && (bounds.xmin < -kLimit || bounds.ymin < -kLimit || bounds.xmax > kLimit ||
                                 bounds.ymax > kLimit);
}

// A shape or morph shape character's shapes, as its meshes keep them.
class GPUCharacterMesh final : public GPUMesh {
public:
    GPUCharacterShapes::Entry entry;
};

// A bitmap character's hold on the texture of its pixels, as its resource cache keeps it.
class GPUCharacterTexture final : public CachedResourceObject {
public:
    explicit GPUCharacterTexture(std::shared_ptr<GPUBitmapTexture> shown) : texture(std::move(shown)) {}
    [[nodiscard]] uint32_t size() const override {
        return static_cast<uint32_t>(texture->width()) * static_cast<uint32_t>(texture->height()) * 4u;
    }
    std::shared_ptr<GPUBitmapTexture> texture;
};

// The key of a bitmap character's texture in its resource cache.
constexpr uint32_t kGpuWalkTextureKey = 1;

bool gpuWalkShapeKind(const CharacterRecord& record) {
    return (record.kind == CharacterKind::Shape || record.kind == CharacterKind::MorphShape) && record.movie != nullptr &&
           !record.span.empty();
}

// DefineShape4 or DefineMorphShape2.
bool gpuWalkSecondForm(const CharacterRecord& record) {
    return record.kind == CharacterKind::MorphShape ? isSecondMorphForm(record) : shapeTagFormOf(record).lineStyle2;
}

bool gpuWalkWide(const CharacterRecord& record) {
    return gpuWalkBeyond16Bits(record.bounds) ||
           (record.kind == CharacterKind::MorphShape && gpuWalkBeyond16Bits(record.shape.endBounds));
}

// Whether the node blends by the alpha or erase mode: the rasteriser paints no fill nested in such
// a group (its frames are not drawn over a GPU companion), so neither does the walk.
bool gpuWalkSkipsBlend(const SObject& node) {
    const uint8_t blend = node.auxiliary().blendMode;
    return blend == static_cast<uint8_t>(BlendMode::Alpha) || blend == static_cast<uint8_t>(BlendMode::Erase);
}

// The mode a node's group layer is composited by. A shader blend has no program to run (the
// shader runtime compiles none), so its group composites by plain source-over, as the rasteriser
// blends a level of that mode without a shader job: the layer mode.
uint8_t gpuWalkLayerBlend(const SObject& node) {
    const uint8_t blend = node.auxiliary().blendMode;
    return blend == static_cast<uint8_t>(BlendMode::Shader) ? static_cast<uint8_t>(BlendMode::Layer) : blend;
}

}  // namespace

GPUCharacterShapes::~GPUCharacterShapes() {
    // Destroyed meshes clear their characters' slots; entries still cached are taken out first.
    for (GpuCacheEntry* entry : resources_) {
        if (entry->onEvict != nullptr) entry->onEvict(*entry, entry->evictionUser);
        delete entry;
    }
}

const GPUCharacterShapes::Entry* GPUCharacterShapes::entryOf(const CharacterRecord& record) {
    if (!gpuWalkShapeKind(record)) return nullptr;
    tessellating_ = &record;
    GPUMesh* mesh = ensureCharacterMesh(record.gpuData().meshes, *this, gpuWalkSecondForm(record), gpuWalkWide(record));
    tessellating_ = nullptr;
    return &static_cast<GPUCharacterMesh&>(*mesh).entry;
}

bool GPUCharacterShapes::drawCharacter(const CharacterRecord& record, IGPURenderInterface& renderer,
                                       const GPURenderRecord& draw, float ratio, const GPUScale9Record* scale9) {
    const bool morph = record.kind == CharacterKind::MorphShape;
    if (!gpuWalkShapeKind(record) || skipsTransparentShape(modeFlag(), draw.colorTransform, morph)) return false;
    const Entry* entry = entryOf(record);
    if (entry == nullptr) return false;
    bool drew = false;
    if (entry->shapes) {
        for (const std::unique_ptr<GPUShape>& shape : *entry->shapes) drew = shape->draw(renderer, draw, scale9) || drew;
    }
    if (entry->morphs) {
        for (const std::unique_ptr<GPUMorphShape>& shape : *entry->morphs) {
            drew = shape->draw(renderer, draw, scale9, ratio) || drew;
        }
    }
    return drew;
}

GPUMesh* GPUCharacterShapes::tessellate(bool secondForm, bool beyond16Bits) {
    const CharacterRecord& record = *tessellating_;
    auto mesh = std::make_unique<GPUCharacterMesh>();
    missingBitmap_ = false;
    const int32_t start = spanStartInMovie(record);
    LmvReader reader;
    reader.attachShared(record.movie->dataBlock(), start, start + static_cast<int32_t>(record.span.length));
    if (record.kind == CharacterKind::MorphShape) {
        MorphStyleReader morphReader(reader, *this, secondForm);
        GPUMorphShapeRecorder recorder;
        mesh->entry.morphs = morphReader.readMorphShape(recorder, beyond16Bits);
    } else {
        const ShapeTagForm form = shapeTagFormOf(record);
        ShapeStyleReader shapeReader(reader, *this, form.withAlpha, form.lineStyle2, !form.nonZeroWinding);
        GPUShapeBuilder builder;
        mesh->entry.shapes = shapeReader.readShape(builder, beyond16Bits);
    }
    mesh->entry.missingBitmaps = missingBitmap_;
    return mesh.release();
}

GPUBitmapTexture* GPUCharacterShapes::textureOf(const CharacterRecord& record) {
    if (record.kind != CharacterKind::Bitmap && record.kind != CharacterKind::BitmapObject) return nullptr;
    const std::shared_ptr<BitmapRef> shown = sharedCharacterBitmap(record);
    if (shown == nullptr) return nullptr;
    CharacterResourceCache& resources = record.gpuData().resources;
    if (CachedResourceObject* kept = resources.find(this, kGpuWalkTextureKey)) {
        GPUBitmapTexture& texture = *static_cast<GPUCharacterTexture&>(*kept).texture;
        if (texture.shows(shown->bitmap())) return &texture;
        // A bitmap object given another bitmap gets a texture of that one.
        resources.clear(this);
    }
    auto made = std::make_unique<GPUCharacterTexture>(bitmapTextures_.textureOf(shown->sharedBitmap()));
    GPUBitmapTexture* texture = made->texture.get();
    return resources.store(this, kGpuWalkTextureKey, std::move(made)) ? texture : nullptr;
}

GPUBitmapTexture* GPUCharacterShapes::videoTextureOf(const SObject& node) {
    std::shared_ptr<const BitmapRef> picture = sharedShownVideoPicture(node);
    return picture != nullptr ? &videoPictures_.textureOf(node, std::move(picture)) : nullptr;
}

GPUBitmapTexture* GPUCharacterShapes::bitmapTexture(uint16_t characterId) {
    const CharacterRecord* record =
        tessellating_ != nullptr ? tessellating_->movie->dictionary().find(characterId) : nullptr;
    GPUBitmapTexture* texture = record != nullptr ? textureOf(*record) : nullptr;
    if (texture == nullptr) missingBitmap_ = true;
    return texture;
}

void GPUCharacterShapes::release(GpuCacheEntry* entry) {
    resources_.erase(std::remove(resources_.begin(), resources_.end(), entry), resources_.end());
    delete entry;
}

void GPUCharacterShapes::beginPass() {
    dropUnowned();
    pathBuilder_.beginPass();
    videoPictures_.beginPass();
    bitmapTextures_.dropUnheld();
}

void GPUCharacterShapes::dropUnowned() {
    // A record going away unhooks its meshes and cache entries; while none went there is nothing
    // to sweep.
    const uint64_t dropped = CharacterRecord::GpuData::droppedCount();
    if (dropped == sweptAtDrop_) return;
    sweptAtDrop_ = dropped;
    std::erase_if(meshes_, [](const std::unique_ptr<GPUMesh>& mesh) { return !mesh->onDestroy; });
    std::erase_if(resources_, [](GpuCacheEntry* entry) {
        if (entry->evictionUser != nullptr) return false;
        delete entry;
        return true;
    });
}

GPUPathList* GPUCharacterShapes::scriptPathsOf(NodeDrawing& drawing) {
    GraphicsCommandList& list = drawing.commands();
    if (list.commandCount() == 0) return nullptr;
    return gpuPathsFor(list, 0, pathBuilder_);
}

GPURenderWalk::GPURenderWalk(IGPURenderInterface& renderer, GPUCharacterShapes& shapes, const SRECT& area,
                             RenderContentSource& content, GpuCachedNodeDrawer* caches,
                             PaintedNodeTextures* painted)
    : renderer_(renderer), shapes_(shapes), caches_(caches), content_(content), area_(area),
      painted_(painted != nullptr ? painted : &ownPainted_) {
    shapes_.beginPass();
    painted_->beginPass();
    const int32_t scale = renderer.renderScale();
    worldArea_ = area.isEmpty() ? area : SRECT{area.xmin * scale, area.xmax * scale, area.ymin * scale, area.ymax * scale};
}

GPURenderWalk::~GPURenderWalk() = default;

// Hidden nodes count too: a mask's subtree clips whether its nodes are visible or not.
bool GPURenderWalk::canDraw(const SObject& root, GPUCharacterShapes& shapes, const GpuCachedNodeDrawer* caches,
                            bool enclosed, int32_t levels, int32_t stencilLevels) {
    // The node's own levels: its mask, its scroll rectangle (a cache bitmap placed or drawn through
    // clips by it alone) and a text field's mask about its glyphs. Two levels stay free for the
    // frame's dirty rectangles (their mask and the one drawn inside).
    const bool fromBitmap =
        caches != nullptr && !enclosed && !RenderWalk::bypassesCaches(root) && caches->drawsFromBitmap(root);
    levels += (root.maskPartner() != nullptr ? 1 : 0) + (scrollRectShownArea(root) ? 1 : 0) +
              (root.textContent() != nullptr ? 1 : 0);
    if (levels > stencilLevels - 2) return false;
    // A cache bitmap holds whatever the rasteriser drew of the node's content.
    if (fromBitmap) return true;
    if (const NodeRenderingState* state = root.renderingState(); state != nullptr && state->clipOutlinesUnmeshable) {
        return false;
    }
    // A 3D node is drawn through its projected cache (its own mask or blend mode aside, which the
    // rasteriser's walk draws it flat under), the 3D nodes below it through theirs.
    if (root.is3D()) return caches != nullptr && !RenderWalk::bypassesCaches(root) && caches->drawsProjected(root);
    // Without caches, a node asking for one would lose its scroll rectangle, background and filters.
    if (caches == nullptr && root.needsBitmapCache()) return false;
    // Off the cache path (in a clip bracket, under a mask or in a blend layer) a filtered node's
    // cache is placed inside its clips, whatever lies below it; one its cache cannot place is left
    // to the rasteriser's walk.
    if (const NodeRenderingState* state = root.renderingState();
        caches != nullptr && state != nullptr && state->hasFilters()) {
        return caches->drawsFromBitmap(root);
    }
    // Alpha and erase groups draw nothing.
    if (gpuWalkSkipsBlend(root)) return true;
    return canDrawContent(root, shapes, caches, enclosed, levels, stencilLevels);
}

bool GPURenderWalk::canDrawContent(const SObject& root, GPUCharacterShapes& shapes, const GpuCachedNodeDrawer* caches,
                                   bool enclosed, int32_t levels, int32_t stencilLevels) {
    if (NodeDrawing* drawing = root.graphics(); drawing != nullptr && drawing->commands().commandCount() != 0) {
        if (shapes.scriptPathsOf(*drawing) == nullptr) return false;
    }
    // A node with text content shows that content, not its character.
    const CharacterRecord* shown = root.textContent() == nullptr ? shownCharacterOf(root) : nullptr;
    if (const CharacterRecord* record = shown) {
        switch (record->kind) {
            case CharacterKind::Shape:
            case CharacterKind::MorphShape: {
                const GPUCharacterShapes::Entry* entry = shapes.entryOf(*record);
                if (entry == nullptr || entry->missingBitmaps) return false;
                break;
            }
            // A bitmap's or video's rectangle takes no scaling grid: the rasteriser draws it under the
            // plain matrix too.
            case CharacterKind::Bitmap:
            case CharacterKind::BitmapObject:
                if (shapes.textureOf(*record) == nullptr) return false;
                break;
            case CharacterKind::Video: break;
            // Text takes no scaling grid: under one (its own or its sprite's) it is drawn under its
            // plain matrix, as the rasteriser draws it; as a mask's or clip layer's shapes it draws
            // its glyph outlines.
            case CharacterKind::StaticText:
            case CharacterKind::Sprite:
            case CharacterKind::Button:
            case CharacterKind::LoadedMovieRoot:
            case CharacterKind::TimelineRoot: break;
            default: return false;
        }
    }
    // The siblings a clip layer clips lie in its bracket, up to its clip depth. A clip layer itself is
    // drawn only as the bracket's mask, never through its cache: its content is checked as well.
    // Each bracket open around a sibling is a level of its own (the ends of those open, innermost last).
    std::vector<int32_t> bracketEnds;
    for (const SObject* child = root.firstChild(); child != nullptr; child = child->nextSibling()) {
        while (!bracketEnds.empty() && child->depth > bracketEnds.back()) bracketEnds.pop_back();
        const bool inBracket = !bracketEnds.empty();
        const bool clipLayer = child->auxiliary().clipDepth != 0;
        if (clipLayer) bracketEnds.push_back(child->auxiliary().clipDepth);
        const auto open = static_cast<int32_t>(bracketEnds.size());
        if (!canDraw(*child, shapes, caches, enclosed || inBracket || clipLayer, levels + open, stencilLevels)) {
            return false;
        }
    }
    return true;
}

void GPUMovieTreeRenderer::render(SObject& root, IGPURenderInterface& renderer, const ClipContext& stage,
                                  const SRECT& area, GpuCachedNodeDrawer* caches, RenderContentSource& content,
                                  RenderSpans* spans) {
    GPURenderWalk walk(renderer, shapes_, area, content, caches, &painted_);
    walk.recordSpans(spans);
    walk.renderNode(root, stage);
}

bool GPURenderWalk::drawsContentOnGpu(const SObject& node) {
    // The picture is a target of its own: its stencil starts with no level open.
    return canDrawContent(node, shapes_, caches_, false, 0, renderer_.stencilLevels());
}

void GPURenderWalk::drawContentIntoPicture(SObject& node, const ClipContext& own, const SRECT& pixels) {
    // The picture's pixels are the area drawn, culling nothing of the content; the brackets and
    // layers open in the frame stay outside it. Masks outside the node are placed from the stage as
    // it lies under the picture's drawing.
    const ClipContext outerStage = origin_.stage;
    origin_.stage = stageContextUnder(node, own.matrix, stageToDevice_, [this](const SObject& a) {
        return caches_ != nullptr ? caches_->scrollOffset(a) : std::nullopt;
    });
    const SRECT outerArea = area_;
    const SRECT outerWorldArea = worldArea_;
    const int32_t outerBrackets = bracketNesting_;
    const int32_t outerLayers = layerNesting_;
    area_ = pixels;
    worldArea_ = SRECT{INT32_MIN / 2, INT32_MAX / 2, INT32_MIN / 2, INT32_MAX / 2};
    bracketNesting_ = 0;
    layerNesting_ = 0;
    drawContent(node, own);
    origin_.stage = outerStage;
    area_ = outerArea;
    worldArea_ = outerWorldArea;
    bracketNesting_ = outerBrackets;
    layerNesting_ = outerLayers;
}

void GPURenderWalk::drawContent(SObject& node, const ClipContext& own) {
    // The cache's content is placed from the node's content context down, masks in it too. It may
    // draw into a target of its own: no scroll level of the walk outside is replaced there.
    const WalkOrigin outer = origin_;
    const ScrollCut outerCut = scrollCut_;
    origin_.top = &node;
    origin_.topContent = own;
    scrollCut_ = ScrollCut{};
    updateRenderObject(node, own);
    origin_ = outer;
    scrollCut_ = outerCut;
}

void GPURenderWalk::renderNode(SObject& node, const ClipContext& parent) {
    if (node.parent() == nullptr) {
        origin_.stage = parent;
        stageToDevice_ = parent.matrix;
    }
    // Masks draw only as clips; hidden nodes and alpha and erase groups not at all.
    if (!node.has(SObjectFlag::Visible) || node.has(SObjectFlag::IsMask) || gpuWalkSkipsBlend(node)) return;
    ClipContext own = parent;
    own.applyNode(node);
    // A 3D node is projected inside the clips, masks and layers around it; a 2D cache is placed
    // outside every clip bracket.
    if (caches_ != nullptr && !RenderWalk::bypassesCaches(node) &&
        (node.is3D() ? caches_->drawProjectedOnGpu(node, own, renderer_, *this)
                     : bracketNesting_ == 0 && caches_->drawThroughCacheOnGpu(node, own, renderer_, *this))) {
        node.set(SObjectFlag::Drawn);
        return;
    }
    // Off the cache path (in a clip bracket: outside every bracket a cached node was drawn above) a
    // cached node is moved by its scroll rectangle; a node with a scroll rectangle under a mask or a
    // blend layer is moved and cut to it, as the rasteriser's walk draws it.
    const std::optional<SPOINT> cacheOffset =
        caches_ != nullptr && bracketNesting_ > 0 ? caches_->scrollOffset(node) : std::nullopt;
    const std::optional<ScrollRectClip> scroll = scrollRectClipOf(node, own.matrix, cacheOffset);
    if (scroll && scroll->empty) return;
    // A filtered node's cache is placed under the node's own context, before the scroll moves it.
    const NodeRenderingState* state = node.renderingState();
    const bool filtered = caches_ != nullptr && !node.is3D() && state != nullptr && state->hasFilters();
    const ClipContext unmoved = own;
    Scale9Storage scale9;
    placeWalkedContent(
        node, parent, walkedScrollOffset(scroll, cacheOffset),
        [this](SObject& n, const MATRIX& m) { return content_.transformedBounds(n, m); }, own, scale9);
    const uint8_t blend = gpuWalkLayerBlend(node);
    const std::optional<SRECT> layerPixels =
        blend > SObjectAuxiliaryData::kNormalBlendMode ? layerArea(node, unmoved.matrix) : std::nullopt;
    const bool layered = blend > SObjectAuxiliaryData::kNormalBlendMode &&
                         renderer_.beginLayer(layerPixels ? &*layerPixels : nullptr);
    // A group with children takes the colour transform as the rasteriser's walk does.
    ColorTransform layerTransform;
    if (layered) {
        ++layerNesting_;
        if (RenderWalk::groupTakesColorTransform(blend, node.firstChild() != nullptr, own.colorTransform)) {
            layerTransform = own.colorTransform;
            own.colorTransform = ColorTransform{};
        }
    }
    SObject* mask = node.maskPartner();
    if (mask != nullptr) {
        renderer_.beginMask(area_);
        drawMaskShapes(*mask, scrolledParentContext(*mask, origin_, [this](const SObject& a) {
            return caches_ != nullptr ? caches_->scrollOffset(a) : std::nullopt;
        }));
        renderer_.endMaskContent();
    }
    if (filtered && caches_->drawFilteredInsideOnGpu(node, unmoved, renderer_, *this)) {
        node.set(SObjectFlag::Drawn);
    } else {
        renderScrolled(node, own, scroll);
    }
    if (mask != nullptr) renderer_.popMask();
    if (layered) {
        renderer_.endLayer(blend, layerTransform);
        --layerNesting_;
    }
}

std::optional<SRECT> GPURenderWalk::layerArea(SObject& node, const MATRIX& matrix) {
    if (caches_ == nullptr) return std::nullopt;
    const int32_t scale = renderer_.renderScale();
    const std::optional<SRECT> drawn = caches_->drawnBounds(node, matrix, scale);
    if (!drawn || drawn->isEmpty()) return std::nullopt;
    // Out to whole pixels, and one more on each side for the cache pictures placed on the pixel grid.
    const auto down = [scale](int32_t v) { return (v >= 0 ? v / scale : -((-v + scale - 1) / scale)) - 1; };
    const auto up = [scale](int32_t v) { return (v >= 0 ? (v + scale - 1) / scale : -(-v / scale)) + 1; };
    return SRECT{down(drawn->xmin), up(drawn->xmax), down(drawn->ymin), up(drawn->ymax)};
}

void GPURenderWalk::renderScrolled(SObject& node, const ClipContext& own, const std::optional<ScrollRectClip>& scroll) {
    const ScrollCut outerCut = scrollCut_;
    bool replacesCut = false;
    if (scroll) {
        // A scroll rectangle along the axes right inside another one (no mask, bracket or layer
        // between them) replaces the outer one's stencil level by their overlap rather than taking
        // a level of its own: nested ones would run out of levels.
        const std::optional<SRECT> along = axisAlignedQuadRect(scroll->corners);
        replacesCut = along && scrollCut_.nesting > 0 && scrollCut_.nesting == renderer_.maskNesting() &&
                      scrollCut_.layers == layerNesting_;
        if (replacesCut) renderer_.popMask();
        const SRECT cut = !along ? SRECT{} : replacesCut ? rectIntersection(*along, scrollCut_.world) : *along;
        renderer_.beginMask(area_);
        if (!along) {
            fillGpuQuad(renderer_, scroll->corners, 0xffffffffu);
        } else if (!cut.isEmpty()) {
            SPOINT corners[4];
            gpuWalkRectCorners(cut, corners);
            fillGpuQuad(renderer_, corners, 0xffffffffu);
        }
        renderer_.endMaskContent();
        scrollCut_ = along ? ScrollCut{cut, renderer_.maskNesting(), layerNesting_} : ScrollCut{};
    }
    updateRenderObject(node, own);
    if (scroll) {
        renderer_.popMask();
        if (replacesCut) {
            // The outer rectangle's level again, for what follows in its node.
            SPOINT corners[4];
            gpuWalkRectCorners(outerCut.world, corners);
            renderer_.beginMask(area_);
            if (!outerCut.world.isEmpty()) fillGpuQuad(renderer_, corners, 0xffffffffu);
            renderer_.endMaskContent();
        }
        scrollCut_ = outerCut;
    }
}

void GPURenderWalk::updateRenderObject(SObject& node, const ClipContext& own) {
    const ScopedRenderSpan span(spans_, node, own, worldArea_, content_);
    if (!rectIntersection(node.drawnBounds, worldArea_).isEmpty() && !isFullyTransparent(own.colorTransform) &&
        drawOwnShapes(node, own)) {
        node.set(SObjectFlag::Drawn);
    }
    for (SObject* child = node.firstChild(); child != nullptr;) {
        if (child->auxiliary().clipDepth != 0) {
            child = renderClipBracket(*child, own);
            continue;
        }
        renderNode(*child, own);
        child = child->nextSibling();
    }
}

SObject* GPURenderWalk::renderClipBracket(SObject& clipLayer, const ClipContext& parent) {
    const ScopedRenderSpan span(clipLayer.firstChild() == nullptr ? spans_ : nullptr, kUpdateClipBracketSpan);
    ++bracketNesting_;
    renderer_.beginMask(area_);
    const bool clips = drawMaskShapes(clipLayer, parent);
    renderer_.endMaskContent();
    if (!clips) {
        // Without shapes there is no clip: the covered siblings draw unclipped, as the rasteriser
        // draws them.
        renderer_.popMask();
        --bracketNesting_;
        return clipLayer.nextSibling();
    }
    const int32_t clipDepth = clipLayer.auxiliary().clipDepth;
    SObject* sibling = clipLayer.nextSibling();
    while (sibling != nullptr && sibling->depth <= clipDepth) {
        if (sibling->auxiliary().clipDepth != 0) {
            sibling = renderClipBracket(*sibling, parent);
            continue;
        }
        renderNode(*sibling, parent);
        sibling = sibling->nextSibling();
    }
    renderer_.popMask();
    --bracketNesting_;
    return sibling;
}

bool GPURenderWalk::drawMaskShapes(SObject& source, const ClipContext& sourceParent) {
    source.set(SObjectFlag::Drawn);
    // Only coverage reaches the stencil: a transparent mask still clips, so its colour is dropped.
    ClipContext own = ClipContext::fromParent(sourceParent, source);
    own.colorTransform = ColorTransform{};
    bool shaped = drawOwnShapes(source, own);
    for (SObject* child = source.firstChild(); child != nullptr; child = child->nextSibling()) {
        shaped = drawMaskShapes(*child, own) || shaped;
    }
    return shaped;
}

bool GPURenderWalk::drawOwnShapes(SObject& node, const ClipContext& own) {
    GPURenderRecord draw;
    draw.matrix = own.matrix;
    draw.colorTransform = own.colorTransform;
    std::optional<GPUScale9Record> grid;
    if (own.scale9 != nullptr) grid = gpuWalkScale9Record(*own.scale9);
    const GPUScale9Record* scale9 = grid ? &*grid : nullptr;
    // The script drawing lies under the character's content.
    bool drawn = false;
    if (NodeDrawing* drawing = node.graphics()) {
        if (const GPUPathList* paths = shapes_.scriptPathsOf(*drawing)) {
            for (const GPUPathList::Entry& entry : paths->entries()) {
                if (entry.triangles != nullptr && entry.triangles->mesh != nullptr) {
                    drawn = entry.triangles->mesh->draw(renderer_, draw, scale9) || drawn;
                    continue;
                }
                GPUShape* shape = entry.group != nullptr ? static_cast<GPUShapePathGroup&>(*entry.group).shape() : nullptr;
                if (shape != nullptr) drawn = shape->draw(renderer_, draw, scale9) || drawn;
            }
        }
    }
    const CharacterRecord* record = node.textContent() == nullptr ? shownCharacterOf(node) : nullptr;
    const bool text = node.textContent() != nullptr || (record != nullptr && record->kind == CharacterKind::StaticText);
    if (text && renderer_.isDrawingMask()) return drawTextOutlines(node, own) || drawn;
    if (NodeTextContent* content = node.textContent()) return drawText(node, *content, own) || drawn;
    if (record == nullptr) return drawn;
    if (record->kind == CharacterKind::Bitmap || record->kind == CharacterKind::BitmapObject) {
        return drawBitmap(*record, own) || drawn;
    }
    if (record->kind == CharacterKind::Video) return drawVideo(node, *record, own) || drawn;
    if (record->kind == CharacterKind::StaticText) {
        if (record->movie == nullptr) return drawn;
        const GpuTextRequest request{renderer_, own.matrix, own.colorTransform, renderer_.renderScale()};
        const std::optional<bool> glyphs =
            drawStaticTextOnGpu(*record->movie, *record, request, node.auxiliary().textSelection.get());
        return (glyphs ? *glyphs : drawThroughBitmap(node, own)) || drawn;
    }
    // The node's ratio runs to 65535, mixed as t / 65536 like the software morph.
    const float ratio = static_cast<float>(node.auxiliary().ratio) / 65536.0f;
    return shapes_.drawCharacter(*record, renderer_, draw, ratio, scale9) || drawn;
}

bool GPURenderWalk::drawBitmap(const CharacterRecord& record, const ClipContext& own) {
    GPUBitmapTexture* texture = shapes_.textureOf(record);
    const BitmapRef* bitmap = characterBitmap(record);
    if (texture == nullptr || bitmap == nullptr || texture->width() <= 0 || texture->height() <= 0) return false;
    return drawPicture(*texture, *bitmap, bitmapNodeBounds(*bitmap), own);
}

bool GPURenderWalk::drawVideo(SObject& node, const CharacterRecord& record, const ClipContext& own) {
    const BitmapRef* picture = shownVideoPicture(node);
    GPUBitmapTexture* texture = picture != nullptr ? shapes_.videoTextureOf(node) : nullptr;
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0) return false;
    return drawPicture(*texture, *picture, record.bounds, own);
}

bool GPURenderWalk::drawPicture(GPUBitmapTexture& texture, const BitmapRef& bitmap, const SRECT& frame,
                                const ClipContext& own) {
    if (frame.isEmpty()) return false;
    // Texel (u, v) lies at the frame's corner plus (u, v) times the frame's size over the picture's.
    const auto width = static_cast<float>(texture.width());
    const auto height = static_cast<float>(texture.height());
    const auto left = static_cast<float>(frame.xmin);
    const auto top = static_cast<float>(frame.ymin);
    const auto right = static_cast<float>(frame.xmax);
    const auto bottom = static_cast<float>(frame.ymax);
    GPUBitmapParams fill;
    fill.textureSource = &texture;
    fill.smooth = bitmap.smoothing ? 1 : 0;
    fill.translucent = texture.isTranslucent() ? 1 : 0;
    fill.setFloatMatrix({(right - left) / width, 0.0f, 0.0f, (bottom - top) / height, left, top});
    GPURenderRecord draw;
    draw.matrix = placeBitmap(own.matrix, renderer_.renderScale(), static_cast<uint8_t>(bitmap.pixelSnapping)).matrix;
    draw.colorTransform = own.colorTransform;
    return renderer_.drawTexturedQuad(draw, fill, left, top, right, bottom);
}

bool GPURenderWalk::drawText(SObject& node, NodeTextContent& text, const ClipContext& own) {
    if (!text.drawsTextOnGpu(own.matrix)) return drawThroughBitmap(node, own);
    const std::optional<bool> drawn =
        text.drawTextOnGpu(GpuTextRequest{renderer_, own.matrix, own.colorTransform, renderer_.renderScale()});
    return drawn ? *drawn : drawThroughBitmap(node, own);
}

bool GPURenderWalk::drawTextOutlines(SObject& node, const ClipContext& own) {
    // The glyph outlines the rasteriser clips by, in world units, filled into the mask where the
    // area being drawn shows them.
    RColor clipFill;
    REdgeList edges;
    content_.buildClipShapes(node, own.matrix, &clipFill, edges);
    bool meshed = true;
    for (const std::unique_ptr<GPUShape>& outlines : gpuShapesOfClipEdges(edges.head(), worldArea_)) {
        meshed = drawClipEdgeShape(*outlines, renderer_) && meshed;
    }
    // Outlines too dense for one mesh are filled row by row this frame, and leave the node's trees to
    // the rasteriser from then on.
    if (!meshed) {
        fillClipEdgeRows(edges.head(), worldArea_, renderer_.renderScale(), renderer_);
        node.ensureRenderingState().clipOutlinesUnmeshable = true;
    }
    return edges.head() != nullptr;
}

bool GPURenderWalk::drawThroughBitmap(SObject& node, const ClipContext& own) {
    // The largest side of a painted bitmap, in target pixels.
    constexpr int32_t kLargestPaintedSide = 4096;
    const int32_t scale = std::max(renderer_.renderScale(), 1);
    const SRECT world = rectIntersection(content_.transformedBounds(node, own.matrix), worldArea_);
    if (world.isEmpty()) return false;
    const auto left = static_cast<int32_t>(std::floor(static_cast<double>(world.xmin) / scale));
    const auto top = static_cast<int32_t>(std::floor(static_cast<double>(world.ymin) / scale));
    const int32_t width =
        std::min(static_cast<int32_t>(std::ceil(static_cast<double>(world.xmax) / scale)) - left, kLargestPaintedSide);
    const int32_t height =
        std::min(static_cast<int32_t>(std::ceil(static_cast<double>(world.ymax) / scale)) - top, kLargestPaintedSide);
    if (width <= 0 || height <= 0) return false;
    // Premultiplied 32-bit pixels, transparent where nothing is painted.
    std::unique_ptr<MemoryBitmapSurface> surface = MemoryBitmapSurface::create(width, height, 2);
    if (surface == nullptr) return false;
    Rasterizer raster;
    raster.setTarget(surface.get(), nullptr, scale);
    raster.reset();
    // Spans start from the surface's transparent pixels: what the text leaves uncovered shows the
    // content drawn below it.
    raster.setReadsTarget(true);
    ClipContext painted = own;
    painted.matrix.tx -= left * scale;
    painted.matrix.ty -= top * scale;
    REdgeList edges;
    RColor* fills = content_.buildRenderCache(node, painted, raster, edges);
    if (fills == nullptr || edges.head() == nullptr) return false;
    (void)raster.addShapeEdges(edges.head(), fills);
    raster.paintAll();
    raster.setTarget(nullptr, nullptr, 0);
    // Pixels painted as the last time show the texture made then.
    CacheTexture* texture =
        painted_->textureOf(renderer_, node, SRECT{left, left + width, top, top + height}, std::move(surface));
    if (texture == nullptr) return false;
    // Texel (u, v) lies at the bitmap's corner plus (u, v) pixels, in world units.
    GPUBitmapParams fill;
    fill.textureSource = texture;
    fill.translucent = 1;
    const auto unit = static_cast<float>(scale);
    const float x = static_cast<float>(left) * unit;
    const float y = static_cast<float>(top) * unit;
    fill.setFloatMatrix({unit, 0.0f, 0.0f, unit, x, y});
    return renderer_.drawTexturedQuad(GPURenderRecord{}, fill, x, y, x + unit * static_cast<float>(width),
                                      y + unit * static_cast<float>(height));
}

}  // namespace lumio
