/*
 * Walks a drawing's command records once and turns them into an ordered list of path groups and
 * textured meshes for the GPU. Segments go straight to the builder, while the current fill and
 * line records are kept so that their styles can be made again for each new group, since style
 * indices count from 1 within one group. Finishing a group closes its filled subpath, hands it its
 * styles and appends it to the result. Path and triangle ranges are replayed from the list's path
 * data, and the next segment after one opens a fresh group.
 */
#include "display/drawing/GpuPaths.h"

#include <array>
#include <optional>

#include "display/drawing/CubicApproximation.h"
#include "base/geom/SaturatingConversion.h"
#include "display/paths/PathData.h"
#include "display/paths/ShapeReplay.h"
#include "display/paths/TriangleSpans.h"

namespace lumio {

namespace {

namespace gf = graphics_field;

// A fill change counted above this starts a new group; a line-only move above the next.
constexpr int32_t kMaxGroupFillChanges = 511;
constexpr int32_t kMaxGroupLineMoves = 512;
// Cubic curves on the GPU: error measured in fifths of a twip against 4, that is 40 twips.
constexpr float kGpuCubicScale = 0.2f;
constexpr float kGpuCubicTolerance = 4.0f;
// What a shader fill shows on the GPU.
constexpr uint32_t kShaderFillColor = 0xFF00FFFF;

// The linear part is read as floats and the translation is cast from its integer units; nothing is
// scaled here.
std::array<float, 6> floatMatrixOf(const MATRIX& m) {
    const MATRIX::FloatLinear l = m.linearAsFloat();
    return {l.a, l.b, l.c, l.d, static_cast<float>(m.tx), static_cast<float>(m.ty)};
}

// Stored alpha is in hundredths of a step: 25500 becomes 255 and 12800 becomes 128. Any top byte
// in rgb is masked off so that only the stored alpha counts.
std::unique_ptr<GPURenderParams> solidParams(uint32_t rgb, uint16_t storedAlpha) {
    auto params = std::make_unique<GPURenderParams>();
    params->setColor(static_cast<uint32_t>(storedAlpha / 100) << 24 | (rgb & 0xFFFFFF));
    return params;
}

// A drawTriangles mesh filled with the bitmap the factory holds.
class GpuMeshFactory final : public TriangleMeshFactory {
public:
    // Keeps a reference, so the fill must outlive the factory.
    explicit GpuMeshFactory(const GPUBitmapParams& fill) : fill_(fill) {}
    // A stride of 2 passes two texture values per vertex, 3 passes three, and a smaller stride
    // passes null. Empty indices also go in as null. The factory owns the mesh and returns only a
    // pointer to it; onTriangles moves the mesh out once buildTriangleMesh has finished.
    GPUTriangleMesh* createMesh(std::span<const float> vertices, std::span<const int32_t> indices,
                                std::span<const float> uvt, int32_t uvtStride, TriangleCulling culling) override {
        TriangleMeshInput input{vertices.data(),
                                static_cast<int32_t>(vertices.size() / 2),
                                uvtStride >= 2 ? uvt.data() : nullptr,
                                uvtStride == 3,
                                indices.empty() ? nullptr : indices.data(),
                                static_cast<int32_t>(indices.size()),
                                static_cast<int32_t>(culling),
                                &fill_};
        mesh = GPUTriangleMesh::build(input);
        return mesh.get();
    }

