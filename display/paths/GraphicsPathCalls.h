#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"
#include "display/paths/PathData.h"

namespace lumio {

// The command records of a Graphics object, as far as drawPath and drawTriangles add to them.
class GraphicsRecords {
public:
    virtual ~GraphicsRecords() = default;
    // The range of the last record when that record is a drawPath record, else null.
    [[nodiscard]] virtual const PathRange* lastPathRecord() const = 0;
    // A move record; flag kMoveKeepsPen leaves the object's pen where it is.
    virtual void addMove(const SPOINT& to, uint8_t flag) = 0;
    virtual void addPath(const PathRange& range) = 0;
    virtual void addTriangles(const TriangleRange& range) = 0;
    // The drawing of the display object changed.
    virtual void invalidate() = 0;

    static constexpr uint8_t kMoveKeepsPen = 1;
};

// The part of a Graphics object's drawing state that the two calls read and update: the pen and
// the line style (twips; miter limit in 8.8, 0 unless miter joints), the edge and shape
// rectangles the bounds are united into, and the path store, made on first use on the object's
// heap.
struct GraphicsPathState {
    pelgc::GC* gc = nullptr;
    int32_t contentVersion = 0;
    SPOINT pen{0, 0};
    int32_t lineWidth = 0;
    int32_t miterLimit = 0;
    SRECT edgeBounds;
    SRECT shapeBounds;
    std::unique_ptr<PathData> store;
};

// drawPath with validated arguments (script numbers in pixels): records the commands and the
// coordinates (times 20, saturating to the float range), preceded by a move to the origin that
// keeps the pen unless the last record is a drawPath range of the same winding (which the new
// range then continues), and unites the range's bounds into the rectangles; the pen ends where the
// walk ends. No commands, or fewer than two numbers, record nothing.
void graphicsDrawPath(GraphicsPathState& state, GraphicsRecords& records, std::span<const int32_t> commands,
                      std::span<const double> coordinates, PathWinding winding);

// drawTriangles with validated arguments: records the vertices (times 20), indices and texture
// values, a move to the origin that keeps the pen, the range, and unites its bounds.
void graphicsDrawTriangles(GraphicsPathState& state, GraphicsRecords& records, std::span<const double> vertices,
                           std::span<const int32_t> indices, std::span<const double> uvt, TriangleCulling culling);

}  // namespace lumio
