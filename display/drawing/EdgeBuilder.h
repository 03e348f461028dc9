#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geom/MATRIX.h"
#include "base/geom/QuadCurve.h"
#include "display/paths/EdgeSink.h"
#include "render/software/REdge.h"

namespace lumio {

class RColor;

// The edges of one node's drawing data. Edges never move once made, so the rasteriser may keep
// pointers into the list; new edges are pushed at the head.
class EdgeStore {
public:
    [[nodiscard]] REdge* head() const { return head_; }
    [[nodiscard]] size_t size() const { return count_; }
    // Links a new edge at the head of the list.
    REdge& push();
    // Forgets every edge (the node's drawing data is freed) and keeps the storage for the next.
    void clear();

private:
    // Edges live in blocks that never move, so the links between them stay valid.
    static constexpr size_t kEdgesPerBlock = 256;
    std::vector<std::unique_ptr<REdge[]>> blocks_;
    size_t count_ = 0;
    REdge* head_ = nullptr;
};

// Turns curves in device units into rasteriser edges: each is oriented downward (its drawn
// direction kept for the non-zero rule), split where it turns in y or where it grows too tall (or,
// from content version 8, too wide) for the rasteriser's stepping, and, for content below version
// 13, kept inside the 16-bit coordinate range the older edge format held. It can also, or instead,
// add each curve's bounds to the bounds records of its fills (the scale-9 and exact-bounds passes).
class EdgeBuilder final : public EdgeSink {
public:
    // Flag bits.
    static constexpr uint32_t kBoundsOnly = 0x1;            // make no edges
    static constexpr uint32_t kSecondBoundsOfImages = 0x2;  // curve bounds into bounds[1] of gradient and bitmap fills
    static constexpr uint32_t kFirstBoundsOfImages = 0x4;   // curve bounds into bounds[0] of gradient and bitmap fills
    static constexpr uint32_t kFirstBoundsOfAll = 0x8;      // curve bounds into bounds[0] of every fill

    // Splits nest at most this deep; a piece that needs more is dropped.
    static constexpr int32_t kMaxSplitDepth = 16;
    // Curves taller (or, from version 8, wider) than this are halved for the rasteriser's stepping.
    static constexpr int32_t kMaxCurveExtent = REdge::kMaxCurveRows;
    // Lines of content up to version 12 longer than this on either axis are halved.
    static constexpr int32_t kMaxLegacyLineExtent = 32768;
    // A control point this close outside its curve's y span is moved onto the nearer end.
    static constexpr int32_t kControlSnapDistance = 3;
    // The coordinate range of the edge format of content below version 13.
    static constexpr int32_t kLegacyMin = -32640;
    static constexpr int32_t kLegacyMax = 32639;

    EdgeBuilder(EdgeStore* store, int32_t contentVersion) : store_(store), contentVersion_(contentVersion) {}

    // The fills on the two sides of the following curves and how a crossing changes them.
    void setFills(RColor* fill0, RColor* fill1, EdgeRule rule) {
        fill0_ = fill0;
        fill1_ = fill1;
        rule_ = rule;
    }
    void clearFills() { setFills(nullptr, nullptr, EdgeRule::EvenOdd); }
    void setRule(EdgeRule rule) { rule_ = rule; }
    void setFlags(uint32_t flags) { flags_ = flags; }

    [[nodiscard]] RColor* fill0() const { return fill0_; }
    [[nodiscard]] RColor* fill1() const { return fill1_; }
    [[nodiscard]] EdgeRule rule() const { return rule_; }
    [[nodiscard]] uint32_t flags() const { return flags_; }
    [[nodiscard]] int32_t splitDepth() const { return depth_; }

    // One curve with the builder's fills and rule.
    void addCurve(const QuadCurve& curve) { addWith(curve, fill0_, fill1_, rule_); }
    // Path and stroke code: stroke outlines wind non-zero around their own fill; fill edges take
    // the builder's rule.
    void addEdge(const QuadCurve& curve, const EdgeStyle& style) override;

private:
    struct Sides {
        RColor* fill0;
        RColor* fill1;
        EdgeRule rule;
    };
    void addWith(const QuadCurve& curve, RColor* fill0, RColor* fill1, EdgeRule rule);
    void addOrdered(const QuadCurve& curve, const Sides& sides);
    // Both halves of a curve, one level deeper; nothing when the depth is used up.
    void addHalves(const QuadCurve& curve, const Sides& sides);
    void addBounds(const QuadCurve& downward, const Sides& sides) const;
    void emit(const QuadCurve& downward, int8_t direction, const Sides& sides);
    void emitLegacy(const QuadCurve& downward, int8_t direction, const Sides& sides);

    EdgeStore* store_;
    int32_t contentVersion_;
    uint32_t flags_ = 0;
    RColor* fill0_ = nullptr;
    RColor* fill1_ = nullptr;
    EdgeRule rule_ = EdgeRule::EvenOdd;
    int32_t depth_ = 0;
};

}  // namespace lumio