    std::unique_ptr<GPUTriangleMesh> mesh;

private:
    const GPUBitmapParams& fill_;
};

// Whether a triangle range has texture values for a bitmap fill to map.
bool hasTextureValues(const PathData* store, const TriangleRange& range) {
    return store != nullptr && TriangleSpans(*store, range).texture(true, true) != TriangleTexture::Plain;
}

// Makes a new descriptor on every call, because each group takes ownership of its own. The bitmap
// case must go on returning a GPUBitmapParams, since onTriangles casts the result to one.
std::unique_ptr<GPURenderParams> fillParams(const GraphicsCommandList& list, const GraphicsRecord& r,
                                            GPUPathBuilder& builder) {
    switch (r.kind) {
        case GraphicsRecordKind::SolidFill:
            return solidParams(static_cast<uint32_t>(r.i32(gf::kFillColor)), r.u16(gf::kFillAlpha));
        case GraphicsRecordKind::GradientFill: {
            const GraphicsGradient& g = list.gradient(r);
            const auto flags = static_cast<uint32_t>(r.i32(gf::kGradientFlags));
            const bool linear = r.u16(gf::kLinear) != 0;
            const int32_t focal9 = static_cast<int32_t>(flags & gradient_flags::kFocalMask);
            // Sign-extends the nine-bit focal value: 0x0FF gives 0x1FF - 0x100 = 255, and 0x101
            // gives 0x001 - 0x100 = -255.
            const int32_t focal = (focal9 ^ 0x100) - 0x100;
            const bool spreads = (flags & (gradient_flags::kReflect | gradient_flags::kRepeat)) != 0;
            auto params = std::make_unique<GPUGradientParams>();
            // Type 2 is chosen for any focal offset and also for a radial gradient that reflects
            // or repeats. Otherwise 0 is linear and 1 is plain radial.
            params->gradientType = focal != 0 || (!linear && spreads) ? 2 : linear ? 0 : 1;
            params->setStops(g.stops.count, g.stops.colors.data(), g.stops.ratios.data());
            // Reflect is tested first, so it wins if both bits are set.
            params->spread = (flags & gradient_flags::kReflect) != 0 ? 2 : (flags & gradient_flags::kRepeat) != 0 ? 1 : 0;
            params->focalRatio = static_cast<float>(focal) / 256.0f;
            params->interpolation = (flags & gradient_flags::kLinearRgb) != 0 ? 1 : 0;
            params->setGradientMatrix(g.matrix);
            return params;
        }
        case GraphicsRecordKind::BitmapFill: {
            const GraphicsBitmap& b = list.bitmap(r);
            // The builder makes the record because a renderer's override can attach its texture;
            // placement and sampling are then filled in here.
            std::unique_ptr<GPUBitmapParams> params = builder.bitmapFill(b.store);
            params->repeat = r.u8(gf::kClipped) != 0 ? 0 : 1;
            params->smooth = r.u8(gf::kSmooth);
            params->matrix = floatMatrixOf(b.matrix);
            return params;
        }
        default: {
            auto params = std::make_unique<GPURenderParams>();
            params->setColor(kShaderFillColor);
            return params;
        }
    }
}

// Holds the drawing state while the records go by. The stored fill and line records outlast a
// group, but the style lists belong to the open group alone.
class GpuPathWalk final : private FillStyleList {
public:
    GpuPathWalk(const GraphicsCommandList& list, GPUPathBuilder& builder) : list_(list), builder_(builder) {}

    // A group is open throughout the walk, so a segment can go to the builder at any time, and the
    // last flush hands over what is left. The state is not reset afterwards, so a walk serves one
    // run.
    std::unique_ptr<GPUPathList> run() {
        result_ = std::make_unique<GPUPathList>();
        builder_.beginGroup(1, 1);
        list_.forEachRecord([&](const GraphicsRecord& r) { onRecord(r); });
        flush();
        return std::move(result_);
    }

private:
    void onRecord(const GraphicsRecord& r) {
        switch (r.kind) {
            case GraphicsRecordKind::Move: onMove(r); break;
            case GraphicsRecordKind::Line:
                prepareSegment();
                current_ = r.point(gf::kPoint);
                builder_.lineTo(current_.x, current_.y);
                break;
            case GraphicsRecordKind::Curve:
                prepareSegment();
                // The offsets are the control point's x and y, then the anchor's; the anchor
                // becomes the pen.
                builder_.curveTo(r.i32(4), r.i32(8), r.i32(12), r.i32(16));
                current_ = r.point(12);
                break;
            case GraphicsRecordKind::Cubic: onCubic(r); break;
            case GraphicsRecordKind::LineStyle: onLineStyle(r); break;
            case GraphicsRecordKind::EndFill: onEndFill(); break;
            case GraphicsRecordKind::SolidFill:
            case GraphicsRecordKind::GradientFill:
            case GraphicsRecordKind::BitmapFill:
            case GraphicsRecordKind::ShaderFill: onFill(r); break;
            case GraphicsRecordKind::Path: onPath(r); break;
            case GraphicsRecordKind::Triangles: onTriangles(r); break;
            case GraphicsRecordKind::Reserved: break;
        }
    }

