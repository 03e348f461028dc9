/*
 * Turns a linked list of clip edges into mask coverage in two ways. gpuShapesOfClipEdges sorts the
 * edges by top row, gathers those whose rows touch and builds one shape from each group, which
 * drawClipEdgeShape draws with the axes swapped back. fillClipEdgeRows builds no shape: it walks
 * the pixel rows, finds where the active edges cross each row's middle and sends the covered spans
 * to the renderer as triangles.
 */
#include "render/gpu/shapes/GPUClipEdgeShape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/geom/QuadCurve.h"
#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/tess/GPUShapeBuilder.h"
#include "render/software/REdge.h"

namespace lumio {

namespace {

// An edge with the rows and columns its curve spans (world units).
struct BoundedEdge {
    const REdge* edge;
    SRECT bounds;
};

std::unique_ptr<GPUShape> shapeOfGroup(std::vector<BoundedEdge>::const_iterator first,
                                       std::vector<BoundedEdge>::const_iterator last) {
    GPUShapeBuilder builder;
    // World units of a large or far-placed text pass the 16-bit range.
    builder.setWideCoords(true);
    builder.begin(1, 0);
    builder.setFill0(1, false);
    for (auto it = first; it != last; ++it) {
        const REdge& edge = *it->edge;
        // Rasteriser edges run downward; the winding needs the drawn direction back.
        const bool upward = edge.direction < 0;
        // With a negative direction the ends trade places: an edge stored from row 0 to row 100 is
        // emitted from 100 to 0. The control point serves both ways, since a reversed quadratic
        // keeps it.
        const SPOINT& from = upward ? edge.curve.anchor2 : edge.curve.anchor1;
        const SPOINT& to = upward ? edge.curve.anchor1 : edge.curve.anchor2;
        builder.moveTo(from.y, from.x);
        if (edge.curve.isLine != 0) {
            builder.lineTo(to.y, to.x);
        } else {
            builder.curveTo(edge.curve.control.y, edge.curve.control.x, to.y, to.x);
        }
    }
    // Masks draw coverage only: the fill's colour never shows.
    return builder.finishForOneDraw(0xff000000u);
}

// Where a downward edge (rows growing from anchor1 to anchor2) crosses row y, which it spans.
double columnAtRow(const QuadCurve& curve, double y) {
    const double y0 = curve.anchor1.y, yc = curve.control.y, y2 = curve.anchor2.y;
    const double x0 = curve.anchor1.x, xc = curve.control.x, x2 = curve.anchor2.x;
    if (curve.isLine != 0 || y2 == y0) return y2 == y0 ? x0 : x0 + (x2 - x0) * (y - y0) / (y2 - y0);
    // y(t) = (1 - t)^2 y0 + 2 t (1 - t) yc + t^2 y2, monotonic on [0, 1].
    const double a = y0 - 2 * yc + y2, b = 2 * (yc - y0), c = y0 - y;
    double t = 0.0;
    // With the control point halfway between the end rows the square term vanishes and dividing by
    // it would fail, so t comes from the linear rest: rows 0, 50, 100 at y = 25 give b = 100, c =
    // -25 and t = 0.25.
    if (std::fabs(a) < 1e-9) {
        t = b != 0 ? -c / b : 0.0;
    } else {
        const double root = std::sqrt(std::max(b * b - 4 * a * c, 0.0));
        // Rows 0, 20, 100 at y = 35 give a = 60, b = 40, c = -35, so root is 100 and t = 60 / 120
        // = 0.5. The other root would be -140 / 120, outside the curve.
        const double first = (-b + root) / (2 * a);
        t = first >= 0.0 && first <= 1.0 ? first : (-b - root) / (2 * a);
    }
    // Rounding near an end can push t slightly past 0 or 1; the clamp keeps the column on the
    // curve.
    t = std::clamp(t, 0.0, 1.0);
    return (1 - t) * (1 - t) * x0 + 2 * t * (1 - t) * xc + t * t * x2;
}

}  // namespace

std::vector<std::unique_ptr<GPUShape>> gpuShapesOfClipEdges(const REdge* head, const SRECT& area) {
    std::vector<BoundedEdge> edges;
    for (const REdge* edge = head; edge != nullptr; edge = edge->next) {
        edges.push_back({edge, controlBounds(edge->curve)});
    }
    // The grouping below is a single pass that compares each edge only with the group so far,
    // which works only when the tops ascend. It is also why a group's ymin never needs updating.
    std::sort(edges.begin(), edges.end(),
              [](const BoundedEdge& a, const BoundedEdge& b) { return a.bounds.ymin < b.bounds.ymin; });
    std::vector<std::unique_ptr<GPUShape>> shapes;
    for (auto first = edges.cbegin(); first != edges.cend();) {
        // Rows that touch belong together: an outline's pieces meet end to end.
        SRECT group = first->bounds;
        auto last = first + 1;
        // Rows 0-100, 100-200 and 250-300 make two groups: the second edge starts on the first's
        // last row and extends the group to 200, while the third starts beyond it.
        for (; last != edges.cend() && last->bounds.ymin <= group.ymax; ++last) {
            group = SRECT{std::min(group.xmin, last->bounds.xmin), std::max(group.xmax, last->bounds.xmax), group.ymin,
                          std::max(group.ymax, last->bounds.ymax)};
        }
        const bool shown = group.xmax >= area.xmin && group.xmin <= area.xmax && group.ymax >= area.ymin &&
                           group.ymin <= area.ymax;
        if (shown) {
            // A group that yields no shape is skipped, so the result holds no null entries.
            if (std::unique_ptr<GPUShape> shape = shapeOfGroup(first, last)) shapes.push_back(std::move(shape));
        }
        first = last;
    }
    return shapes;
}

bool drawClipEdgeShape(GPUShape& shape, IGPURenderInterface& renderer) {
    GPURenderRecord draw;
    draw.matrix.form = MATRIX::kFloatForm;
    draw.matrix.setValues(0, 0, 0.0, 1.0, 1.0, 0.0);
    return shape.draw(renderer, draw, nullptr);
}

void fillClipEdgeRows(const REdge* head, const SRECT& area, int32_t scale, IGPURenderInterface& renderer) {
    if (area.isEmpty() || scale < 1) return;
    // The edges by their top, the rows limited to those the edges span inside the area.
    std::vector<const REdge*> edges;
    int32_t top = area.ymax, bottom = area.ymin;
    for (const REdge* edge = head; edge != nullptr; edge = edge->next) {
        // Drops edges that span no rows. Those kept run strictly downward, as columnAtRow and the
        // row tests below expect.
        if (edge->curve.anchor2.y <= edge->curve.anchor1.y) continue;
        edges.push_back(edge);
        top = std::min(top, edge->curve.anchor1.y);
        bottom = std::max(bottom, edge->curve.anchor2.y);
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(),
              [](const REdge* a, const REdge* b) { return a->curve.anchor1.y < b->curve.anchor1.y; });
    GPURenderRecord draw;
    GPURenderParams fill;
    fill.setColor(0xff000000u);
    if (!renderer.setupFill(draw, nullptr, 0, fill, nullptr, 0, nullptr)) return;
    // Covered spans go as two triangles each, as many to a draw as 16-bit indices reach.
    constexpr size_t kSpansPerDraw = 65536 / 4;
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    const auto flush = [&] {
        if (!indices.empty()) {
            (void)renderer.drawTriangles(positions.data(), nullptr, indices.data(),
                                         static_cast<int32_t>(indices.size()));
        }
        positions.clear();
        indices.clear();
    };
    const auto span = [&](float x0, float y0, float x1, float y1) {
        // Each span adds four corners, or eight floats. At 16384 spans the highest index is 65535,
        // the last a uint16_t can hold, so the batch is sent before another span would wrap round.
        if (positions.size() / 8 == kSpansPerDraw) flush();
        const auto first = static_cast<uint16_t>(positions.size() / 2);
        positions.insert(positions.end(), {x0, y0, x1, y0, x0, y1, x1, y1});
        // The two triangles share the diagonal between corners 1 and 2.
        for (const int corner : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<uint16_t>(first + corner));
    };
    struct Crossing {
        double x;
        int8_t direction;
    };
    std::vector<Crossing> crossings;
    std::vector<const REdge*> active;
    size_t next = 0;
    const double firstY = std::max(area.ymin, top), endY = std::min(area.ymax, bottom);
    // Rounding outward takes in partly covered rows: with a scale of 20, rows 30 to 70 become
    // pixel rows 1 to 3, sampled at 30, 50 and 70. The division is in floating point, so negative
    // coordinates round down too.
    const auto firstRow = static_cast<int32_t>(std::floor(firstY / scale));
    const auto endRow = static_cast<int32_t>(std::ceil(endY / scale));
    for (int32_t row = firstRow; row < endRow; ++row) {
        const double y = (row + 0.5) * scale;
        // Rows [anchor1.y, anchor2.y): an edge ending on a row hands it to the next.
        while (next < edges.size() && edges[next]->curve.anchor1.y <= y) active.push_back(edges[next++]);
        // Runs after the additions, so an edge that starts and ends between two sampled rows is
        // added and dropped again without ever giving a crossing.
        std::erase_if(active, [y](const REdge* edge) { return edge->curve.anchor2.y <= y; });
        crossings.clear();
        for (const REdge* edge : active) crossings.push_back({columnAtRow(edge->curve, y), edge->direction});
        std::sort(crossings.begin(), crossings.end(), [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int32_t winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            // Counted before the span is clipped, so crossings left of the area still contribute.
            // Crossings at 10, 40, 60 and 90 with directions 1, 1, -1, -1 give windings 1, 2, 1,
            // hence three adjoining spans from 10 to 90.
            winding += crossings[i].direction;
            const double left = std::max(crossings[i].x, static_cast<double>(area.xmin));
            const double right = std::min(crossings[i + 1].x, static_cast<double>(area.xmax));
            if (winding == 0 || right <= left) continue;
            span(static_cast<float>(left), static_cast<float>(row * scale), static_cast<float>(right),
                 static_cast<float>((row + 1) * scale));
        }
    }
    // Sends the last, partly filled batch.
    flush();
}

}  // namespace lumio
