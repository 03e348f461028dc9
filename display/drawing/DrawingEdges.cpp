/*
 * Turns a graphics command list into edges and fill records for the software rasteriser, or into
 * bounds alone. One walk reads the records in order, carrying the pen, the open fill and the line
 * style from record to record; segments are transformed and passed to a stroker and a fill
 * builder. Under a scale-9 mapping it follows a plain and a mapped pen, and gradient and bitmap
 * fills are finished only after the last edge, when their bounds are known. The bounds functions
 * run the same walk on scratch data.
 */
#include "display/drawing/DrawingEdges.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "display/drawing/CubicApproximation.h"
#include "base/geom/QuadCurve.h"
#include "base/geom/Scale9Mapping.h"
#include "base/geom/SaturatingConversion.h"
#include "display/paths/PathData.h"
#include "display/paths/PathEdges.h"
#include "display/paths/RectAccumulation.h"
#include "display/paths/Scale9Transform.h"
#include "display/paths/StrokeBuilder.h"
#include "display/paths/TriangleEdges.h"
#include "render/software/BitmapFill.h"
#include "render/software/GradientFill.h"
#include "render/software/ProjectedBitmapFill.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The first content version whose exact bounds come from the general walk (cubic, path and
// triangle records included).
constexpr int32_t kGeneralExactBoundsVersion = 10;
// Line-style flag bits the stroker must not see: the movie format's has-fill bit.
constexpr uint16_t kStrokerIgnoredFlags = 0x0008;

