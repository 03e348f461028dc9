#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

class Rasterizer;
class RColor;
class REdgeList;
class SObject;
struct REdge;

// The edges one node of a clip's source gave, consecutive in the clip's edge list.
struct ClipNodeEdges {
    REdge* first = nullptr;
    size_t count = 0;
};

// What a clip the render walk made comes from.
enum class ClipSourceKind : uint8_t {
    Mask,        // a mask node's subtree, clipping the node it masks
    ClipLayer,   // a clip layer's subtree, clipping the siblings of its bracket
    ScrollRect,  // a node's scroll rectangle, clipping its content
};

// One clip of a frame: its fill record (whose clipNext is the clip it lies in, or the end marker),
// its source, its edge list and, node by node in tree order, the edges each node of the source gave
// (nodes without edges are left out).
struct ClipRecord {
    RColor* fill = nullptr;
    ClipSourceKind kind = ClipSourceKind::Mask;
    const SObject* source = nullptr;
    REdgeList* edges = nullptr;
    std::vector<ClipNodeEdges> nodes;
};

// Whether every node of a clip source gives none or exactly two straight vertical edges over the
// same rows and, for non-zero edges, each pair runs opposite ways with every node's left edge
// running the same way (two edges the same way fill past the pair; a nested pair wound the other
// way cuts a hole). On true, rect is the bounding box of the nodes' rectangles (empty for a source
// without edges) and single tells whether it is the clip: each node's rectangle contains, or lies
// in, the box of those before it. Disjoint or overlapping rectangles clear single, and rect is then
// not the clip.
struct RectangularClipState {
    SRECT rect;
    bool single = true;
    int8_t leftDirection = 0;  // the way the left edges run, once a non-zero pair is met
};
[[nodiscard]] bool collectRectangularClip(const ClipRecord& clip, RectangularClipState& state);

// The clips a walk made, found by their fill record.
class ClipRecords {
public:
    ClipRecord& add(RColor* fill, ClipSourceKind kind, const SObject& source, REdgeList& edges);
    [[nodiscard]] const ClipRecord* find(const RColor* fill) const;

private:
    std::unordered_map<const RColor*, ClipRecord> records_;
};

// Whether every clip of the chain (followed through clipNext) that applies to node is one
// axis-aligned rectangle. Each clip's source is searched from the node upward: the node (or an
// ancestor) whose scroll rectangle it is, whose clip edges must be a single vertical pair; else the
// level's mask; else, with searchClipLayers and no mask there, a clip layer among the siblings
// before it. A mask or clip layer source must make a single rectangle; a clip whose source is not
// met up to the root answers false. Each clip's rectangle, divided by factor (outward, to the
// pixels it touches), must not be empty and is intersected into rect (when rect is given and not
// empty, the chain is intersected with it); an overlap that vanishes answers false. True when rect
// is null or ends not empty.
[[nodiscard]] bool getRectangularClip(const SObject& node, const RColor* chain, SRECT* rect, bool searchClipLayers,
                                      int32_t factor, const ClipRecords& clips);

// Unites into rect the control bounds of every edge of the list from first on (curves count with
// their control points): the area those edges can touch.
void addEdgeBounds(const REdge* first, SRECT& rect);
// The same for every edge of a clip's source, the source node and its whole subtree.
void addEdgeBounds(const ClipRecord& clip, SRECT& rect);

// The device pixels a rectangle of subpixels touches, at a supersampling factor (negative
// coordinates rounded the same way as positive ones).
[[nodiscard]] SRECT devicePixelsTouched(const SRECT& subpixels, int32_t factor);
// The device pixels a rectangle of subpixels covers at least half of: each side moved to the pixel
// boundary nearest to it, so that a pixel drawn whole inside it is never more than half outside.
[[nodiscard]] SRECT devicePixelsMostlyCovered(const SRECT& subpixels, int32_t factor);

// Hands the clip's edges to the rasteriser, nested in the clip its fill lies in; answers how many it
// handed over. The walk builds a clip's edges afresh from its source's content every frame, so
// they are already the clip's own, freed with the walk.
size_t addClipEdges(const ClipRecord& clip, Rasterizer& raster);

}  // namespace lumio
