#pragma once

#include <cstdint>

#include "base/geom/QuadCurve.h"

namespace lumio {

// The software rasteriser's fill record; the path code only passes it along.
class RColor;

// Edges made by a stroke builder carry this mode (fill edges carry 0).
inline constexpr uint8_t kStrokeEdgeMode = 2;

// What an edge bounds: the fills on its two sides, and for captured strokes the mode and width.
struct EdgeStyle {
    RColor* fill0 = nullptr;
    RColor* fill1 = nullptr;
    uint8_t mode = 0;
    int32_t lineWidth = 0;
};

// Where path and stroke code puts its edges: the display object's edge list. In normal mode the
// list splits curves for the rasteriser; in capture mode it keeps each edge whole with its style.
class EdgeSink {
public:
    virtual ~EdgeSink() = default;
    virtual void addEdge(const QuadCurve& curve, const EdgeStyle& style) = 0;
};

// A fill edge builder: a sink and the fills its edges bound.
struct FillEdgeBuilder {
    EdgeSink* sink = nullptr;
    EdgeStyle style;

    void add(const QuadCurve& curve) const { sink->addEdge(curve, style); }
};

}  // namespace lumio
