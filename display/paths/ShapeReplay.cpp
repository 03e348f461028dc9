/*
 * Feeds path and triangle ranges to a shape builder as moves, lines and quadratic curves in
 * rounded twips. For a path, replayPath hands each walked step to a PathReplay, which tracks the
 * pen, the open figure and the fill it last selected, and then writes the pen back. Triangles need
 * no such state: each one is tested, given its own texture mapping where it has one, and sent as a
 * closed outline. The mesh route skips the builder and passes the spans to a factory.
 */
#include "display/paths/ShapeReplay.h"

#include <vector>

#include "base/geom/QuadCurve.h"
#include "base/geom/SaturatingConversion.h"
#include "display/paths/CubicCurve.h"
#include "display/paths/PathWalker.h"
#include "display/paths/TriangleSpans.h"

namespace lumio {

namespace {

// The fineness of cubic approximation in the GPU replay.
constexpr int32_t kReplayCubicFineness = 4;

class PathReplay {
public:
    // fillOn_ starts out true when there is a fill style, which relies on the builder having that
    // fill selected already; the first segment outside a figure then turns it off.
    PathReplay(ShapeBuilder& builder, int32_t fillStyle, bool evenOdd, int32_t lineStyle, const SPOINT& pen)
        : builder_(builder), fillStyle_(fillStyle), evenOdd_(evenOdd ? 1 : 0), lineStyle_(lineStyle),
          fillOn_(fillStyle != 0), pen_{static_cast<float>(pen.x), static_cast<float>(pen.y)} {}

    void step(const PathStep& step) {
        if (isMovePathCommand(static_cast<int32_t>(step.command))) {
            moveTo(roundedPoint(step.point()), {step.point()[0], step.point()[1]});
            return;
        }
        if (lineStyle_ != 0) lineActive_ = true;
        // A figure opens only for a subpath of at least two segments.
        if (!figureOpen_ && fillStyle_ != 0 && step.nextDraws) {
            figureOpen_ = true;
            start_ = roundedPoint(pen_);
        }
        // The fill must be settled before the segment is sent, since the builder applies a switch
        // to the edges that follow.
        matchFillToFigure();
        if (figureOpen_ || lineActive_) sendSegment(step);
        // Kept unrounded, so that a following cubic starts from the exact point.
        pen_ = {step.point()[0], step.point()[1]};
    }

    // An unknown command or missing coordinates: the open figure is closed and the pen goes home.
    void refuse() { moveTo({0, 0}, {0, 0}); }

    void finish(SPOINT& pen) {
        // A range without drawing commands has not been through this check yet, so a fill still on
        // is switched off here.
        matchFillToFigure();
        pen = roundedPoint(pen_);
    }

private:
    void matchFillToFigure() {
        if (figureOpen_ && !fillOn_) {
            builder_.setFill0(fillStyle_, evenOdd_);
            fillOn_ = true;
        } else if (!figureOpen_ && fillOn_) {
            builder_.setFill0(0, 1);
            fillOn_ = false;
        }
    }

    void moveTo(const SPOINT& point, const FloatPoint& exact) {
        // A subpath whose end already rounds to its start needs no closing edge.
        if (figureOpen_ && roundedPoint(pen_) != start_) {
            // The closing edge is filled but never stroked.
            if (lineActive_) builder_.setLine(0);
            builder_.lineTo(start_.x, start_.y);
            if (lineActive_) builder_.setLine(lineStyle_);
        }
        builder_.moveTo(point.x, point.y);
        start_ = point;
        pen_ = exact;
    }

    void sendSegment(const PathStep& step) {
        switch (step.command) {
        case PathCommand::CurveTo: {
            const SPOINT control = roundedPoint(step.pairs), anchor = roundedPoint(step.pairs + 2);
            builder_.curveTo(control.x, control.y, anchor.x, anchor.y);
            break;
        }
        case PathCommand::CubicCurveTo: {
            pieces_.clear();
            const float* p = step.pairs;
            approximateCubic({pen_, {p[0], p[1]}, {p[2], p[3]}, {p[4], p[5]}}, kReplayCubicFineness, pieces_);
            for (const QuadPiece& piece : pieces_) {
                const SPOINT control = roundedPoint(piece.control), anchor = roundedPoint(piece.anchor);
                builder_.curveTo(control.x, control.y, anchor.x, anchor.y);
            }
            break;
        }
        default: {
            const SPOINT to = roundedPoint(step.point());
            builder_.lineTo(to.x, to.y);
            break;
        }
        }
    }