// A double affine transform, for composing fill matrices without rounding translations.
struct DrawingAffine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static DrawingAffine of(const MATRIX& m) {
        const MATRIX::FloatLinear l = m.linearAsFloat();
        return {l.a, l.b, l.c, l.d, static_cast<double>(m.tx), static_cast<double>(m.ty)};
    }
    // This transform, then `then`.
    [[nodiscard]] DrawingAffine then(const DrawingAffine& m) const {
        // Points are row vectors here, so the transform applied first is the left factor.
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    // The translation is scaled too, because this changes the unit of the result, for example from
    // subpixels to pixels.
    [[nodiscard]] DrawingAffine scaled(double s) const { return {a * s, b * s, c * s, d * s, tx * s, ty * s}; }
    // The inverse; false when singular.
    [[nodiscard]] bool invert(DrawingAffine& out) const {
        const double det = a * d - b * c;
        if (det == 0 || !std::isfinite(det)) return false;
        out = {d / det, -b / det, -c / det, a / det, 0, 0};
        // The translation uses the inverted linear part, so that part is set first. With a = 2 and
        // tx = 10 the inverse has a = 0.5 and tx = -5.
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
};

// Device pixels to bitmap pixels in 16.16 (bitmapFillInverse over double transforms).
BitmapInverse bitmapFillInverseOf(const DrawingAffine& bitmapMatrix, const DrawingAffine& toDevice, int32_t renderScale) {
    // The render scale is the number of subpixels in a pixel; the lower limit of 1 avoids dividing
    // by zero. A bitmap scale of 20 with an identity device matrix and render scale 20 comes to 1,
    // stored as 65536.
    const DrawingAffine toPixels = bitmapMatrix.then(toDevice).scaled(1.0 / std::max(renderScale, 1));
    DrawingAffine inv;
    // A singular placement gives an all-zero inverse, which maps each device pixel to bitmap
    // position (0, 0).
    if (!toPixels.invert(inv)) return {0, 0, 0, 0, 0, 0};
    return {saturatingRound(inv.a * 65536), saturatingRound(inv.b * 65536), saturatingRound(inv.c * 65536),
            saturatingRound(inv.d * 65536), saturatingRound(inv.tx * 65536), saturatingRound(inv.ty * 65536)};
}

// Device pixel (x·256, y·256) to the gradient square (±2^22): the record's matrix places the
// ±16384 square in twips, the node matrix takes twips to subpixels, then the scale-9 stretch of the
// fill (subpixels to subpixels) when there is one.
MATRIX gradientInverseFor(const MATRIX& gradientMatrix, const DrawingContext& context,
                          const DrawingAffine& stretch = {}) {
    DrawingAffine toPixels = DrawingAffine::of(gradientMatrix)
                                 .then(DrawingAffine::of(context.matrix))
                                 .then(stretch)
                                 .scaled(1.0 / std::max(context.renderScale, 1));
    DrawingAffine inv;
    MATRIX out;
    if (!toPixels.invert(inv)) {
        // A degenerate gradient keeps one axis: widen the collapsed one so that it can be drawn.
        if (toPixels.d == 0 && toPixels.c == 0) toPixels.d = 1e-6;
        if (toPixels.a == 0 && toPixels.b == 0) toPixels.a = 1e-6;
        // Widening doesn't help when the two axes are parallel but not zero, for example a = b = c
        // = d = 1. The linear part is then all zero.
        if (!toPixels.invert(inv)) {
            out.fixed = {0, 0, 0, 0};
            return out;
        }
    }
    out.fixed = {saturatingRound(inv.a * 65536), saturatingRound(inv.b * 65536), saturatingRound(inv.c * 65536),
                 saturatingRound(inv.d * 65536)};
    // The pixel comes in times 256 and the linear part is 16.16, so the products carry a factor of
    // 256 and the translation must match it: the square's edge 16384 becomes 16384 · 256 = 2^22.
    out.tx = saturatingRound(inv.tx * 256);
    out.ty = saturatingRound(inv.ty * 256);
    return out;
}

// The float form the path and triangle code draws a scale-9 mapping with.
Scale9Transform pathTransformOf(const Scale9Mapping& mapping) {
    Scale9Transform out;
    out.grid = mapping.grid();
    for (int32_t i = 0; i < 9; ++i) out.cells[i] = mapping.region(i);
    out.pre = mapping.pre;
    out.post = mapping.post;
    return out;
}

// How to make a fill record: the record it comes from (solid colour, gradient, bitmap).
struct FillRecipe {
    GraphicsRecordKind kind = GraphicsRecordKind::SolidFill;
    uint32_t rgb = 0;
    uint8_t alpha = 255;
    const GraphicsGradient* gradient = nullptr;
    bool linear = true;
    uint32_t gradientFlags = 0;
    const GraphicsBitmap* bitmap = nullptr;
    bool clipped = false;
    bool smooth = false;
};

// One walk over the records.
class CommandEdgeWalk final : private TriangleFillSource {
public:
    CommandEdgeWalk(GraphicsCommandList& list, const DrawingContext& context, const DrawingBuildOptions& options,
                    DrawingData& out)
        : list_(list), context_(context), options_(options), out_(out),
          fillBuilder_(&out.edges(), context.contentVersion), strokeSink_(&out.edges(), context.contentVersion),
          plainBounds_(&out.edges(), context.contentVersion) {
        // For a bounds-only build, strokes and fills alike record first bounds, which
        // computeExactBounds then unites.
        const uint32_t flags = options.boundsOnly ? EdgeBuilder::kBoundsOnly | EdgeBuilder::kFirstBoundsOfAll : 0;
        fillBuilder_.setFlags(flags);
        strokeSink_.setFlags(flags);
        // Under a scale-9 mapping the fills' curves are measured twice, plain and as drawn, so that
        // gradient and bitmap fills can be stretched with them at the end.
        if (context.scale9 != nullptr) {
            fillBuilder_.setFlags(flags | EdgeBuilder::kSecondBoundsOfImages);
            // The plain curves fill the first bounds and the drawn curves the second;
            // scale9FillStretch reads them as index 0 and index 1.
            plainBounds_.setFlags(EdgeBuilder::kBoundsOnly | EdgeBuilder::kFirstBoundsOfImages);
        }
        // Both pens start at the local origin, so a list that draws before any move starts there.
        current_ = context.matrix.transformPoint({0, 0});
        currentMapped_ = drawnPoint({0, 0});
        if (context.scale9 != nullptr) pathScale9_ = pathTransformOf(*context.scale9);
    }

    void run() {
        // The record kinds skipped for old bounds don't move the pen either, so a following line
        // is measured from where the pen stood before them.
        const bool legacyBounds = options_.boundsOnly && context_.contentVersion < kGeneralExactBoundsVersion;
        list_.forEachRecord([&](const GraphicsRecord& r) {
            switch (r.kind) {
                case GraphicsRecordKind::Move: onMove(r); break;
                // A line whose advance flag is 0 is drawn but leaves the pen where it was; curves
                // and cubics always advance it.
                case GraphicsRecordKind::Line: emitSegment(true, {}, r.point(graphics_field::kPoint), r.u8(graphics_field::kAdvancesPen) != 0); break;
                case GraphicsRecordKind::Curve: emitSegment(false, r.point(4), r.point(12), true); break;
                case GraphicsRecordKind::Cubic:
                    if (!legacyBounds) emitCubic(r);
                    break;
                case GraphicsRecordKind::LineStyle: onLineStyle(r); break;
                case GraphicsRecordKind::EndFill: onEndFill(); break;
                case GraphicsRecordKind::Path:
                    if (!legacyBounds) onPath(r);
                    break;
                case GraphicsRecordKind::Triangles:
                    if (!legacyBounds) onTriangles(r);
                    break;
                case GraphicsRecordKind::SolidFill:
                case GraphicsRecordKind::GradientFill:
                case GraphicsRecordKind::BitmapFill: onFill(r); break;
                case GraphicsRecordKind::ShaderFill:
                case GraphicsRecordKind::Reserved: break;
            }
        });
        // A fill left open at the end of the list is closed back to its start. The owner flag is
        // set on the list itself, which is why computeExactBounds saves and restores it.
        if (fillOpen_ && !atSubpathStart_) {
            closeSubpath();
            list_.setNotifyOwner(true);
        }
        // Comes after the closing line, which is stroked as well when a line style is active.
        endStroke();
        // Must come last: the stretch is worked out from bounds that each added edge may still
        // widen.
        if (context_.scale9 != nullptr) prepareStretchedFills();
    }

private:
    // Where a local point is drawn: through the scale-9 mapping when there is one.
    [[nodiscard]] SPOINT drawnPoint(const SPOINT& local) const {
        return context_.scale9 != nullptr ? context_.scale9->mapPoint(local) : context_.matrix.transformPoint(local);
    }
    // The pen where edges are drawn; current_ stays under the plain matrix, where cubics are cut.
    [[nodiscard]] SPOINT& drawnPen() { return context_.scale9 != nullptr ? currentMapped_ : current_; }

    // Segments.
    void emitSegment(bool isLine, const SPOINT& control, const SPOINT& end, bool updateCurrent) {
        SPOINT deviceControl;
        if (!isLine) {
            deviceControl = drawnPoint(control);
            // A curve moves the pen whatever the caller passed.
            updateCurrent = true;
        }
        // Compared in local coordinates, so rounding in the transform can't make two different
        // points look like a closed subpath.
        atSubpathStart_ = end == subpathStart_;
        const SPOINT deviceEnd = drawnPoint(end);
        const SPOINT from = drawnPen();
        const QuadCurve segment = isLine ? curveFromLine(from, deviceEnd) : makeCurve(from, deviceControl, deviceEnd);
        if (lineActive_ && !options_.fillsOnly) {
            // The stroke starts with its first segment, so a line style that draws nothing adds no
            // fill record.
            if (!strokeBegun_) beginStroke();
            if (stroker_) stroker_->addCurve(segment);
        }
        if (fillOpen_) {
            fillSink().addEdge(segment, {fillBuilder_.fill0(), fillBuilder_.fill1(), 0, 0});
            fillTouched_ = true;
            // Measures the same segment under the plain matrix. It starts from current_, so it has
            // to run before the pen is advanced below.
            if (context_.scale9 != nullptr) {
                const SPOINT plainEnd = context_.matrix.transformPoint(end);
                const QuadCurve plain = isLine ? curveFromLine(current_, plainEnd)
                                               : makeCurve(current_, context_.matrix.transformPoint(control), plainEnd);
                plainBounds_.addEdge(plain, {fillBuilder_.fill0(), fillBuilder_.fill1(), 0, 0});
            }
        }
        if (updateCurrent) {
            // Without a mapping the drawn end is the plain end, so it is reused; with one, the two
            // pens part here.
            current_ = context_.scale9 != nullptr ? context_.matrix.transformPoint(end) : deviceEnd;
            currentMapped_ = deviceEnd;
        }
    }

    void closeSubpath() {
        // Nothing is added when the subpath gave the fill no edge. Otherwise the line ends on
        // subpathStart_, which also sets atSubpathStart_ again.
        if (fillTouched_) emitSegment(true, {}, subpathStart_, true);
    }

    void emitCubic(const GraphicsRecord& r) {
        CubicApproximation approx;
        const MATRIX::FloatLinear l = context_.matrix.linearAsFloat();
        approx.matrix = {l.a, l.b, l.c, l.d, static_cast<float>(context_.matrix.tx), static_cast<float>(context_.matrix.ty)};
        // The pen is kept in device space while the record's points are local, so the start is
        // taken back through the inverse. A singular matrix inverts to the identity, and the
        // device position is then used as it is.
        const auto start = approx.matrix.inverted().apply(static_cast<float>(current_.x), static_cast<float>(current_.y));
        const SPOINT c1 = r.point(4), c2 = r.point(12), end = r.point(20);
        const std::array<CubicPoint, 4> p = {CubicPoint{start[0], start[1]},
                                             {static_cast<float>(c1.x), static_cast<float>(c1.y)},
                                             {static_cast<float>(c2.x), static_cast<float>(c2.y)},
                                             {static_cast<float>(end.x), static_cast<float>(end.y)}};
        // The tolerance is one pixel in subpixels, and the test allows twice that: with render
        // scale 20 the control may be off by less than 40 subpixels.
        approximateCubic(p, 0, static_cast<float>(context_.renderScale), approx);
        // Points come as control and end pairs, so the step is 2. Each piece starts at the pen
        // left by the piece before it, which is why the start is not in the list.
        for (int32_t i = 0; i + 1 < approx.count; i += 2) {
            const SPOINT control{saturatingRound(approx.points[i].x), saturatingRound(approx.points[i].y)};
            const SPOINT anchor{saturatingRound(approx.points[i + 1].x), saturatingRound(approx.points[i + 1].y)};
            emitSegment(false, control, anchor, true);
        }
    }

    // Where fill edges and stroke edges go, and the stroker's target: a capture takes both whole.
    [[nodiscard]] EdgeSink& fillSink() { return options_.capture != nullptr ? *options_.capture : fillBuilder_; }
    [[nodiscard]] EdgeSink& strokeSink() { return options_.capture != nullptr ? *options_.capture : strokeSink_; }
    [[nodiscard]] StrokeTarget strokeTarget() const {
        return {.factor = std::max(context_.renderScale, 1), .capture = options_.capture != nullptr};
    }

    // Strokes.
    void beginStroke() {
        // Each begun stroke gets its own fill record, made from the recipe in force at its first
        // segment.
        RColor* fill = addFill(strokeRecipe_);
        // Replaces the previous stroker, so endStroke has to have finished that one before.
        stroker_.emplace(strokeSink(), strokeTarget(),
                         static_cast<uint16_t>(lineFlags_ & ~kStrokerIgnoredFlags), static_cast<uint16_t>(miter_));
        stroker_->setFill(fill, strokeRecipe_.kind == GraphicsRecordKind::SolidFill);
        stroker_->beginStroke(deviceWidth_);
        strokeBegun_ = true;
    }

    void endStroke() {
        if (strokeBegun_ && stroker_) stroker_->endStroke();
        strokeBegun_ = false;
    }

    void onLineStyle(const GraphicsRecord& r) {
        namespace f = graphics_field;
        // The running stroke is finished with its old width and flags before they are overwritten.
        endStroke();
        lineActive_ = false;
        if (r.u8(f::kNoLine) != 0) return;
        lineFlags_ = r.u16(f::kLineFlags);
        deviceWidth_ = drawingStrokeWidth(r.u16(f::kLineWidth), lineFlags_, context_);
        miter_ = r.u16(f::kMiter);
        lineActive_ = true;
        // A line style goes back to a solid colour. A gradient or bitmap for the line arrives in a
        // later fill record marked for strokes, so the order of the two records matters.
        strokeRecipe_ = FillRecipe{};
        strokeRecipe_.rgb = static_cast<uint32_t>(r.i32(f::kLineColor));
        // The stored value is the alpha times 100: 25500 gives 255 and 12800 gives 128.
        strokeRecipe_.alpha = static_cast<uint8_t>(r.u16(f::kLineAlpha) / 100);
    }

    // Fills.
    static FillRecipe recipeOf(const GraphicsCommandList& list, const GraphicsRecord& r) {
        namespace f = graphics_field;
        FillRecipe recipe;
        recipe.kind = r.kind;
        if (r.kind == GraphicsRecordKind::SolidFill) {
            recipe.rgb = static_cast<uint32_t>(r.i32(f::kFillColor));
            recipe.alpha = static_cast<uint8_t>(r.u16(f::kFillAlpha) / 100);
        } else if (r.kind == GraphicsRecordKind::GradientFill) {
            // The recipe points into the command list instead of copying, so the list must not
            // change while a recipe is in use. The same holds for the bitmap below.
            recipe.gradient = &list.gradient(r);
            recipe.linear = r.u16(f::kLinear) != 0;
            recipe.gradientFlags = static_cast<uint32_t>(r.i32(f::kGradientFlags));
        } else {
            recipe.bitmap = &list.bitmap(r);
            recipe.clipped = r.u8(f::kClipped) != 0;
            recipe.smooth = r.u8(f::kSmooth) != 0;
        }
        return recipe;
    }

    RColor* addFill(const FillRecipe& recipe) {
        RColor& fill = out_.pushFill();
        // A transform with no flags is passed as null for bitmap and solid fills; a gradient gets
        // the transform itself.
        const ColorTransform* transform = context_.colorTransform.flags != 0 ? &context_.colorTransform : nullptr;
        switch (recipe.kind) {
            case GraphicsRecordKind::GradientFill: {
                const uint32_t flags = recipe.gradientFlags;
                // Bits 9 to 16 of the flags travel as one byte, and the bits under the focal mask
                // are passed separately.
                fill.setGradient(context_.colorTransform, recipe.linear, static_cast<uint8_t>(flags >> 9),
                                 static_cast<int32_t>(flags & gradient_flags::kFocalMask), recipe.gradient->matrix,
                                 recipe.gradient->stops);
                fill.data<GradientFill>().inverse = gradientInverseFor(recipe.gradient->matrix, context_);
                break;
            }
            case GraphicsRecordKind::BitmapFill:
                fill.setBitmap(transform, recipe.bitmap->store, recipe.bitmap->matrix, recipe.clipped, recipe.smooth);
                // The kind is checked after setBitmap, because the record may not have become a
                // bitmap fill and then holds no BitmapFill data.
                if (fill.kind == FillKind::Bitmap) {
                    fill.data<BitmapFill>().inverse =
                        bitmapFillInverse(recipe.bitmap->matrix, context_.matrix, context_.renderScale);
                }
                break;
            default:
                // The colour is packed as red, green, blue from high to low: 0xFF8000 gives 255,
                // 128 and 0.
                fill.setSolid(transform, static_cast<uint8_t>(recipe.rgb >> 16), static_cast<uint8_t>(recipe.rgb >> 8),
                              static_cast<uint8_t>(recipe.rgb), recipe.alpha);
                break;
        }
        // Numbers follow the order in which records are made, so a later fill has the higher one.
        fill.order = nextId_++;
        // Under a scale-9 mapping gradient and bitmap fills wait for their bounds.
        if (context_.scale9 != nullptr && (fill.kind == FillKind::Gradient || fill.kind == FillKind::Bitmap)) {
            // The address stays valid while more fills are pushed, since DrawingData holds each
            // record in its own allocation.
            deferred_.push_back({&fill, recipe});
            return &fill;
        }
        prepareForContext(fill);
        return &fill;
    }

    // A hit-test build only remembers the rasteriser in its fills; a bounds-only build neither.
    void prepareForContext(RColor& fill) const {
        if (context_.rasterizer == nullptr || options_.boundsOnly) return;
        if (options_.hitTestOnly) {
            fill.rasterizer = context_.rasterizer;
        } else {
            fill.prepare(context_.rasterizer);
        }
    }

    // The deferred fills, stretched from their plain bounds onto their drawn ones, then prepared.
    void prepareStretchedFills() {
        for (const DeferredFill& deferred : deferred_) {
            RColor& fill = *deferred.fill;
            // Without usable bounds there is no stretch, and the fill keeps the inverse addFill
            // gave it.
            const std::optional<MATRIX> stretch = scale9FillStretch(fill);
            if (stretch && fill.kind == FillKind::Gradient) {
                fill.data<GradientFill>().inverse =
                    gradientInverseFor(deferred.recipe.gradient->matrix, context_, DrawingAffine::of(*stretch));
            } else if (stretch && fill.kind == FillKind::Bitmap) {
                // The stretch works on drawn positions, so it comes after the node's matrix.
                const DrawingAffine toDevice = DrawingAffine::of(context_.matrix).then(DrawingAffine::of(*stretch));
                fill.data<BitmapFill>().inverse = bitmapFillInverseOf(DrawingAffine::of(deferred.recipe.bitmap->matrix),
                                                                      toDevice, context_.renderScale);
            }
            prepareForContext(fill);
        }
    }

    void closeOpenFill() {
        // Closing comes before the fills are cleared, because the closing edge still takes its
        // fills from the builder.
        if (fillOpen_ && !atSubpathStart_) closeSubpath();
        fillBuilder_.clearFills();
        fillOpen_ = false;
    }

    void onFill(const GraphicsRecord& r) {
        const bool forStroke = r.kind != GraphicsRecordKind::SolidFill && r.u8(graphics_field::kForStroke) != 0;
        if (forStroke) {
            // Ending the stroke makes the next segment begin a new one, which picks up the recipe
            // stored here. The open area fill is left alone.
            endStroke();
            strokeRecipe_ = recipeOf(list_, r);
            return;
        }
        closeOpenFill();
        // A solid record marked as no fill only closes the previous fill.
        if (r.kind == GraphicsRecordKind::SolidFill && r.u8(graphics_field::kNoFill) != 0) return;
        // The recipe is kept because paths and triangles under this fill make further records from
        // it.
        fillRecipe_ = recipeOf(list_, r);
        // Only one side carries the fill; with the even-odd rule the direction of the edges then
        // doesn't decide what is inside.
        fillBuilder_.setFills(addFill(fillRecipe_), nullptr, EdgeRule::EvenOdd);
        fillOpen_ = true;
        fillTouched_ = false;
    }

    void onEndFill() {
        if (fillOpen_) {
            if (!atSubpathStart_) {
                // Runs while fillOpen_ is still true and the builder still has its fill, or the
                // closing line would add no fill edge.
                closeSubpath();
            } else {
                atSubpathStart_ = true;
            }
            fillTouched_ = false;
        }
        fillBuilder_.clearFills();
        fillOpen_ = false;
    }

    void onMove(const GraphicsRecord& r) {
        // The old subpath is closed before the stroke ends and the pen jumps, so the closing line
        // still belongs to the old stroke and starts at the old pen.
        if (fillOpen_ && !atSubpathStart_ && fillTouched_) closeSubpath();
        fillTouched_ = false;
        endStroke();
        // A synthetic move only ends the subpath and the stroke; the pen and the subpath start
        // stay.
        if (r.u8(graphics_field::kSynthetic) != 0) return;
        const SPOINT point = r.point(graphics_field::kPoint);
        current_ = context_.matrix.transformPoint(point);
        currentMapped_ = drawnPoint(point);
        subpathStart_ = point;
        atSubpathStart_ = true;
    }

    // Path and triangle ranges.
    void onPath(const GraphicsRecord& r) {
        const PathData* store = list_.pathData();
        if (store == nullptr) return;
        const PathRange range = list_.pathRange(r);
        strokeBegun_ = false;
        // A continuation goes on with the records of the path before it, so both parts share one
        // fill. An empty pathFill_ means no path has come yet, while a held null means a path
        // without a fill.
        if (!(range.continuation != 0 && pathFill_.has_value())) {
            pathFill_ = fillOpen_ ? addFill(fillRecipe_) : nullptr;
            pathStroke_ = lineActive_ && !options_.fillsOnly ? addFill(strokeRecipe_) : nullptr;
        }
        EdgeRule rule = range.winding == PathWinding::NonZero ? EdgeRule::NonZero : EdgeRule::EvenOdd;
        FillEdgeBuilder fill{&fillSink(), {*pathFill_, nullptr, 0, 0}};
        // The edges pass through fillBuilder_, so the path's winding rule has to be set there
        // before they are built.
        fillBuilder_.setRule(rule);
        std::optional<StrokeBuilder> stroke;
        if (pathStroke_ != nullptr) {
            stroke.emplace(strokeSink(), strokeTarget(),
                           static_cast<uint16_t>(lineFlags_ & ~kStrokerIgnoredFlags), static_cast<uint16_t>(miter_));
            stroke->setFill(pathStroke_, strokeRecipe_.kind == GraphicsRecordKind::SolidFill);
        }
        // A null target switches that kind of output off. The pen is passed by address, so the
        // path code works on the walk's own pen and not on a copy.
        EdgeTargets drawn{fill.style.fill0 ? &fill : nullptr, stroke ? &*stroke : nullptr, deviceWidth_, &drawnPen()};
        PathEdgeSource source{*store, context_.contentVersion, std::max(context_.renderScale, 1), context_.matrix};
        if (pathScale9_) {
            // The mapped lane draws; the plain one measures the fill and carries the pen cubics are
            // cut from.
            FillEdgeBuilder plainFill{&plainBounds_, fill.style};
            // The plain lane has no stroke and width 0, as it serves only for measuring and for
            // the plain pen.
            const EdgeTargets plain{drawn.fill != nullptr ? &plainFill : nullptr, nullptr, 0, &current_};
            source.second = &*pathScale9_;
            buildPathEdges(source, range, plain, drawn);
        } else {
            buildPathEdges(source, range, drawn, EdgeTargets{});
        }
        // Puts back the even-odd rule for ordinary segments that follow a non-zero path under the
        // same fill.
        if (fillOpen_) fillBuilder_.setFills(fillBuilder_.fill0(), nullptr, EdgeRule::EvenOdd);
    }

    void onTriangles(const GraphicsRecord& r) {
        const PathData* store = list_.pathData();
        if (store == nullptr || (!lineActive_ && !fillOpen_)) return;
        const TriangleRange range = list_.triangleRange(r);
        std::optional<StrokeBuilder> stroke;
        if (lineActive_ && !options_.fillsOnly) {
            stroke.emplace(strokeSink(), strokeTarget(),
                           static_cast<uint16_t>(lineFlags_ & ~kStrokerIgnoredFlags), static_cast<uint16_t>(miter_));
            stroke->setFill(addFill(strokeRecipe_), strokeRecipe_.kind == GraphicsRecordKind::SolidFill);
        }
        FillEdgeBuilder fill{&fillSink(), {fillBuilder_.fill0(), nullptr, 0, 0}};
        const EdgeTargets drawn{fillOpen_ ? &fill : nullptr, stroke ? &*stroke : nullptr, deviceWidth_, &drawnPen()};
        // Read after the stroke's addFill, which has already used a number. The builder counts on
        // in this copy through the fill callbacks, and the result is written back below.
        int32_t fillId = static_cast<int32_t>(nextId_);
        const Scale9Transform* grid = pathScale9_ ? &*pathScale9_ : nullptr;
        const TriangleEdgeSource source{*store, std::max(context_.renderScale, 1), context_.matrix, grid, *this,
                                        triangleScratch_};
        // Textured triangles are placed through the mapping on the first targets; plain ones are
        // drawn on the second, the first dropped.
        const bool textured = currentFill() == Kind::Bitmap && range.endUvt > range.firstUvt;
        if (grid == nullptr || textured) {
            (void)buildTriangleEdges(source, range, drawn, EdgeTargets{}, fillId);
        } else {
            (void)buildTriangleEdges(source, range, EdgeTargets{}, drawn, fillId);
        }
        nextId_ = static_cast<uint32_t>(fillId);
        strokeBegun_ = false;
    }

    // TriangleFillSource: triangles take the current fill; a bitmap fill maps its texture onto
    // each triangle.
    [[nodiscard]] Kind currentFill() const override {
        if (!fillOpen_) return Kind::None;
        // A bitmap fill without a store counts as plain, so bitmap() and makeTexturedFill can rely
        // on a store when the kind is Bitmap.
        return fillRecipe_.kind == GraphicsRecordKind::BitmapFill && fillRecipe_.bitmap->store ? Kind::Bitmap : Kind::Plain;
    }
    [[nodiscard]] TriangleBitmap bitmap() const override {
        const BitmapStore& store = *fillRecipe_.bitmap->store;
        return {store.width, store.height, fillRecipe_.clipped};
    }
    // Makes one record for each mapping it is given. The mapping already holds the projection, so
    // no inverse is computed and the record doesn't wait for scale-9 bounds.
    RColor* makeTexturedFill(const TriangleTextureMapping& mapping, int32_t& fillId) override {
        RColor& fill = out_.pushFill();
        const ColorTransform* transform = context_.colorTransform.flags != 0 ? &context_.colorTransform : nullptr;
        const ProjectedMapping projected{mapping.u.a, mapping.u.b, mapping.u.c, mapping.v.a,     mapping.v.b,
                                         mapping.v.c, mapping.w.a, mapping.w.b, mapping.w.c, mapping.limitU,
                                         mapping.limitV};
        fill.setProjectedBitmap(transform, fillRecipe_.bitmap->store, projected, fillRecipe_.clipped,
                                fillRecipe_.smooth);
        fill.order = static_cast<uint32_t>(fillId++);
        if (context_.rasterizer != nullptr && !options_.hitTestOnly && !options_.boundsOnly) fill.prepare(context_.rasterizer);
        return &fill;
    }
    RColor* makePlainFill(bool, int32_t& fillId) override {
        // addFill numbers from nextId_, so the builder's counter is moved in and back out: with
        // fillId 7 the record gets order 7 and fillId becomes 8.
        nextId_ = static_cast<uint32_t>(fillId);
        RColor* fill = addFill(fillRecipe_);
        fillId = static_cast<int32_t>(nextId_);
        return fill;
    }

    GraphicsCommandList& list_;
    const DrawingContext& context_;
    const DrawingBuildOptions& options_;
    DrawingData& out_;
    EdgeBuilder fillBuilder_;
    EdgeBuilder strokeSink_;
    std::optional<StrokeBuilder> stroker_;
    std::optional<RColor*> pathFill_;
    RColor* pathStroke_ = nullptr;
    std::vector<float> triangleScratch_;

    std::optional<Scale9Transform> pathScale9_;
    // Under a scale-9 mapping: the fills' plain bounds, the gradient and bitmap fills waiting for
    // them.
    EdgeBuilder plainBounds_;
    // The record belongs to the DrawingData; the recipe is a copy, because fillRecipe_ and
    // strokeRecipe_ will have changed by the end of the walk.
    struct DeferredFill {
        RColor* fill;
        FillRecipe recipe;
    };
    std::vector<DeferredFill> deferred_;

    SPOINT current_;
    SPOINT currentMapped_;
    // Kept in local coordinates, unlike the two pens, because closing goes through emitSegment,
    // which transforms its end point.
    SPOINT subpathStart_;
    // Whether the current subpath has given the open fill an edge from a line or curve.
    bool fillTouched_ = false;
    bool atSubpathStart_ = true;
    bool fillOpen_ = false;
    bool lineActive_ = false;
    bool strokeBegun_ = false;
    uint16_t lineFlags_ = 0;
    int32_t miter_ = 0;
    int32_t deviceWidth_ = 0;
    FillRecipe strokeRecipe_;
    FillRecipe fillRecipe_;
    uint32_t nextId_ = 0;
};

}  // namespace