    // Groups and styles.
    void flush() {
        // The closing line must reach the builder before finishGroup, or it would miss the group
        // whose fill it bounds.
        if (fill_) closeSubpath();
        std::unique_ptr<GPUPathGroup> group = builder_.finishGroup();
        // A null or empty group is dropped together with its styles. Clearing both lists below
        // makes the indices start from 1 again in the next group.
        if (group && !group->isEmpty()) {
            for (size_t i = 0; i < fills_.size(); ++i) group->setFillStyle(static_cast<int32_t>(i + 1), std::move(fills_[i]));
            for (size_t i = 0; i < lines_.size(); ++i) group->setLineStyle(static_cast<int32_t>(i + 1), std::move(lines_[i]));
            result_->add(std::move(group));
        }
        fills_.clear();
        lines_.clear();
    }
    // Leaves the new group without styles. The old indices mean nothing in it, so the fill and
    // line must be applied again before more is drawn with them.
    void newGroup() {
        flush();
        builder_.beginGroup(1, 1);
    }
    // Adds the current fill to the open group as its newest style and selects it. The index is the
    // list size after the push, so the first one is 1.
    void reapplyFill() {
        if (!fill_) return;
        fills_.push_back(fillParams(list_, *fill_, builder_));
        builder_.setFill0(static_cast<int32_t>(fills_.size()), evenOdd_ ? 1 : 0);
    }
    void reapplyLine() {
        if (!line_) return;
        const GraphicsRecord& r = *line_;
        const uint16_t flags = r.u16(gf::kLineFlags);
        auto params = std::make_unique<GPULineParams>();
        params->setWidth(r.u16(gf::kLineWidth));
        params->setMiterLimit(r.u16(gf::kMiter));
        // Bevel wins over miter, and no cap wins over a square one; round is what remains when
        // neither bit is set. The start cap uses 0x40 and 0x80, the end cap 0x100 and 0x200, as
        // graphicsLineStyle sets them.
        params->join = (flags & 0x10) != 0 ? GPULineJoin::Bevel : (flags & 0x20) != 0 ? GPULineJoin::Miter : GPULineJoin::Round;
        params->startCap = (flags & 0x40) != 0 ? GPULineCap::None : (flags & 0x80) != 0 ? GPULineCap::Square : GPULineCap::Round;
        params->endCap = (flags & 0x100) != 0 ? GPULineCap::None : (flags & 0x200) != 0 ? GPULineCap::Square : GPULineCap::Round;
        params->scaleMode = flags & 6;
        // A stroke fill replaces the line's own colour and alpha.
        params->setFill(strokeFill_ ? fillParams(list_, *strokeFill_, builder_)
                                    : solidParams(static_cast<uint32_t>(r.i32(gf::kLineColor)), r.u16(gf::kLineAlpha)));
        lines_.push_back(std::move(params));
        builder_.setLine(static_cast<int32_t>(lines_.size()));
    }
    // Compares whole twips, so an outline already back at its start gets no extra line. Moving the
    // pen to the start makes a second call do nothing.
    void closeSubpath() {
        if (current_.x != subpathStart_.x || current_.y != subpathStart_.y) {
            builder_.lineTo(subpathStart_.x, subpathStart_.y);
            current_ = subpathStart_;
        }
    }
    // A segment after a path or triangles record starts a group of its own.
    void prepareSegment() {
        // The flag is cleared below so that the following segments share the group opened here.
        if (afterRanges_) {
            newGroup();
            reapplyFill();
            reapplyLine();
        }
        afterRanges_ = false;
    }

    // Records.
    void onMove(const GraphicsRecord& r) {
        prepareSegment();
        // A filled outline is closed before the pen leaves it. A synthetic move does only this and
        // leaves the subpath start where it was.
        if (fill_) closeSubpath();
        if (r.u8(gf::kSynthetic) != 0) return;
        if (line_ && !fill_) {
            // Tested before counting: from 0, the first 513 moves raise the count to 513 and the
            // 514th opens a new group.
            if (segmentCount_ > kMaxGroupLineMoves) {
                newGroup();
                segmentCount_ = 0;
            } else {
                ++segmentCount_;
            }
            reapplyFill();
            reapplyLine();
        }
        reapplyLine();
        current_ = subpathStart_ = r.point(gf::kPoint);
        builder_.moveTo(current_.x, current_.y);
    }

