#include "player/movie/display/MovieNodeContent.h"

#include <unordered_map>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/GraphicsCommandList.h"
#include "display/drawing/NodeTextContent.h"
#include "base/geom/RectOps.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "display/list/TextSelection.h"
#include "display/walk/ClipContext.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/DataBlock.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/BitmapNodeDrawing.h"
#include "player/movie/display/CharacterBitmaps.h"
#include "player/movie/display/ShownCharacter.h"
#include "player/movie/shapes/ShapeEdges.h"
#include "player/movie/shapes/ShapeParser.h"
#include "player/movie/shapes/StaticTextEdges.h"
#include "player/movie/shapes/StaticTextGlyphs.h"
#include "player/movie/video/VideoNodePicture.h"
#include "render/software/REdgeList.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// A morph coordinate at a ratio of 0 to 65535, as the morph's edges are mixed.
int32_t mixedMorphCoordinate(int32_t start, int32_t end, int32_t ratio) {
    return static_cast<int32_t>(start + ((static_cast<int64_t>(ratio) * (static_cast<int64_t>(end) - start) + 0x8000) >> 16));
}

// A character's bounds in the node, with strokes or (from version 8 on) its edge bounds alone.
SRECT localBoundsOfCharacter(const SObject& node, const CharacterRecord& record, bool outlines) {
    const bool edges = outlines && node.lmvVersion() >= kSeparateEdgeBoundsVersion;
    if (record.kind != CharacterKind::MorphShape) return edges ? record.edgeBounds : record.bounds;
    const int32_t ratio = node.auxiliary().ratio;
    const SRECT& a = edges ? record.edgeBounds : record.bounds;
    const SRECT& b = edges ? record.shape.endEdgeBounds : record.shape.endBounds;
    if (a.isEmpty() || b.isEmpty()) return a;
    SRECT mixed;
    mixed.xmin = mixedMorphCoordinate(a.xmin, b.xmin, ratio);
    mixed.xmax = mixedMorphCoordinate(a.xmax, b.xmax, ratio);
    mixed.ymin = mixedMorphCoordinate(a.ymin, b.ymin, ratio);
    mixed.ymax = mixedMorphCoordinate(a.ymax, b.ymax, ratio);
    return mixed;
}

// The record of a movie loaded in a clip's place while the load runs and the movie shows nothing yet (no
// child, its timeline not played): it stands in the bounds of the clip it replaced. The loader empties
// those bounds when the load ends without a movie, and an unload has none.
const CharacterRecord* placeholderOfAwaitedMovie(const SObject& node) {
    const CharacterRecord* record = node.character();
    if (record == nullptr || record->kind != CharacterKind::LoadedMovieRoot || node.firstChild() != nullptr) return nullptr;
    const auto* timeline = dynamic_cast<const ScriptThread*>(node.timeline());
    const bool played = timeline != nullptr && timeline->rootObject() == &node && timeline->currentFrame() >= 0;
    return played ? nullptr : record;
}

// An edge as it was drawn (the store keeps every edge pointing down with its direction aside).
QuadCurve drawnCurveOf(const REdge& edge) { return edge.direction < 0 ? reversed(edge.curve) : edge.curve; }

// The fills of an edge as the hit test names its sides: a shape edge keeps the rasteriser's order;
// a one-fill edge (even-odd or non-zero) carries its fill second, the side that winds positively.
struct MovieEdgeHitSides {
    RColor* first;
    RColor* second;
};
MovieEdgeHitSides hitSidesOf(const REdge& edge) {
    if (edge.rule == EdgeRule::ToggleBoth) return {edge.fill1, edge.fill2};
    return {edge.fill2, edge.fill1};
}

HitEdgeRule hitRuleOf(EdgeRule rule) {
    switch (rule) {
        case EdgeRule::ToggleBoth: return HitEdgeRule::ToggleBoth;
        case EdgeRule::EvenOdd: return HitEdgeRule::EvenOdd;
        case EdgeRule::NonZero: return HitEdgeRule::NonZero;
    }
    return HitEdgeRule::ToggleBoth;
}

}  // namespace

