#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "base/geom/QuadCurve.h"
#include "base/geom/SRECT.h"
#include "render/software/REdge.h"

namespace lumio {

// Turns drawn curves into rasteriser edges and owns them: each curve is oriented downward (its
// drawn direction kept for the non-zero rule), split where it turns in y, and split again until
// every piece spans at most REdge::kMaxCurveRows rows. Horizontal pieces are dropped: they cross no
// row. Edges are linked through `next` in the order they were added.
class REdgeList {
public:
    // Pieces wholly above or below `limit` are dropped and pieces wholly to its left become their
    // chords, since there only their crossings count; so huge coordinates cost a bounded number
    // of edges. The default limit lets everything through.
    explicit REdgeList(const SRECT& limit = unlimited());
    // Edges link to each other inside the blocks: a list is neither copied nor moved.
    REdgeList(const REdgeList&) = delete;
    REdgeList& operator=(const REdgeList&) = delete;

    void addCurve(const QuadCurve& curve, RColor* fill1, RColor* fill2 = nullptr,
                  EdgeRule rule = EdgeRule::EvenOdd);
    void addLine(const SPOINT& from, const SPOINT& to, RColor* fill1, RColor* fill2 = nullptr,
                 EdgeRule rule = EdgeRule::EvenOdd);

    [[nodiscard]] REdge* head() const { return head_; }
    // The edge added last; null for an empty list.
    [[nodiscard]] REdge* tail() const { return tail_; }
    [[nodiscard]] size_t size() const { return count_; }
    // Forgets the edges and keeps their storage for the next ones (a shape's list is refilled
    // every frame it is drawn).
    void clear();

    [[nodiscard]] static SRECT unlimited();

private:
    struct Sides {
        RColor* fill1;
        RColor* fill2;
        EdgeRule rule;
    };
    void addMonotone(const QuadCurve& curve, const Sides& sides, int depth);
    void append(const QuadCurve& downward, int8_t direction, const Sides& sides);

    // Edges live in blocks that never move, so the links between them stay valid. Blocks double
    // from a small first one up to kEdgesPerBlock: most shapes have a few edges, and a list is
    // often made anew for every frame.
    static constexpr size_t kFirstBlockEdges = 8;
    static constexpr size_t kEdgesPerBlock = 64;
    [[nodiscard]] static size_t blockEdges(size_t block);
    [[nodiscard]] REdge& nextEdge();

    SRECT limit_;
    bool limited_;  // the limit is not `unlimited()`
    std::vector<std::unique_ptr<REdge[]>> blocks_;
    size_t count_ = 0;
    size_t block_ = 0;      // the block the next edge goes into
    size_t blockUsed_ = 0;  // the edges already in it
    REdge* head_ = nullptr;
    REdge* tail_ = nullptr;
};

}  // namespace lumio