    void onCubic(const GraphicsRecord& r) {
        prepareSegment();
        CubicApproximation approx;
        approx.matrix = FloatMatrix{kGpuCubicScale, 0, 0, kGpuCubicScale, 0, 0};
        const SPOINT c1 = r.point(4), c2 = r.point(12), end = r.point(20);
        const std::array<CubicPoint, 4> p = {CubicPoint{static_cast<float>(current_.x), static_cast<float>(current_.y)},
                                             {static_cast<float>(c1.x), static_cast<float>(c1.y)},
                                             {static_cast<float>(c2.x), static_cast<float>(c2.y)},
                                             {static_cast<float>(end.x), static_cast<float>(end.y)}};
        approximateCubic(p, 0, kGpuCubicTolerance, approx);
        // The points come in pairs, a control and an anchor, and are rounded to whole twips for
        // the builder. The pen then takes the record's own end point.
        for (int32_t i = 0; i + 1 < approx.count; i += 2) {
            builder_.curveTo(saturatingRound(approx.points[i].x), saturatingRound(approx.points[i].y),
                             saturatingRound(approx.points[i + 1].x), saturatingRound(approx.points[i + 1].y));
        }
        current_ = end;
    }

    void onLineStyle(const GraphicsRecord& r) {
        // A stroke fill belongs to the line style it was given under, so it goes when that style
        // is replaced. This keeps strokeFill_ empty whenever line_ is.
        if (line_) {
            builder_.setLine(0);
            strokeFill_.reset();
        }
        line_.reset();
        if (r.u8(gf::kNoLine) != 0) return;
        line_ = r;
        reapplyLine();
    }

    void onEndFill() {
        // Index 0 selects no fill. The closing line is sent first, while the old fill is still
        // selected.
        if (fill_) {
            closeSubpath();
            builder_.setFill0(0, 1);
            fillEnded_ = true;
        }
        fill_.reset();
        builder_.moveTo(current_.x, current_.y);
        evenOdd_ = true;
    }

    void onFill(const GraphicsRecord& r) {
        // A solid fill is never taken as a stroke fill. A stroke fill that comes while no line
        // style is set is ignored; otherwise the line is added again as a new style that uses it.
        const bool forStroke = r.kind != GraphicsRecordKind::SolidFill && r.u8(gf::kForStroke) != 0;
        if (forStroke) {
            if (line_) {
                strokeFill_ = r;
                reapplyLine();
            }
            return;
        }
        // The first fill has nothing before it to separate. Later, a fill under a line style
        // always starts a new group, while other changes share one: counting from 0, 512 fit and
        // the 513th starts another.
        if (fill_ || line_ || fillEnded_) {
            if (segmentCount_ > kMaxGroupFillChanges || line_) {
                newGroup();
                reapplyFill();
                segmentCount_ = 0;
            } else {
                if (fill_) closeSubpath();
                ++segmentCount_;
            }
        }
        builder_.moveTo(subpathStart_.x, subpathStart_.y);
        // A solid fill marked as no fill acts as an end of fill, so its record is not kept and
        // later groups have no fill to reapply.
        if (r.kind == GraphicsRecordKind::SolidFill && r.u8(gf::kNoFill) != 0) {
            builder_.setFill0(0, 1);
            fill_.reset();
            fillEnded_ = true;
        } else {
            fill_ = r;
            fills_.push_back(fillParams(list_, r, builder_));
            builder_.setFill0(static_cast<int32_t>(fills_.size()), evenOdd_ ? 1 : 0);
        }
        reapplyLine();
    }

    void onPath(const GraphicsRecord& r) {
        const PathData* store = list_.pathData();
        const PathRange range = list_.pathRange(r);
        // Set before the styles are reapplied, because reapplyFill passes this rule to the
        // builder.
        evenOdd_ = range.winding != PathWinding::NonZero;
        // A continuation stays in the open group, with its styles, as long as no segment or move
        // has come since the last range.
        if (!(range.continuation != 0 && afterRanges_)) {
            newGroup();
            builder_.moveTo(current_.x, current_.y);
            reapplyFill();
            reapplyLine();
            segmentCount_ = 0;
        }
        if (store != nullptr) {
            replayPath(*store, builder_, range, fill_ ? static_cast<int32_t>(fills_.size()) : 0, evenOdd_,
                       line_ ? static_cast<int32_t>(lines_.size()) : 0, current_);
        }
        evenOdd_ = true;
        // With the start equal to the pen, the next flush finds nothing to close and draws no line
        // across the range.
        subpathStart_ = current_;
        afterRanges_ = true;
    }

