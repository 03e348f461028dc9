/*
 * Each drawing call appends its numbers to the path store, adds records that refer to them by
 * range, unites the new range's bounds into the drawing's rectangles and invalidates the drawing
 * last. The store has to be filled first, because both the record and the bounds calculation use
 * the range it hands back.
 */
#include "display/paths/GraphicsPathCalls.h"

#include "display/paths/PathBounds.h"
#include "display/paths/RectAccumulation.h"

namespace lumio {

namespace {

PathData& storeOf(GraphicsPathState& state) {
    if (!state.store) state.store = std::make_unique<PathData>(state.gc);
    return *state.store;
}

void uniteBounds(GraphicsPathState& state, const PathBoundsResult& bounds) {
    uniteRect(state.edgeBounds, bounds.edges);
    uniteRect(state.shapeBounds, bounds.shape);
}

}  // namespace

void graphicsDrawPath(GraphicsPathState& state, GraphicsRecords& records, std::span<const int32_t> commands,
                      std::span<const double> coordinates, PathWinding winding) {
    if (commands.empty() || coordinates.size() < 2) return;
    PathData& store = storeOf(state);
    const PathRange* last = records.lastPathRecord();
    // Decided before anything is recorded, since the move added below would itself become the last
    // record.
    const bool continues = last && last->winding == winding;
    PathRange range;
    if (!store.appendPath(commands, coordinates, winding, range)) return;
    if (!continues) records.addMove({0, 0}, GraphicsRecords::kMoveKeepsPen);
    // appendPath resets the whole range with a continuation of 0, so the flag can only be set
    // after it, and before addPath receives the range.
    range.continuation = continues ? 1 : 0;
    records.addPath(range);
    // The walk starts from the object's pen and leaves it where the range ends (the origin, by the
    // closing move every range ends with).
    uniteBounds(state, pathBounds(store, range, state.contentVersion, state.lineWidth, state.miterLimit, state.pen));
    records.invalidate();
}

void graphicsDrawTriangles(GraphicsPathState& state, GraphicsRecords& records, std::span<const double> vertices,
                           std::span<const int32_t> indices, std::span<const double> uvt, TriangleCulling culling) {
    PathData& store = storeOf(state);
    const TriangleRange range = store.appendTriangles(vertices, indices, uvt, culling);
    records.addMove({0, 0}, GraphicsRecords::kMoveKeepsPen);
    records.addTriangles(range);
    // No pen is passed here: unlike drawPath, triangles leave state.pen as it was.
    uniteBounds(state, triangleBounds(store, range, state.lineWidth, state.miterLimit));
    records.invalidate();
}

}  // namespace lumio
