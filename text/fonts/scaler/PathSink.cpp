#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

void PathSink::send(const PathSegment& segment) {
    switch (segment.kind) {
    case SegmentKind::Move:
        move(segment);
        return;
    case SegmentKind::Line:
        line(segment);
        return;
    case SegmentKind::Quadratic:
        quadratic(segment);
        return;
    case SegmentKind::Cubic:
        cubic(segment);
        return;
    }
}

}  // namespace lumio::fonts