int32_t drawingStrokeWidth(int32_t width, uint16_t lineFlags, const DrawingContext& context) {
    // The two scale bits choose how the width follows the matrix; for a readback they count as 0,
    // the ordinary scaling.
    const uint16_t scaleBits = context.readback ? 0 : (lineFlags & 6);
    if (scaleBits == 0) {
        return context.scale9 != nullptr ? context.scale9->mapWidth(width) : context.matrix.transformStrokeWidth(width);
    }
    // The width ignores the matrix and follows only the render scale: width 40 at render scale 80
    // gives 40 · 80 / 20 = 160. The product is taken in 64 bits so that it can't overflow.
    if (scaleBits == 6) return std::max(static_cast<int32_t>(static_cast<int64_t>(width) * context.renderScale / 20), 1);
    const SPOINT scaled = context.matrix.deltaTransformPoint({width, width});
    // One axis alone sets the width. With scales 2 across and 3 down, width 20 gives 60 for bits 4
    // and 40 for bits 2.
    const int32_t axis = scaleBits == 4 ? scaled.y : scaled.x;
    // The absolute value of INT32_MIN doesn't fit in 32 bits, so it is replaced by the maximum.
    // The result is at least 1.
    return std::max(axis == INT32_MIN ? INT32_MAX : std::abs(axis), 1);
}

