#include "player/movie/shapes/ShapeEdges.h"

#include <optional>

#include "display/drawing/DrawingEdges.h"
#include "display/drawing/EdgeBuilder.h"
#include "display/paths/StrokeBuilder.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/shapes/ShapeParser.h"
#include "render/software/RColor.h"

namespace lumio {

namespace {

// The fills and strokes one shape build keeps while it reads records.
class ShapeEdgeWalk {
public:
    ShapeEdgeWalk(ShapeParser& parser, const ShapeEdgeSettings& settings, DrawingData& out)
        : parser_(parser), settings_(settings), builder_(&out.edges(), settings.contentVersion),
          strokeSink_(&out.edges(), settings.contentVersion), plainBounds_(&out.edges(), settings.contentVersion) {
        // Through a scale-9 mapping the fills' curves are measured plain (never drawn) and as drawn,
        // so that their gradient and bitmap fills can be stretched with them once the edges are in.
        plainBounds_.setFlags(EdgeBuilder::kBoundsOnly);
        if (parser.scale9 != nullptr && parser.prepareFills) {
            builder_.setFlags(EdgeBuilder::kSecondBoundsOfImages);
            plainBounds_.setFlags(EdgeBuilder::kBoundsOnly | EdgeBuilder::kFirstBoundsOfImages);
        }
    }

    // A fill or line change record: the fills of the following edges, then the strokes.
    void onStyleChange(int flags) {
        const auto fillAt = [&](int32_t index) -> RColor* {
            if (index == 0) return nullptr;
            if (settings_.clipFill != nullptr) return settings_.clipFill;
            return parser_.fill(index);
        };
        RColor* f0 = fillAt(parser_.fill0);
        RColor* f1 = fillAt(parser_.fill1);
        setFills(f0, f1, false);
        if ((flags & (ShapeParser::kLineStyle | ShapeParser::kNewStyles | ShapeParser::kMoveTo)) != 0) restartStroke();
    }

    void setFills(RColor* f0, RColor* f1, bool morph) {
        const EdgeRule single = parser_.nonZeroWinding ? EdgeRule::NonZero : EdgeRule::EvenOdd;
        if (morph && f1 == f0) f1 = nullptr;
        if (f0 == nullptr && f1 != nullptr) {
            builder_.setFills(f1, nullptr, single);
        } else if (f0 != nullptr && f1 != nullptr) {
            builder_.setFills(f0, f1, EdgeRule::ToggleBoth);
        } else {
            builder_.setFills(f0, nullptr, single);
        }
        wantEdges_ = f0 != nullptr || f1 != nullptr;
    }

    // Ends the running stroke and begins one with the current line style when it draws.
    void restartStroke(bool morph = false) {
        finishStroke();
        if (settings_.fillsOnly || settings_.clipFill != nullptr || !settings_.withStyles) return;
        const int32_t index = parser_.lineStyle;
        if (index <= 0 || index > parser_.lineCount()) return;
        const LineStyleEntry& line = parser_.line(index);
        if (line.fill == nullptr || (morph && line.width == 0)) return;
        EdgeSink& sink = settings_.capture != nullptr ? *settings_.capture : strokeSink_;
        stroker_.emplace(sink, StrokeTarget{.factor = settings_.factor, .capture = settings_.capture != nullptr},
                         static_cast<uint16_t>(line.flags & ~ShapeParser::kLineHasFill), line.miterLimit);
        stroker_->setFill(line.fill, line.fill->kind == FillKind::Solid);
        stroker_->beginStroke(line.width);
    }

    void finishStroke() {
        if (stroker_) stroker_->endStroke();
        stroker_.reset();
    }

    // An edge as drawn, and through a scale-9 mapping the same edge under the plain matrix.
    void onEdge(const SCurve& curve, const SCurve* plain = nullptr) {
        const QuadCurve quad = quadOf(curve);
        // A capture takes the edges whole; the builder splits them for the rasteriser.
        if (wantEdges_) {
            EdgeSink& sink = settings_.capture != nullptr ? *settings_.capture : builder_;
            sink.addEdge(quad, {builder_.fill0(), builder_.fill1(), 0, 0});
            if (plain != nullptr) plainBounds_.addEdge(quadOf(*plain), {builder_.fill0(), builder_.fill1(), 0, 0});
        }
        if (stroker_) stroker_->addCurve(quad);
    }

private:
    static QuadCurve quadOf(const SCurve& curve) {
        return {curve.anchor1, curve.control, curve.anchor2, static_cast<uint8_t>(curve.isLine ? 1 : 0)};
    }

