#pragma once

#include <cstdint>
#include <unordered_map>
#include <span>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/SPOINT.h"
#include "display/paths/EdgeSink.h"

namespace lumio {

// One edge as the edge list keeps it in capture mode.
struct CapturedEdge {
    SPOINT start;
    SPOINT control;
    SPOINT end;
    bool isLine = false;
    RColor* fill0 = nullptr;
    RColor* fill1 = nullptr;
    // kStrokeEdgeMode for edges of a stroke builder (their curves are centre lines).
    uint8_t mode = 0;
    int32_t lineWidth = 0;
};

// A fill record with its paint order (the producers number fills from a running counter).
struct OrderedFill {
    RColor* fill;
    int32_t order;
};

// The paths rebuilt from captured edges, for reading a drawing back. Per fill or stroke, in paint
// order: one entry in fills and matrices, and in points the marker pair, the header pair (1 for a
// fill or 2 for a stroke, and the line width) and the path's points; commands hold the path
// commands of all of them in the same order.
struct RebuiltPaths {
    static constexpr int32_t kMarker = 0x7ffffff;
    static constexpr int32_t kFillHeader = 1;
    static constexpr int32_t kStrokeHeader = 2;

    std::vector<RColor*> fills;
    std::vector<MATRIX> matrices;
    std::vector<int32_t> commands;
    std::vector<SPOINT> points;
};

// Turns loose edges back into paths: each fill's edges are chained end to start (a fill's edges
// may be turned around to continue a chain; a stroke's never are) and each chain becomes a move
// and its lines and curves. An edge between two fills is emitted for each of them. A stroke's
// chain is followed backward first, so that an open stroke comes back from its true start.
//
// Searches go through the edges in their search order: the reverse of the order they were
// collected in. They are indexed by end point and by fill, each index list in search order, so a
// search visits only the edges that can answer it and still finds the edge a scan of the whole
// list would.
class EdgePathReader {
public:
    // matrix: the transform the edges were built with, recorded with every path.
    explicit EdgePathReader(const MATRIX& matrix) : matrix_(matrix) {}

    void collectEdges(std::span<const CapturedEdge> edges, std::span<const OrderedFill> fills);
    // Appends the rebuilt paths to out and forgets the collected edges.
    void readPaths(RebuiltPaths& out);

private:
    using Node = CapturedEdge;
    // The edges of one fill in search order, and how many of them no longer bound it.
    struct FillEdges {
        std::vector<uint32_t> nodes;
        size_t consumed = 0;
    };

    [[nodiscard]] static uint64_t pointKey(const SPOINT& p);
    void buildIndex();
    [[nodiscard]] Node* findEdge(RColor* fill, const SPOINT* point, bool backward);
    [[nodiscard]] Node* findAnyEdge(RColor* fill);
    [[nodiscard]] OrderedFill popFill();
    void pushFill(const OrderedFill& fill);
    [[nodiscard]] Node* chainStart(Node* node, RColor* fill);
    void emitChains(Node* node, RColor* fill, RebuiltPaths& out);

    MATRIX matrix_;
    // The edges as collected; search order runs from the last to the first.
    std::vector<Node> nodes_;
    // Search positions of the edges at each end point, and of each fill's edges.
    std::unordered_map<uint64_t, std::vector<uint32_t>> byPoint_;
    std::unordered_map<RColor*, FillEdges> byFill_;
    // A binary min-heap on order.
    std::vector<OrderedFill> fillHeap_;
    bool strokeMode_ = false;
};

}  // namespace lumio
