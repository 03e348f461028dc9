/*
 * Writes an outline as a run of 32-bit values, each record a kind followed by its points, and
 * keeps counts and bounds as it goes. beginPath comes first, then the segments, then one endPath,
 * and the path must stay alive until then. The segment methods convert curves as the mode asks and
 * end in record, which fills the caller's buffer first and the overflow array after it.
 */
#include "text/fonts/scaler/PathRecorder.h"

#include <cstring>

#include "text/fonts/scaler/CurveFlattening.h"

namespace lumio::fonts {

namespace {

// The largest record: a kind and three points.
constexpr uint32_t kLargestRecord = 7;

// Forwards the lines of a flattened curve back into the recorder.
class LineForwarder final : public PathSink {
public:
    explicit LineForwarder(PathSink& target) : target_(target) {}
    // Dropped because the recorder already stands at the curve's start; a move here would put an
    // extra Move record inside the contour.
    void move(const PathSegment&) override {}
    void line(const PathSegment& segment) override { target_.line(segment); }
    // Used in QuadraticsOnly mode, where the recorder stores the quadratic directly, so this does
    // not loop back into cubic.
    void quadratic(const PathSegment& segment) override { target_.quadratic(segment); }
    void cubic(const PathSegment&) override {}

private:
    PathSink& target_;
};

}  // namespace

PathRecorder::PathRecorder(FontAllocator& allocator, FontStatus* statusCell) : allocator_(allocator) {
    status = statusCell;
    initArray(overflow_, allocator, statusCell, sizeof(int32_t));
    overflow_.growStep = 256;
}

PathRecorder::~PathRecorder() { releaseArray(overflow_); }

void PathRecorder::beginPath(GlyphPath& path, OutlineMode mode) {
    path_ = &path;
    mode_ = mode;
    cursor_ = 0;
    // capacity is in bytes: 64 bytes give 16 values. Without a buffer end_ is 0 and every record
    // goes to the overflow array.
    end_ = path.data ? path.capacity / 4 : 0;
    overflowing_ = false;
    clearArray(overflow_);
    signedArea = 0;
    path.bounds = emptyBounds();
    path.moveCount = path.lineCount = path.quadCount = path.cubicCount = 0;
    path.intCount = 0;
}

template <int PointCount>
void PathRecorder::record(SegmentKind kind, const int32_t* points) {
    constexpr uint32_t size = 1 + 2 * static_cast<uint32_t>(PointCount);
    // Asks for room for the largest record whatever the kind: with end_ at 16 a record may start
    // at 8 but not at 9. After the first overflow later records follow it even if they would fit,
    // which keeps them in order.
    if (!overflowing_ && cursor_ + kLargestRecord < end_) {
        int32_t* out = path_->data + cursor_;
        out[0] = static_cast<int32_t>(kind);
        std::memcpy(out + 1, points, sizeof(int32_t) * 2 * static_cast<size_t>(PointCount));
        cursor_ += size;
    } else {
        overflowing_ = true;
        const int32_t kindValue = static_cast<int32_t>(kind);
        append(overflow_, kindValue);
        for (int i = 0; i < 2 * PointCount; ++i) append(overflow_, points[i]);
    }
    switch (kind) {
    case SegmentKind::Move:
        // Returns before the bounds are widened, so a point that is only moved to does not count.
        ++path_->moveCount;
        return;
    case SegmentKind::Line:
        ++path_->lineCount;
        break;
    case SegmentKind::Quadratic:
        ++path_->quadCount;
        break;
    case SegmentKind::Cubic:
        ++path_->cubicCount;
        break;
    }
    for (int i = 0; i < PointCount; ++i) includePoint(path_->bounds, points[2 * i], points[2 * i + 1]);
}

void PathRecorder::move(const PathSegment& segment) {
    const int32_t points[2] = {segment.x1, segment.y1};
    record<1>(SegmentKind::Move, points);
}

void PathRecorder::line(const PathSegment& segment) {
    const int32_t points[2] = {segment.x1, segment.y1};
    record<1>(SegmentKind::Line, points);
}

void PathRecorder::quadratic(const PathSegment& segment) {
    // LinesOnly raises the quadratic too, so that cubic has the one flattening path for both
    // kinds.
    if (mode_ == OutlineMode::CubicsOnly || mode_ == OutlineMode::LinesOnly) {
        cubic(quadraticToCubic(segment));
        return;
    }
    const int32_t points[4] = {segment.x1, segment.y1, segment.x2, segment.y2};
    record<2>(SegmentKind::Quadratic, points);
}

void PathRecorder::cubic(const PathSegment& segment) {
    if (mode_ == OutlineMode::QuadraticsOnly) {
        LineForwarder forwarder(*this);
        cubicToQuadratics(forwarder, segment);
        return;
    }
    if (mode_ == OutlineMode::LinesOnly) {
        LineForwarder forwarder(*this);
        if (!flattenCubic(forwarder, segment)) setFontStatus(status, kPathFlattenDepth);
        return;
    }
    const int32_t points[6] = {segment.x1, segment.y1, segment.x2, segment.y2, segment.x3, segment.y3};
    record<3>(SegmentKind::Cubic, points);
}

void PathRecorder::endPath() {
    if (!path_) return;
    uint32_t total = cursor_;
    if (overflowing_) {
        const uint32_t extra = arrayCount(overflow_);
        total = cursor_ + extra;
        // Grows once to the exact total: a cursor of 10 and 6 overflow values make 16 values, 64
        // bytes.
        void* grown = allocator_.reallocate(path_->data, size_t{total} * 4);
        if (!grown) {
            setFontStatus(status, kPathGrowthFailed);
            // The path keeps its old data, and its length covers only the records that fit there.
            total = cursor_;
        } else {
            path_->data = static_cast<int32_t*>(grown);
            path_->capacity = total * 4;
            std::memcpy(path_->data + cursor_, arrayData(overflow_), size_t{extra} * 4);
        }
        clearArray(overflow_);
        overflowing_ = false;
    }
    path_->intCount = total;
}

}  // namespace lumio::fonts