// What scripts drew into the node, under the request's matrix; false when nothing was drawn.
bool MovieNodeContent::buildScriptDrawing(SObject& node, const BuildRequest& request, DrawingData& out) {
    NodeDrawing* drawing = node.graphics();
    if (drawing == nullptr || drawing->commands().commandCount() == 0) return false;
    CommandBuild build = commandBuildOf(node, request, out);
    // A node with a scaling grid (or a shape inside one) draws its commands through the grid;
    // bitmap and video rectangles do not.
    build.context.scale9 = request.scale9;
    buildCommandEdges(drawing->commands(), build.context, build.options, out);
    return true;
}

MovieNodeContent::CommandBuild MovieNodeContent::commandBuildOf(SObject& node, const BuildRequest& request,
                                                                DrawingData& out) {
    CommandBuild build;
    build.context.matrix = request.matrix;
    build.context.colorTransform = request.colorTransform;
    build.context.rasterizer = request.raster;
    build.context.renderScale = request.raster != nullptr ? request.raster->factor() : 1;
    build.context.contentVersion = node.lmvVersion();
    build.options.hitTestOnly = request.hitTestOnly;
    build.options.fillsOnly = request.fillsOnly;
    build.options.capture = request.capture;
    build.context.readback = request.capture != nullptr;
    out.hitTestOnly = request.hitTestOnly;
    return build;
}

void MovieNodeContent::captureDrawing(SObject& node, const ClipContext& context, EdgeSink& sink, DrawingData& out) {
    BuildRequest request;
    request.matrix = context.matrix;
    request.colorTransform = context.colorTransform;
    request.capture = &sink;
    // Reading back is no change of the script drawing: its owner is not told.
    NodeDrawing* drawing = node.graphics();
    const bool notify = drawing == nullptr || drawing->commands().notifyOwner();
    (void)buildOwnDrawing(node, request, out);
    if (drawing != nullptr) drawing->commands().setNotifyOwner(notify);
}

TextContentRequest MovieNodeContent::textRequestOf(const BuildRequest& request) {
    TextContentRequest text;
    text.matrix = request.matrix;
    text.colorTransform = request.colorTransform;
    text.rasterizer = request.raster;
    text.factor = request.raster != nullptr ? request.raster->factor() : 1;
    text.hitTestOnly = request.hitTestOnly;
    text.fillsOnly = request.fillsOnly;
    text.clipFill = request.clipFill;
    text.capture = request.capture;
    return text;
}

bool MovieNodeContent::buildOwnDrawing(SObject& node, const BuildRequest& request, DrawingData& out) {
    // The script drawing lies under the character's content.
    const bool drawn = buildScriptDrawing(node, request, out);
    if (NodeTextContent* text = node.textContent()) {
        return text->buildTextEdges(textRequestOf(request), out) || drawn;
    }
    const CharacterRecord* record = shownCharacterOf(node);
    if (record == nullptr) return drawn;
    if (record->kind == CharacterKind::BitmapObject || record->kind == CharacterKind::Bitmap) {
        const BitmapRef* bitmap = characterBitmap(*record);
        if (bitmap == nullptr) return drawn;
        const CommandBuild build = commandBuildOf(node, request, out);
        return buildBitmapNodeEdges(*bitmap, build.context, build.options, out) || drawn;
    }
    if (record->kind == CharacterKind::Video) {
        // A video shows the picture last given to it, stretched over its frame: an embedded video
        // node its own decoded frame, a video made by script what its source gave its character.
        const BitmapRef* picture = shownVideoPicture(node);
        if (picture == nullptr) return drawn;
        const CommandBuild build = commandBuildOf(node, request, out);
        return buildBitmapFrameEdges(*picture, record->bounds, build.context, build.options, out) || drawn;
    }
    ScriptPlayer* movie = record->movie;
    const int32_t factor = request.raster != nullptr ? request.raster->factor() : 1;
    ShapeEdgeSettings settings;
    settings.movie = movie;
    settings.fillsOnly = request.fillsOnly;
    settings.clipFill = request.clipFill;
    settings.contentVersion = node.lmvVersion();
    settings.factor = factor;
    settings.capture = request.capture;
    out.hitTestOnly = request.hitTestOnly;
    switch (record->kind) {
        case CharacterKind::Shape: {
            ShapeParser parser(movie, movie->dataBlock(), spanStartInMovie(*record), static_cast<int32_t>(record->span.length),
                               request.matrix);
            const ShapeTagForm form = shapeTagFormOf(*record);
            parser.hasAlpha = form.withAlpha;
            parser.lineStyle2 = form.lineStyle2;
            parser.nonZeroWinding = form.nonZeroWinding;
            parser.colorTransform = request.colorTransform;
            parser.rasterizer = request.raster;
            parser.renderScale = factor;
            parser.prepareFills = !request.hitTestOnly;
            parser.readback = request.capture != nullptr;
            parser.scale9 = request.scale9;
            return buildShapeEdges(parser, settings, out);
        }
        case CharacterKind::MorphShape: {
            const auto configure = [&](ShapeParser& parser) {
                // The second morph form writes its lines with the fourth shape form's flags.
                parser.lineStyle2 = isSecondMorphForm(*record);
                parser.rasterizer = request.raster;
                parser.ratio = node.auxiliary().ratio;
                parser.colorTransform = request.colorTransform;
                parser.renderScale = factor;
                parser.prepareFills = !request.hitTestOnly;
                parser.readback = request.capture != nullptr;
                parser.scale9 = request.scale9;
            };
            return buildMorphEdges(movie->dataBlock(), spanStartInMovie(*record), static_cast<int32_t>(record->span.length),
                                   request.matrix, configure, settings, out);
        }
        case CharacterKind::StaticText: {
            return buildStaticTextEdges(*movie, *record, textRequestOf(request), node.auxiliary().textSelection.get(), out);
        }
        default:
            return false;
    }
}

