#pragma once

#include <cstdint>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "display/paths/EdgeSink.h"
#include "display/paths/PathData.h"
#include "display/paths/Scale9Transform.h"
#include "display/paths/StrokeBuilder.h"

namespace lumio {

// Where one transform's edges go: the fill edge builder and the stroke builder (either may be
// null), the stroke width in device units, and the pen in device units (in and out).
struct EdgeTargets {
    FillEdgeBuilder* fill = nullptr;
    StrokeBuilder* stroke = nullptr;
    int32_t lineWidth = 0;
    SPOINT* pen = nullptr;
};

// What a path range is drawn with: the object's content version (cubics from kCubicCommandVersion
// on), the render state's supersampling factor (the fineness of cubic approximation) and the
// matrix to device units; `second`, when given, draws every edge again through a scale-9 mapping
// into the second targets.
struct PathEdgeSource {
    const PathData& store;
    int32_t contentVersion;
    int32_t factor;
    const MATRIX& matrix;
    const Scale9Transform* second = nullptr;
};

// Builds the fill edges and stroke outlines of a drawPath range for the software rasteriser.
// Points are transformed as they are read. A fill figure opens only for a subpath of at least two
// segments; a move (or an unknown command, which also ends the walk at the origin) closes it with
// a filled, unstroked edge back to its start and ends the open stroke.
void buildPathEdges(const PathEdgeSource& source, const PathRange& range, const EdgeTargets& main,
                    const EdgeTargets& second);

}  // namespace lumio
