#include "render/software/REdgeList.h"

#include <algorithm>
#include <limits>

namespace lumio {

namespace {

// Deep enough to bring any int32 height down to kMaxCurveRows by halving.
constexpr int kMaxSplitDepth = 40;

int64_t rowsSpanned(const QuadCurve& curve) { return static_cast<int64_t>(curve.anchor2.y) - curve.anchor1.y; }

// Keeps a y-monotone curve's control point between its anchors in y, where rounding of a split
// may have moved it by a unit.
QuadCurve withMonotoneControl(QuadCurve curve) {
    const int32_t low = std::min(curve.anchor1.y, curve.anchor2.y);
    const int32_t high = std::max(curve.anchor1.y, curve.anchor2.y);
    curve.control.y = std::clamp(curve.control.y, low, high);
    return curve;
}

}  // namespace

REdgeList::REdgeList(const SRECT& limit) : limit_(limit), limited_(!(limit == unlimited())) {}

SRECT REdgeList::unlimited() {
    constexpr int32_t kLow = std::numeric_limits<int32_t>::min();
    constexpr int32_t kHigh = std::numeric_limits<int32_t>::max();
    return {kLow, kHigh, kLow, kHigh};
}

void REdgeList::clear() {
    count_ = 0;
    block_ = blockUsed_ = 0;
    head_ = tail_ = nullptr;
}

void REdgeList::addLine(const SPOINT& from, const SPOINT& to, RColor* fill1, RColor* fill2, EdgeRule rule) {
    addCurve(curveFromLine(from, to), fill1, fill2, rule);
}

void REdgeList::addCurve(const QuadCurve& curve, RColor* fill1, RColor* fill2, EdgeRule rule) {
    const Sides sides{fill1, fill2, rule};
    if (curve.isLine) {
        addMonotone(curve, sides, 0);
        return;
    }
    // A curve whose control point lies beyond both anchors in y turns once: split it there.
    const int64_t a0 = curve.anchor1.y, c = curve.control.y, a2 = curve.anchor2.y;
    const bool turns = (c < a0 && c < a2) || (c > a0 && c > a2);
    if (!turns) {
        addMonotone(withMonotoneControl(curve), sides, 0);
        return;
    }
    const int64_t d = a0 - c, e = a0 - 2 * c + a2;
    const int32_t t = static_cast<int32_t>(d * 0x10000 / e);
    auto [first, second] = splitAt(curve, t);
    // At the turning point both new control points lie level with it.
    first.control.y = first.anchor2.y;
    second.control.y = second.anchor1.y;
    addMonotone(first, sides, 0);
    addMonotone(second, sides, 0);
}

void REdgeList::addMonotone(const QuadCurve& curve, const Sides& sides, int depth) {
    if (curve.anchor1.y == curve.anchor2.y) return;
    const bool upward = curve.anchor1.y > curve.anchor2.y;
    QuadCurve downward = upward ? reversed(curve) : curve;
    bool chordWillDo = depth >= kMaxSplitDepth;
    // Without a limit no piece lies beyond one: the box is not needed.
    if (limited_) {
        const SRECT box = controlBounds(downward);
        if (box.ymax <= limit_.ymin || box.ymin >= limit_.ymax) return;
        chordWillDo = chordWillDo || box.xmax < limit_.xmin;
    }
    if (!downward.isLine && chordWillDo) downward = curveFromLine(downward.anchor1, downward.anchor2);
    if (!downward.isLine && rowsSpanned(downward) > REdge::kMaxCurveRows) {
        const auto [first, second] = splitHalf(downward);
        addMonotone(withMonotoneControl(first), sides, depth + 1);
        addMonotone(withMonotoneControl(second), sides, depth + 1);
        return;
    }
    append(downward, upward ? int8_t{-1} : int8_t{1}, sides);
}

size_t REdgeList::blockEdges(size_t block) {
    return block < 3 ? kFirstBlockEdges << block : kEdgesPerBlock;
}

REdge& REdgeList::nextEdge() {
    if (blockUsed_ == blockEdges(block_)) {
        ++block_;
        blockUsed_ = 0;
    }
    if (block_ == blocks_.size()) blocks_.push_back(std::make_unique<REdge[]>(blockEdges(block_)));
    REdge& edge = blocks_[block_][blockUsed_++];
    ++count_;
    edge = REdge{};
    return edge;
}

void REdgeList::append(const QuadCurve& downward, int8_t direction, const Sides& sides) {
    REdge& edge = nextEdge();
    edge.curve = downward;
    edge.fill1 = sides.fill1;
    edge.fill2 = sides.fill2;
    edge.rule = sides.rule;
    edge.direction = direction;
    if (tail_) {
        tail_->next = &edge;
    } else {
        head_ = &edge;
    }
    tail_ = &edge;
}

}  // namespace lumio