DrawingData& MovieNodeContent::cacheOf(const SObject& node) {
    std::unique_ptr<DrawingData>& slot = caches_[&node];
    if (!slot) slot = std::make_unique<DrawingData>();
    return *slot;
}

SRECT MovieNodeContent::transformedBounds(SObject& node, const MATRIX& toDevice) {
    const bool outlines = measure_ == BoundsMeasure::Outlines;
    SRECT drawn;
    if (NodeDrawing* drawing = node.graphics()) {
        GraphicsCommandList& list = drawing->commands();
        updateExactBounds(list, node.lmvVersion());
        drawn = toDevice.transformRect(outlines ? list.edgeBounds() : list.strokeBounds());
    }
    if (NodeTextContent* text = node.textContent()) {
        return rectUnion(drawn, toDevice.transformRect(outlines ? text->outlineBounds() : text->localBounds()));
    }
    if (const CharacterRecord* placeholder = placeholderOfAwaitedMovie(node)) {
        return rectUnion(drawn, toDevice.transformRect(placeholder->bounds));
    }
    const CharacterRecord* record = shownCharacterOf(node);
    if (record == nullptr) return drawn;
    switch (record->kind) {
        case CharacterKind::StaticText: {
            // Highlights of selected glyphs may reach past the text's own bounds.
            const SRECT own = rectUnion(drawn, toDevice.transformRect(localBoundsOfCharacter(node, *record, outlines)));
            const TextSelection* selection = node.auxiliary().textSelection.get();
            if (selection == nullptr) return own;
            return rectUnion(own, staticTextHighlightBounds(*record->movie, *record, *selection, toDevice));
        }
        case CharacterKind::Shape:
        case CharacterKind::MorphShape:
        case CharacterKind::Video:  // the video's frame rectangle, with or without a frame
            return rectUnion(drawn, toDevice.transformRect(localBoundsOfCharacter(node, *record, outlines)));
        case CharacterKind::BitmapObject:
        case CharacterKind::Bitmap: {
            const BitmapRef* bitmap = characterBitmap(*record);
            const SRECT bounds = bitmap != nullptr ? bitmapNodeBounds(*bitmap) : SRECT{};
            return bounds.isEmpty() ? drawn : rectUnion(drawn, toDevice.transformRect(bounds));
        }
        default: return drawn;
    }
}