    ShapeParser& parser_;
    const ShapeEdgeSettings& settings_;
    EdgeBuilder builder_;
    EdgeBuilder strokeSink_;
    EdgeBuilder plainBounds_;
    std::optional<StrokeBuilder> stroker_;
    bool wantEdges_ = false;
};

// Start + ((ratio · (end − start) + 0x8000) >> 16), in 64 bits.
int32_t morphCoordinate(int32_t start, int32_t end, int32_t ratio) {
    return static_cast<int32_t>(start + ((static_cast<int64_t>(ratio) * (static_cast<int64_t>(end) - start) + 0x8000) >> 16));
}

SPOINT morphPoint(const SPOINT& s, const SPOINT& e, int32_t ratio) {
    return {morphCoordinate(s.x, e.x, ratio), morphCoordinate(s.y, e.y, ratio)};
}

// The bit reader fetches whole words ahead and checks only the movie's end; records that ran past
// their own span (a shape cut off by its tag's end) are damaged as well.
void checkSpanEnd(ShapeParser& parser) {
    LmvReader& reader = parser.reader();
    reader.returnUnusedBits();
    if (reader.position() > reader.end()) reader.fail();
}

// Damaged records stop the movie they came from.
bool reportDamage(bool failed, const ShapeEdgeSettings& settings) {
    if (failed && settings.movie != nullptr) settings.movie->requestShutdown(-1, "damaged shape records");
    return !failed;
}

// Under a scale-9 mapping the parser reads its fills unprepared; they are prepared once the edges
// are in, gradient and bitmap fills stretched from their plain bounds onto their drawn ones.
void prepareScale9Fills(ShapeParser& parser, RColor* made) {
    if (parser.scale9 == nullptr || !parser.prepareFills) return;
    for (RColor* fill = made; fill != nullptr; fill = fill->chainNext) {
        const std::optional<MATRIX> stretch = scale9FillStretch(*fill);
        parser.prepareFill(*fill, true, stretch ? &*stretch : nullptr, true);
    }
}

}  // namespace

bool buildShapeEdges(ShapeParser& parser, const ShapeEdgeSettings& settings, DrawingData& out) {
    RColor* made = nullptr;
    parser.colorListHead = &made;
    if (settings.withStyles) {
        (void)parser.readStyles();
    } else {
        parser.useGlyphFill(settings.glyphFill);
        parser.readIndexWidths();
    }
    ShapeEdgeWalk walk(parser, settings, out);
    // Through a scale-9 mapping the edges drawn are the mapped twins of the curves read.
    SCurve curve, mapped;
    SCurve* twin = parser.scale9 != nullptr ? &mapped : nullptr;
    while (!parser.failed()) {
        const int result = parser.readEdge(curve, twin);
        if (parser.failed() || result == ShapeParser::kEndRecord) break;
        if (result == ShapeParser::kEdge) {
            if (twin != nullptr) {
                walk.onEdge(mapped, &curve);
            } else {
                walk.onEdge(curve);
            }
        } else {
            walk.onStyleChange(result);
        }
    }
    walk.finishStroke();
    prepareScale9Fills(parser, made);
    out.adoptFills(made);
    checkSpanEnd(parser);
    return reportDamage(parser.failed(), settings);
}

bool buildMorphEdges(DataBlock* block, int32_t spanStart, int32_t spanLength, const MATRIX& matrix,
                     const std::function<void(ShapeParser&)>& configure, const ShapeEdgeSettings& settings,
                     DrawingData& out) {
    ScriptPlayer* movie = settings.movie;
    ShapeParser start(movie, block, spanStart, spanLength, matrix);
    configure(start);
    start.hasAlpha = true;
    RColor* made = nullptr;
    start.colorListHead = &made;
    const auto offset = static_cast<int32_t>(start.reader().readU32());
    const int64_t endOffset = int64_t{spanStart} + 4 + offset;
    if (start.failed() || offset < 0 || endOffset > int64_t{spanStart} + spanLength) {
        if (movie != nullptr) movie->requestShutdown(-1, "morph shape end edges outside its data");
        return false;
    }
    const auto endAt = static_cast<int32_t>(endOffset);
    (void)start.readMorphStyles(endAt);
    start.readIndexWidths();
    ShapeParser end(movie, block, endAt, spanLength - (endAt - spanStart), matrix);
    configure(end);
    end.hasAlpha = true;
    end.lenientIndices = true;
    end.readIndexWidths();
    const int32_t ratio = start.ratio;

    ShapeEdgeWalk walk(start, settings, out);
    SCurve s, e, mappedStart, mappedEnd;
    const bool mapped = start.scale9 != nullptr;
    while (!start.failed()) {
        const int result = start.readEdge(s, mapped ? &mappedStart : nullptr);
        if (start.failed() || result == ShapeParser::kEndRecord) break;
        if (result != ShapeParser::kEdge) {
            RColor* f0 = start.fill0 != 0 ? (settings.clipFill ? settings.clipFill : start.fill(start.fill0)) : nullptr;
            RColor* f1 = start.fill1 != 0 ? (settings.clipFill ? settings.clipFill : start.fill(start.fill1)) : nullptr;
            walk.setFills(f0, f1, true);
            if ((result & (ShapeParser::kLineStyle | ShapeParser::kNewStyles | ShapeParser::kMoveTo)) != 0) {
                walk.restartStroke(true);
            }
            continue;
        }
        // The matching end edge; a style record there is read past.
        int endResult = end.readEdge(e, mapped ? &mappedEnd : nullptr);
        if (endResult != ShapeParser::kEdge && endResult != ShapeParser::kEndRecord) {
            endResult = end.readEdge(e, mapped ? &mappedEnd : nullptr);
        }
        if (endResult != ShapeParser::kEdge) {
            e = s;
            mappedEnd = mappedStart;
        }
        const auto mix = [ratio](const SCurve& from, const SCurve& to) {
            SCurve mixed;
            mixed.anchor1 = morphPoint(from.anchor1, to.anchor1, ratio);
            mixed.control = morphPoint(from.control, to.control, ratio);
            mixed.anchor2 = morphPoint(from.anchor2, to.anchor2, ratio);
            mixed.isLine = from.isLine && to.isLine;
            return mixed;
        };
        if (mapped) {
            // Both ends through the mapping; the drawn mix is of the mapped curves.
            const SCurve plain = mix(s, e);
            walk.onEdge(mix(mappedStart, mappedEnd), &plain);
        } else {
            walk.onEdge(mix(s, e));
        }
    }
    walk.finishStroke();
    prepareScale9Fills(start, made);
    out.adoptFills(made);
    checkSpanEnd(end);
    return reportDamage(start.failed() || end.failed(), settings);
}

}  // namespace lumio