std::optional<MATRIX> scale9FillStretch(const RColor& fill) {
    if (!fill.boundsRecord) return std::nullopt;
    const SRECT& plain = (*fill.boundsRecord)[0];
    const SRECT& drawn = (*fill.boundsRecord)[1];
    // A plain box with no width or height would divide by zero below, so it gives no stretch.
    if (plain.isEmpty() || drawn.isEmpty() || plain.xmax == plain.xmin || plain.ymax == plain.ymin) return std::nullopt;
    const double sx = (static_cast<double>(drawn.xmax) - drawn.xmin) / (static_cast<double>(plain.xmax) - plain.xmin);
    const double sy = (static_cast<double>(drawn.ymax) - drawn.ymin) / (static_cast<double>(plain.ymax) - plain.ymin);
    MATRIX stretch;
    stretch.form = MATRIX::kFloatForm;
    // Maps the plain box onto the drawn one. With x from 100 to 300 drawn at 50 to 450, sx is 2
    // and the translation 50 - 200 = -150, so 100 goes to 50 and 300 to 450.
    stretch.setValues(saturatingRound(drawn.xmin - plain.xmin * sx), saturatingRound(drawn.ymin - plain.ymin * sy), sx, 0,
                      0, sy);
    return stretch;
}

BitmapInverse bitmapFillInverse(const MATRIX& bitmapMatrix, const MATRIX& toDevice, int32_t renderScale) {
    return bitmapFillInverseOf(DrawingAffine::of(bitmapMatrix), DrawingAffine::of(toDevice), renderScale);
}

