#pragma once

#include <cstdint>

#include "text/fonts/cff/CffHintMap.h"
#include "text/fonts/cff/CffTransform.h"
#include "text/fonts/scaler/PathSink.h"

namespace lumio::fonts {

// Receives a charstring's path operations in character space, offsets each segment for stem
// darkening, joins the offset segments, maps every point through the hint map and the transform
// and hands the result to a path sink. One segment is kept pending so that its end can be joined
// to the start of the next.
class OutlineBuilder {
public:
    OutlineBuilder(PathSink& sink, const CffTransform& transform, HintState& hints);

    void moveTo(int32_t x, int32_t y);
    void lineTo(int32_t x, int32_t y);
    void curveTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void closePath();

private:
    struct Point {
        int32_t x, y;
        bool operator==(const Point&) const = default;
    };
    struct Offset {
        int32_t x, y;
    };
    struct Pending {
        bool present = false;
        bool cubic = false;
        Point p[4];  // offset start, then one (line) or three (cubic) further points
    };

    [[nodiscard]] Offset offsetFor(int32_t dx, int32_t dy) const;
    // A point moved by an offset, saturating at the fixed range.
    [[nodiscard]] static Point offsetPoint(const Point& p, const Offset& offset);
    void addLegsToArea(const Point* points, int count);
    void startSegment(const Point& offsetStart);
    void emitPending(const Point& nextStart, bool closing);
    [[nodiscard]] Point mapPoint(const Point& p, const HintMap& map) const;
    void sendLine(const Point& device);
    void refreshHints();

    PathSink& sink_;
    const CffTransform& transform_;
    HintState& hints_;
    Point current_{0, 0};
    Point contourStart_{0, 0};
    Point firstSent_{0, 0};  // offset start of the contour's first segment
    bool contourOpen_ = false;
    bool closing_ = false;
    bool newContour_ = false;
    Pending pending_;
    Point lastSent_{0, 0};
    int32_t joinDistance_ = 0;
};

}  // namespace lumio::fonts