RColor* MovieNodeContent::buildRenderCache(SObject& node, const ClipContext& context, Rasterizer& raster,
                                           REdgeList& edges) {
    // The previous frame's records were painted: the cache is rebuilt under this frame's context.
    DrawingData& cache = cacheOf(node);
    cache.clear();
    BuildRequest request;
    request.matrix = context.matrix;
    request.colorTransform = context.colorTransform;
    request.raster = &raster;
    request.scale9 = context.scale9;
    (void)buildOwnDrawing(node, request, cache);  // a damaged record keeps what was built
    if (cache.fillHead() == nullptr) return nullptr;
    for (const REdge* edge = cache.edges().head(); edge != nullptr; edge = edge->next) {
        edges.addCurve(drawnCurveOf(*edge), edge->fill1, edge->fill2, edge->rule);
    }
    ++rasterised_;
    return cache.fillHead();
}

void MovieNodeContent::buildClipShapes(SObject& node, const MATRIX& toDevice, RColor* clipFill, REdgeList& edges) {
    scratch_.clear();
    BuildRequest request;
    request.matrix = toDevice;
    request.hitTestOnly = true;
    request.fillsOnly = true;
    request.clipFill = clipFill;
    (void)buildOwnDrawing(node, request, scratch_);
    for (const REdge* edge = scratch_.edges().head(); edge != nullptr; edge = edge->next) {
        // Only an edge with the shape on one side bounds the clip; it winds so that the inside of
        // every shape counts the same way, whichever side the shape lies on.
        const MovieEdgeHitSides sides = hitSidesOf(*edge);
        const bool shapeOnSecondSide = sides.second != nullptr;
        if (shapeOnSecondSide == (sides.first != nullptr)) continue;
        const QuadCurve drawn = drawnCurveOf(*edge);
        edges.addCurve(shapeOnSecondSide ? drawn : reversed(drawn), clipFill, nullptr, EdgeRule::NonZero);
    }
    scratch_.clear();
}

void MovieNodeContent::buildHitEdges(SObject& node, const MATRIX& toDevice, std::vector<HitEdge>& out) {
    BuildRequest request;
    request.matrix = toDevice;
    buildHitEdgesFor(node, request, out);
}

void MovieNodeContent::buildScale9HitEdges(SObject& node, const MATRIX& toDevice, const Scale9Mapping& scale9,
                                           std::vector<HitEdge>& out) {
    BuildRequest request;
    request.matrix = toDevice;
    request.scale9 = &scale9;
    buildHitEdgesFor(node, request, out);
}

void MovieNodeContent::buildHitEdgesFor(SObject& node, BuildRequest& request, std::vector<HitEdge>& out) {
    scratch_.clear();
    request.hitTestOnly = true;
    (void)buildOwnDrawing(node, request, scratch_);
    // Fills are numbered from 1 within the node, in the order the edges meet them.
    std::unordered_map<const RColor*, uint16_t> numbers;
    const auto numberOf = [&](const RColor* fill) -> uint16_t {
        if (fill == nullptr) return 0;
        auto [it, added] = numbers.try_emplace(fill, static_cast<uint16_t>(numbers.size() + 1));
        return it->second;
    };
    for (const REdge* edge = scratch_.edges().head(); edge != nullptr; edge = edge->next) {
        const MovieEdgeHitSides sides = hitSidesOf(*edge);
        const uint16_t first = numberOf(sides.first);
        out.push_back(HitEdge{drawnCurveOf(*edge), first, numberOf(sides.second), hitRuleOf(edge->rule)});
    }
    scratch_.clear();
}

SRECT MovieNodeContent::textBounds(SObject& node) {
    if (NodeTextContent* text = node.textContent()) return text->localBounds();
    const CharacterRecord* record = shownCharacterOf(node);
    if (record == nullptr) return SRECT{};
    return record->kind == CharacterKind::StaticText || record->kind == CharacterKind::EditText ? record->bounds : SRECT{};
}

bool MovieNodeContent::fromScriptMovie(SObject& node) {
    const CharacterRecord* record = node.character();
    return record != nullptr && record->movie != nullptr && record->movie->isScriptVersion3();
}

SObject* MovieNodeContent::buttonHitState(SObject& node) { return node.buttonHitState(); }

void MovieNodeContent::freeRenderCache(const SObject& node) { caches_.erase(&node); }

void MovieNodeContent::freeRenderCaches() { caches_.clear(); }

}  // namespace lumio
