/*
 * Cuts lines and quadratic curves into edges that run down the rows and links them into a list for
 * the rasteriser. A curve is first turned so that y grows, then snapped or cut where it bends back
 * in y, then halved while it exceeds the size limits of its content version. Pieces go back
 * through the same ordering step, with one shared depth count ending the recursion. What remains
 * widens the bounds of its fills and, unless only bounds are wanted, takes a slot in the store.
 */
#include "display/drawing/EdgeBuilder.h"

#include <algorithm>
#include <cstdlib>

#include "display/paths/RectAccumulation.h"
#include "render/software/RColor.h"

namespace lumio {

// Blocks are separately allocated, so growing the vector moves no edge and the next pointers stay
// valid. The newest edge becomes the list's head.
REdge& EdgeStore::push() {
    if (count_ == blocks_.size() * kEdgesPerBlock) blocks_.push_back(std::make_unique<REdge[]>(kEdgesPerBlock));
    REdge& edge = blocks_[count_ / kEdgesPerBlock][count_ % kEdgesPerBlock];
    ++count_;
    // After a clear the slot may still hold an old edge, so it is reset before use.
    edge = REdge{};
    edge.next = head_;
    head_ = &edge;
    return edge;
}

// Keeps the blocks for reuse; edges handed out earlier are overwritten by later pushes.
void EdgeStore::clear() {
    count_ = 0;
    head_ = nullptr;
}

namespace {

// The first content version whose curves are halved for their width as well as their height.
constexpr int32_t kWidthSplitVersion = 8;
// The last content version whose long lines are halved.
constexpr int32_t kLastLineSplitVersion = 12;
// The first content version whose edges hold full 32-bit coordinates.
constexpr int32_t kWideEdgeVersion = 13;

bool fitsLegacyEdge(const QuadCurve& c) {
    const auto fits = [](int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
    return fits(c.anchor1.x) && fits(c.anchor1.y) && fits(c.control.x) && fits(c.control.y) && fits(c.anchor2.x) &&
           fits(c.anchor2.y);
}

// A control point this close to its chord's midpoint makes the curve a line for the rasteriser.
bool isNearlyStraight(const QuadCurve& c) {
    const int64_t a = std::llabs((static_cast<int64_t>(c.anchor1.x) + c.anchor2.x) / 2 - c.control.x);
    const int64_t b = std::llabs((static_cast<int64_t>(c.anchor1.y) + c.anchor2.y) / 2 - c.control.y);
    // Approximates the distance as the larger offset plus about half the smaller. Offsets 1 and 0
    // give 1, a line; 1 and 1 give 2, still a curve.
    return a + b - std::min(a, b) / 2 < 2;
}

bool isImageFill(const RColor* fill) {
    return fill != nullptr && (fill->kind == FillKind::Bitmap || fill->kind == FillKind::Gradient);
}

}  // namespace

void EdgeBuilder::addEdge(const QuadCurve& curve, const EdgeStyle& style) {
    // Stroke outlines may overlap themselves; under non-zero winding such overlaps stay filled
    // whatever rule the fills use.
    addWith(curve, style.fill0, style.fill1, style.mode == kStrokeEdgeMode ? EdgeRule::NonZero : rule_);
}

void EdgeBuilder::addWith(const QuadCurve& curve, RColor* fill0, RColor* fill1, EdgeRule rule) {
    addOrdered(curve, Sides{fill0, fill1, rule});
}

void EdgeBuilder::addHalves(const QuadCurve& curve, const Sides& sides) {
    // At the depth limit the piece is dropped, which bounds the recursion.
    if (depth_ >= kMaxSplitDepth) return;
    ++depth_;
    const auto [first, second] = splitHalf(curve);
    addOrdered(first, sides);
    addOrdered(second, sides);
    --depth_;
}

void EdgeBuilder::addOrdered(const QuadCurve& drawn, const Sides& sides) {
    QuadCurve down = drawn;
    int8_t direction = 1;
    if (drawn.anchor2.y < drawn.anchor1.y) {
        down = reversed(drawn);
        direction = -1;
    }
    if (!down.isLine) {
        // A control point outside the y span: the curve turns in y. Close to an end it is moved
        // onto that end's row; further out the curve is cut at its extreme row.
        const int32_t top = down.anchor1.y, bottom = down.anchor2.y, cy = down.control.y;
        // Tested before the level-ends check below, so a curve with both ends on one row but a far
        // control point is cut, not discarded.
        if (cy < top || cy > bottom) {
            const int64_t outside = cy < top ? static_cast<int64_t>(top) - cy : static_cast<int64_t>(cy) - bottom;
            if (outside < kControlSnapDistance) {
                down.control.y = cy < top ? top : bottom;
            } else {
                if (depth_ >= kMaxSplitDepth) return;
                const int64_t y0 = drawn.anchor1.y, c = drawn.control.y, y1 = drawn.anchor2.y;
                // The turning point is t = (y0 - c) / (y0 - 2c + y1), taken with 17 fraction bits
                // and rounded to 16. For y0 = 0, c = 300, y1 = 100 that is 0.6, or 39322. With c
                // strictly outside the span the divisor cannot be zero.
                const int64_t doubled = ((y0 - c) << 17) / (y0 - 2 * c + y1);
                const auto t = static_cast<int32_t>((doubled + 1) >> 1);
                ++depth_;
                // Cuts the curve as drawn, since t counts from its own start; each piece then
                // finds its own direction.
                const auto [first, second] = splitAt(drawn, t);
                addOrdered(first, sides);
                addOrdered(second, sides);
                --depth_;
                return;
            }
        }
    }
    if (down.anchor1.y == down.anchor2.y) return;  // crosses no row
    const int64_t height = static_cast<int64_t>(down.anchor2.y) - down.anchor1.y;
    const int64_t xmin = std::min({down.anchor1.x, down.control.x, down.anchor2.x});
    const int64_t xmax = std::max({down.anchor1.x, down.control.x, down.anchor2.x});
    const int64_t width = xmax - xmin;
    if (!down.isLine) {
        if (height > kMaxCurveExtent || (contentVersion_ >= kWidthSplitVersion && width > kMaxCurveExtent)) {
            addHalves(drawn, sides);
            return;
        }
    } else if (contentVersion_ <= kLastLineSplitVersion &&
               (height > kMaxLegacyLineExtent || width > kMaxLegacyLineExtent)) {
        addHalves(drawn, sides);
        return;
    }
    // Runs ahead of the bounds-only test, as that mode still needs the bounds.
    addBounds(down, sides);
    if ((flags_ & kBoundsOnly) == 0) emit(down, direction, sides);
}

void EdgeBuilder::addBounds(const QuadCurve& curve, const Sides& sides) const {
    if ((flags_ & (kFirstBoundsOfImages | kFirstBoundsOfAll | kSecondBoundsOfImages)) == 0) return;
    const SRECT box = tightBounds(curve);
    // Either side may be null; a fill on both sides is united twice with the same box, which
    // changes nothing.
    for (RColor* fill : {sides.fill0, sides.fill1}) {
        if (fill == nullptr) continue;
        const bool image = isImageFill(fill);
        if ((flags_ & kFirstBoundsOfAll) != 0 || ((flags_ & kFirstBoundsOfImages) != 0 && image)) {
            uniteRect(fill->bounds()[0], box);
        }
        if ((flags_ & kSecondBoundsOfImages) != 0 && image) uniteRect(fill->bounds()[1], box);
    }
}

void EdgeBuilder::emit(const QuadCurve& down, int8_t direction, const Sides& sides) {
    if (contentVersion_ < kWideEdgeVersion && !fitsLegacyEdge(down)) {
        emitLegacy(down, direction, sides);
        return;
    }
    REdge& edge = store_->push();
    edge.curve = down;
    edge.curve.isLine = (down.isLine || isNearlyStraight(down)) ? 1 : 0;
    edge.rule = sides.rule;
    // The fills keep their sides when the curve was reversed; only the direction records the turn.
    edge.direction = direction;
    edge.fill1 = sides.fill0;
    edge.fill2 = sides.fill1;
}

void EdgeBuilder::emitLegacy(const QuadCurve& down, int8_t direction, const Sides& sides) {
    const SRECT box = controlBounds(down);
    // Wholly above or below the range, it crosses no row that counts.
    if (box.ymax < kLegacyMin || box.ymin > kLegacyMax) return;
    const bool leftOfRange = box.xmax < kLegacyMin;
    const bool rightOfRange = box.xmin > kLegacyMax;
    if (leftOfRange || rightOfRange) {
        // Beside the range only the rows it crosses count: a vertical line at the range's edge.
        const int32_t x = leftOfRange ? kLegacyMin : kLegacyMax;
        const int32_t y0 = std::clamp(down.anchor1.y, kLegacyMin, kLegacyMax);
        const int32_t y1 = std::clamp(down.anchor2.y, kLegacyMin, kLegacyMax);
        if (y0 == y1) return;
        QuadCurve line{{x, y0}, {x, y0 + (y1 - y0) / 2}, {x, y1}, 1};
        REdge& edge = store_->push();
        edge.curve = line;
        edge.rule = sides.rule;
        edge.direction = direction;
        edge.fill1 = sides.fill0;
        edge.fill2 = sides.fill1;
        return;
    }
    // Straddles the range: restored to its drawn direction and halved until the pieces fit, lie
    // beside the range or fall outside its rows.
    addHalves(direction < 0 ? reversed(down) : down, sides);
}

}  // namespace lumio
