#pragma once

#include <cstdint>

#include "text/fonts/FontStatus.h"

namespace lumio::fonts {

// Segment kinds as the sinks and the recorded outline number them.
enum class SegmentKind : int32_t { Move = 1, Line = 2, Quadratic = 3, Cubic = 4 };

// One path operation in 16.16 device pixels, starting at the current point (x0, y0). A move and a
// line use p1 as their end, a quadratic p1 (control) and p2 (end), a cubic p1 and p2 (controls) and
// p3 (end).
struct PathSegment {
    int32_t x0 = 0, y0 = 0;
    int32_t x1 = 0, y1 = 0;
    int32_t x2 = 0, y2 = 0;
    int32_t x3 = 0, y3 = 0;
    SegmentKind kind = SegmentKind::Move;
};

// What the scalers hand finished outlines to. The signed area accumulator is added to by the
// outline builders (it tells the contour orientation); `status` is the owner's status cell.
class PathSink {
public:
    virtual ~PathSink() = default;
    virtual void move(const PathSegment& segment) = 0;
    virtual void line(const PathSegment& segment) = 0;
    virtual void quadratic(const PathSegment& segment) = 0;
    virtual void cubic(const PathSegment& segment) = 0;

    // Dispatches on the segment's kind.
    void send(const PathSegment& segment);

    int64_t signedArea = 0;
    FontStatus* status = nullptr;
};

// Hands a segment to the sink's member for its kind; on a final sink type the calls are direct.
template <class Sink>
inline void sendSegment(Sink& sink, const PathSegment& segment) {
    switch (segment.kind) {
    case SegmentKind::Move:
        sink.move(segment);
        return;
    case SegmentKind::Line:
        sink.line(segment);
        return;
    case SegmentKind::Quadratic:
        sink.quadratic(segment);
        return;
    case SegmentKind::Cubic:
        sink.cubic(segment);
        return;
    }
}

}  // namespace lumio::fonts