void buildCommandEdges(GraphicsCommandList& list, const DrawingContext& context, const DrawingBuildOptions& options,
                       DrawingData& out) {
    // The walk object is used for one run only, since its pen, numbering and open styles start
    // from their initial values.
    CommandEdgeWalk(list, context, options, out).run();
}

SRECT computeExactBounds(GraphicsCommandList& list, const MATRIX& matrix, int32_t contentVersion) {
    DrawingContext context;
    context.matrix = matrix;
    context.contentVersion = contentVersion;
    DrawingData scratch;
    // The walk may set this flag when it closes an open fill; measuring has to leave the list as
    // it was.
    const bool notify = list.notifyOwner();
    buildCommandEdges(list, context, DrawingBuildOptions{.boundsOnly = true}, scratch);
    list.setNotifyOwner(notify);
    SRECT bounds;
    // Strokes have records in this chain too, so their width is part of the bounds. Records
    // without bounds are passed over.
    for (RColor* fill = scratch.fillHead(); fill != nullptr; fill = fill->chainNext) {
        if (fill->boundsRecord) uniteRect(bounds, (*fill->boundsRecord)[0]);
    }
    return bounds;
}

void updateExactBounds(GraphicsCommandList& list, int32_t contentVersion) {
    if (!list.exactBoundsNeeded()) return;
    // Cleared before measuring and whatever the result, so an empty drawing isn't measured again
    // on each call.
    list.clearExactBoundsNeeded();
    MATRIX identity;
    // The identity matrix keeps the result in the list's own local coordinates.
    const SRECT exact = computeExactBounds(list, identity, contentVersion);
    // An empty result leaves the stroke bounds already in the list untouched.
    if (!exact.isEmpty()) list.setStrokeBounds(exact);
}

}  // namespace lumio