    // A bitmap-filled range is drawn as one textured mesh. Stroked, a range with texture values has
    // its stroke, as the rasteriser draws it, below the mesh, in a group of its own before it; one
    // without is a path group, filled with the bitmap as a path is, under its stroke.
    void onTriangles(const GraphicsRecord& r) {
        if (!fill_ && !line_) return;
        const PathData* store = list_.pathData();
        const TriangleRange range = list_.triangleRange(r);
        const bool textured =
            fill_ && fill_->kind == GraphicsRecordKind::BitmapFill && (!line_ || hasTextureValues(store, range));
        newGroup();
        if (line_) reapplyLine();
        if (fill_ && !textured) {
            fills_.push_back(fillParams(list_, *fill_, builder_));
            builder_.setFill0(static_cast<int32_t>(fills_.size()), evenOdd_ ? 1 : 0);
        }
        // An unstroked textured range replays nothing here.
        if (store != nullptr && (!textured || line_)) {
            replayTriangles(*store, builder_, range, fill_.has_value() && !textured, line_.has_value(), nullptr, *this,
                            evenOdd_);
        }
        if (textured) {
            // Finishes the stroke's group so that it stands before the mesh in the list, and so is
            // drawn below it.
            newGroup();
            auto triangles = std::make_unique<GPUTexturedTriangles>();
            triangles->range = range;
            // The cast holds because textured implies a bitmap fill. The record is on the heap, so
            // its address stays the same when the triangles are moved into the list.
            triangles->bitmap.reset(static_cast<GPUBitmapParams*>(fillParams(list_, *fill_, builder_).release()));
            if (store != nullptr) {
                GpuMeshFactory factory(*triangles->bitmap);
                (void)buildTriangleMesh(*store, range, factory);
                triangles->mesh = std::move(factory.mesh);
            }
            result_->add(std::move(triangles));
        }
        subpathStart_ = current_;
        afterRanges_ = true;
        segmentCount_ = 0;
    }

    // FillStyleList: only textured triangles add styles, and those are drawn as meshes here.
    int32_t appendTriangleFill(const BitmapFillStyle&, const TriangleTextureMatrix&) override {
        // The index of the newest style, or 0 when the group has none.
        return static_cast<int32_t>(fills_.size());
    }

    const GraphicsCommandList& list_;
    GPUPathBuilder& builder_;
    std::unique_ptr<GPUPathList> result_;
    // Styles of the open group; entry i has index i + 1.
    std::vector<std::unique_ptr<GPURenderParams>> fills_;
    std::vector<std::unique_ptr<GPULineParams>> lines_;
    std::optional<GraphicsRecord> fill_;
    std::optional<GraphicsRecord> line_;
    std::optional<GraphicsRecord> strokeFill_;
    // Stays true once a fill has ended, so a fill begun afterwards counts as a change.
    bool fillEnded_ = false;
    // True from a path or triangles record until the next segment or move.
    bool afterRanges_ = false;
    bool evenOdd_ = true;
    SPOINT subpathStart_;
    SPOINT current_;
    // Counts fill changes and line-only moves together, not segments.
    int32_t segmentCount_ = 0;
};

}  // namespace

// A null store gives a record whose bitmap is null. The remaining fields are left to the caller;
// fillParams sets repeat, smooth and matrix.
std::unique_ptr<GPUBitmapParams> GPUPathBuilder::bitmapFill(const std::shared_ptr<const BitmapStore>& store) {
    auto params = std::make_unique<GPUBitmapParams>();
    params->bitmap = store.get();
    return params;
}

std::unique_ptr<GPUPathList> buildGpuPaths(const GraphicsCommandList& list, GPUPathBuilder& builder) {
    return GpuPathWalk(list, builder).run();
}

// The cast requires that whatever is stored under these modes is a GPUPathList. The pointer is
// taken before the move, which empties built; from then on the command list owns the result and
// the caller must not delete it.
GPUPathList* gpuPathsFor(GraphicsCommandList& list, int32_t mode, GPUPathBuilder& builder) {
    if (auto* cached = static_cast<GPUPathList*>(list.gpuCache(mode))) return cached;
    std::unique_ptr<GPUPathList> built = buildGpuPaths(list, builder);
    GPUPathList* kept = built.get();
    if (kept != nullptr) list.setGpuCache(mode, std::move(built));
    return kept;
}

}  // namespace lumio