    ShapeBuilder& builder_;
    const int32_t fillStyle_;
    const int32_t evenOdd_;
    const int32_t lineStyle_;
    bool fillOn_;
    // Once a figure has opened, later subpaths of the range count as open figures too.
    bool figureOpen_ = false;
    bool lineActive_ = false;
    FloatPoint pen_;
    SPOINT start_;
    std::vector<QuadPiece> pieces_;
};

}  // namespace

void replayPath(const PathData& store, ShapeBuilder& builder, const PathRange& range, int32_t fillStyle,
                bool evenOdd, int32_t lineStyle, SPOINT& pen) {
    PathReplay replay(builder, fillStyle, evenOdd, lineStyle, pen);
    // On refusal the steps already sent stay in the builder, and refuse leaves the pen at the
    // origin for the caller.
    if (walkPath(store, range, {}, [&](const PathStep& step) { replay.step(step); }) == PathWalkEnd::Refused) {
        replay.refuse();
    }
    replay.finish(pen);
}

void replayTriangles(const PathData& store, ShapeBuilder& builder, const TriangleRange& range, bool hasFill,
                     bool hasLine, const BitmapFillStyle* bitmapStyle, FillStyleList& fillStyles, bool evenOdd) {
    if (!hasFill && !hasLine) return;
    const TriangleSpans spans(store, range);
    const TriangleTexture texture = spans.texture(hasFill, bitmapStyle != nullptr);
    if (texture == TriangleTexture::Refused) return;
    const size_t stride = texture == TriangleTexture::Stride3 ? 3 : 2;
    const std::span<const float> uvt = spans.uvt();
    (void)spans.forEachTriangle([&](uint32_t i0, uint32_t i1, uint32_t i2) {
        const TrianglePoints p = spans.points(i0, i1, i2);
        // Culling comes first so that a dropped triangle adds no entry to the fill style list.
        if (isCulled(p, static_cast<int32_t>(range.culling))) return;
        if (texture != TriangleTexture::Plain) {
            // Rows U, V and W: each solved as an affine function of the untransformed vertex.
            TriangleTextureMatrix matrix{};
            for (size_t component = 0; component < 3; ++component) {
                float q[3];
                const uint32_t corners[3] = {i0, i1, i2};
                for (size_t k = 0; k < 3; ++k) {
                    const size_t at = corners[k] * stride;
                    // With stride 2, W is 1 at all three corners, so for a triangle with area its
                    // row is 0, 0, 1 and the mapping is purely affine.
                    q[k] = component < 2 ? uvt[at + component] : (stride == 3 ? uvt[at + 2] : 1.0f);
                }
                // For corners (0, 0), (100, 0), (0, 100) with U values 0, 1, 0 the result is a =
                // 0.01, b = 0, c = 0.
                const AffineCoefficients f = solveAffine(p, q[0], q[1], q[2]);
                matrix.rows[component][0] = f.a;
                matrix.rows[component][1] = f.b;
                matrix.rows[component][2] = f.c;
            }
            builder.setFill0(fillStyles.appendTriangleFill(*bitmapStyle, matrix), evenOdd ? 1 : 0);
        }
        // The first corner is rounded once and used for both ends, so the triangle closes exactly.
        const SPOINT p0{saturatingRound(p.x0), saturatingRound(p.y0)};
        builder.moveTo(p0.x, p0.y);
        builder.lineTo(saturatingRound(p.x1), saturatingRound(p.y1));
        builder.lineTo(saturatingRound(p.x2), saturatingRound(p.y2));
        builder.lineTo(p0.x, p0.y);
    });
}

GPUTriangleMesh* buildTriangleMesh(const PathData& store, const TriangleRange& range, TriangleMeshFactory& factory) {
    const TriangleSpans spans(store, range);
    const TriangleTexture texture = spans.texture(true, true);
    // Plain and refused textures both end as stride 0 with an empty uvt span; the factory is still
    // called.
    const int32_t stride = texture == TriangleTexture::Stride2 ? 2 : (texture == TriangleTexture::Stride3 ? 3 : 0);
    // Takes two floats for each counted vertex, so leftover coordinates stay out of the mesh.
    return factory.createMesh(spans.vertices().first(2 * spans.vertexCount()), spans.indices(),
                              stride == 0 ? std::span<const float>{} : spans.uvt(), stride, range.culling);
}

}  // namespace lumio
