// Scan conversion: bucketing edges by first row, stepping active edges from row to row, keeping them
// in x order, and the stack of fills that each crossing changes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "base/geom/SaturatingConversion.h"
#include "render/software/RasterHost.h"
#include "render/software/RasterTables.h"
#include "render/software/Rasterizer.h"

namespace lumio {

namespace {

// The rule byte values of edges.
constexpr uint8_t kRuleToggleBoth = static_cast<uint8_t>(EdgeRule::ToggleBoth);
constexpr uint8_t kRuleNonZero = static_cast<uint8_t>(EdgeRule::NonZero);

// A fill's key in the fill list's set key: its address mixed so that sums of keys spread over all
// 64 bits.
uint64_t fillSetKeyOf(const RColor* fill) {
    uint64_t h = reinterpret_cast<uintptr_t>(fill);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

// A second key, mixed apart from the first, whose sums check a set found by the first: two sets
// meet in one table slot only if both their sums agree.
uint64_t fillSetCheckOf(const RColor* fill) {
    uint64_t h = reinterpret_cast<uintptr_t>(fill);
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

// Mixes the fill's set keys the first time it is linked; every later crossing reads them.
void ensureSetKeys(RColor* fill) {
    if (fill->setKeysOf == fill) return;
    fill->setKey = fillSetKeyOf(fill);
    fill->setCheck = fillSetCheckOf(fill);
    fill->setKeysOf = fill;
}

// A float crossing rounded to the nearest subpixel column in one conversion. It equals
// `saturatingRound` under the default rounding mode (to nearest, ties to even): the conversion
// rounds by the current mode, as that function's addition does. What it gives for NaN and for
// values beyond the int32 range (the int32 minimum) goes the saturating way.
inline int32_t roundCrossing(float value) {
#if defined(__SSE__)
    const int32_t rounded = _mm_cvtss_si32(_mm_set_ss(value));
    if (rounded != INT32_MIN) [[likely]] return rounded;
#endif
    return saturatingRound(value);
}

int32_t roundFixed(int64_t value16) { return static_cast<int32_t>(std::clamp<int64_t>((value16 + 0x8000) >> 16, INT32_MIN, INT32_MAX)); }

// Positions of edges far outside the target can exceed 64 bits in intermediate products; these are
// formed in 128 bits and brought back to the int64 range.
using Wide = __int128;
int64_t clampWide(Wide v) {
    constexpr int64_t kLimit = int64_t{1} << 62;
    return static_cast<int64_t>(v > kLimit ? kLimit : v < -kLimit ? -kLimit : v);
}

// x on the chord from the previous stepped point to the current one at y = target (16.16), with the
// geometry's fixed rounding: the product rounded by itself, the quotient formed with one extra bit
// whose dropped value moves it away from zero.
int64_t chordCrossing(int64_t xPrev, int64_t yPrev, int64_t x, int64_t y, int64_t target) {
    const Wide product = (static_cast<Wide>(target - y) * (x - xPrev) + 0x8000) >> 16;
    const Wide q = product * 2 * 65536 / (y - yPrev);
    const Wide half = q >> 1;
    const Wide odd = q & 1;
    return clampWide(x + (half >= 0 ? half + odd : half - odd));
}

// Steps a curve until its position reaches the middle of the row and returns the crossing there:
// on the chord between the last two stepped points, which enclose the row's middle. The stepping
// state lives in locals while stepping: kept in the edge, each step's loads would wait for the
// stores of the step before.
[[gnu::always_inline]] inline int32_t stepCurveTo(RActiveEdge& e, int32_t row) {
    int32_t stepsLeft = e.stepsLeft;
    if (e.stepping == EdgeStepping::FixedCurve) {
        const int64_t target = (static_cast<int64_t>(row) << 16) + 0x8000;
        int64_t xAcc = e.xAcc, yAcc = e.yAcc, xPrev = e.xPrev, yPrev = e.yPrev, dx = e.dx, dy = e.dy;
        const int64_t ddx = e.ddx, ddy = e.ddy;
        while (stepsLeft >= 0 && yAcc < target) {
            xPrev = xAcc;
            yPrev = yAcc;
            xAcc += dx >> 8;
            yAcc += dy >> 8;
            dx += ddx;
            dy += ddy;
            --stepsLeft;
        }
        e.xAcc = xAcc;
        e.yAcc = yAcc;
        e.xPrev = xPrev;
        e.yPrev = yPrev;
        e.dx = dx;
        e.dy = dy;
        e.stepsLeft = stepsLeft;
        if (yAcc != yPrev) return roundFixed(chordCrossing(xPrev, yPrev, xAcc, yAcc, target));
        return roundFixed(xAcc);
    }
    const float target = static_cast<float>(row) + 0.5f;
    float xAcc = e.fxAcc, yAcc = e.fyAcc, xPrev = e.fxPrev, yPrev = e.fyPrev, dx = e.fdx, dy = e.fdy;
    const float ddx = e.fddx, ddy = e.fddy;
    {
        // A row's first step is taken by selecting, not branching: whether a row takes one varies
        // from row to row, and an edge after another kind of edge gives a branch no history. Only
        // this float stepping does so; the fixed-point stepping above, which serves only content of
        // version 12 and older, branches on every step.
        const bool step = stepsLeft >= 0 && yAcc < target;
        const float nx = xAcc + dx, ny = yAcc + dy, ndx = dx + ddx, ndy = dy + ddy;
        xPrev = step ? xAcc : xPrev;
        yPrev = step ? yAcc : yPrev;
        xAcc = step ? nx : xAcc;
        yAcc = step ? ny : yAcc;
        dx = step ? ndx : dx;
        dy = step ? ndy : dy;
        stepsLeft -= static_cast<int32_t>(step);
    }
    while (stepsLeft >= 0 && yAcc < target) {
        xPrev = xAcc;
        yPrev = yAcc;
        xAcc += dx;
        yAcc += dy;
        dx += ddx;
        dy += ddy;
        --stepsLeft;
    }
    e.fxAcc = xAcc;
    e.fyAcc = yAcc;
    e.fxPrev = xPrev;
    e.fyPrev = yPrev;
    e.fdx = dx;
    e.fdy = dy;
    e.stepsLeft = stepsLeft;
    if (yAcc != yPrev) return roundCrossing(xAcc + (xAcc - xPrev) * (target - yAcc) / (yAcc - yPrev));
    return roundCrossing(xAcc);
}

}  // namespace

RColor* Rasterizer::threadFill(RColor* fill) {
    // A rasteriser that is no band worker paints with the records themselves. `forThread` says the
    // same; testing the index here spares the main rasteriser its virtual call per record.
    return fill && workerIndex_ >= 0 ? fill->forThread(*this) : fill;
}

bool Rasterizer::hasEdge(const REdge* edge) const {
    if (!hasBuckets()) return false;
    const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(edge->curve.anchor1.y) - clip_.ymin, 0, rowCount_ - 1);
    for (const REdge* e = (*buckets_)[static_cast<size_t>(index)]; e; e = e->rowNext) {
        if (e == edge) return true;
    }
    return false;
}

void Rasterizer::addEdges(REdge* edges, bool clearThreadCopies) {
    for (REdge* e = edges; e; e = e->next) {
        if (!e->fill1) {
            host_->requestShutdown();
            return;
        }
        if (clearThreadCopies) {
            for (RColor* fill : {e->fill1, e->fill2}) {
                for (RColor* r = fill; r && r != RColor::clipListEnd(); r = r->clipNext) r->clearThreadCopies();
            }
        }
        const QuadCurve& c = e->curve;
        if (c.anchor1.y > clip_.ymax || c.anchor2.y <= clip_.ymin) continue;
        if (!hasBuckets()) continue;
        pendingTop_ = std::min(pendingTop_, c.anchor1.y);
        pendingBottom_ = std::max(pendingBottom_, c.anchor2.y);
        pendingLeft_ = std::min({pendingLeft_, c.anchor1.x, c.anchor2.x, c.control.x});
        pendingRight_ = std::max({pendingRight_, c.anchor1.x, c.anchor2.x, c.control.x});
        const int64_t index = std::clamp<int64_t>(static_cast<int64_t>(c.anchor1.y) - clip_.ymin, 0, rowCount_ - 1);
        REdge*& head = (*buckets_)[static_cast<size_t>(index)];
        e->rowNext = head;
        head = e;
    }
    pending_ = true;
    suppress_ = false;
}

bool Rasterizer::setUpEdge(RActiveEdge& a, const REdge& edge, int32_t row) {
    const QuadCurve& c = edge.curve;
    const int64_t x0 = c.anchor1.x, y0 = c.anchor1.y, x1 = c.control.x, y1 = c.control.y, x2 = c.anchor2.x,
                  y2 = c.anchor2.y;
    a.yEnd = c.anchor2.y;
    a.xEnd = c.anchor2.x;
    a.fill1 = threadFill(edge.fill1);
    a.fill2 = threadFill(edge.fill2);
    a.direction = edge.direction;
    a.rule = static_cast<uint8_t>(edge.rule);
    const int64_t steps = 2 * (y2 - y0);
    // Curves taller than the step tables are stepped as their chords.
    const bool asLine = c.isLine || steps > 512;
    if (asLine) {
        if (floatEdges_) {
            const float slope = static_cast<float>(x2 - x0) / static_cast<float>(y2 - y0);
            a.fxAcc = static_cast<float>(x0);
            a.fyAcc = static_cast<float>(y0);
            a.fdx = slope;
            a.x = roundCrossing(slope * (static_cast<float>(row - y0) + 0.5f) + static_cast<float>(x0));
            a.stepping = slope == 0 ? EdgeStepping::Constant : EdgeStepping::FloatLine;
        } else {
            const int64_t slope = ((x2 - x0) * 65536) / (y2 - y0);
            a.dx = slope;
            a.xAcc = clampWide(static_cast<Wide>(row - y0) * slope + x0 * 65536 + slope / 2);
            a.x = roundFixed(a.xAcc);
            a.stepping = slope == 0 ? EdgeStepping::Constant : EdgeStepping::FixedLine;
        }
        return true;
    }
    // Crossings interpolate between the stepped points at every factor: near a level tangent one
    // step moves x by several subpixels.
    a.stepsLeft = static_cast<int32_t>(steps);
    a.x = c.anchor1.x;
    if (floatEdges_) {
        const float e = tables_.floatStepReciprocal[static_cast<size_t>(steps)];
        // The first differences include the second-order term, so that the stepped points lie on
        // the curve rather than drifting off it by up to a step's bend.
        a.fddx = e * e * 2.0f * static_cast<float>(x0 - 2 * x1 + x2);
        a.fddy = e * e * 2.0f * static_cast<float>(y0 - 2 * y1 + y2);
        a.fdx = e * 2.0f * static_cast<float>(x1 - x0) + a.fddx * 0.5f;
        a.fdy = e * 2.0f * static_cast<float>(y1 - y0) + a.fddy * 0.5f;
        a.fxAcc = a.fxPrev = static_cast<float>(x0);
        a.fyAcc = a.fyPrev = static_cast<float>(y0);
        a.stepping = EdgeStepping::FloatCurve;
    } else {
        const int64_t e = tables_.stepReciprocal[static_cast<size_t>(steps)];
        const int64_t e2 = (e * e + 0x800000) >> 24;
        a.ddx = (x0 - 2 * x1 + x2) * e2 * 2;
        a.ddy = (y0 - 2 * y1 + y2) * e2 * 2;
        a.dx = (x1 - x0) * e * 2 + a.ddx / 2;
        a.dy = (y1 - y0) * e * 2 + a.ddy / 2;
        a.xAcc = a.xPrev = x0 * 65536;
        a.yAcc = a.yPrev = y0 * 65536;
        a.stepping = EdgeStepping::FixedCurve;
    }
    a.x = stepCurveTo(a, row);
    return true;
}

// Inlined into the row loop: it runs for every active edge of every subpixel row.
[[gnu::always_inline]] inline void Rasterizer::advanceEdge(RActiveEdge& e, int32_t nextRow) {
    switch (e.stepping) {
        case EdgeStepping::Constant:
            return;
        case EdgeStepping::FixedLine: {
            e.xAcc = clampWide(static_cast<Wide>(e.xAcc) + e.dx);
            e.x = roundFixed(e.xAcc);
            return;
        }
        case EdgeStepping::FloatLine: {
            e.x = roundCrossing(e.fxAcc + e.fdx * (static_cast<float>(nextRow) + 0.5f - e.fyAcc));
            return;
        }
        default:
            e.x = stepCurveTo(e, nextRow);
            return;
    }
}

void Rasterizer::insertActive(RActiveEdge* edge, RActiveEdge*& hint) {
    RActiveEdge* prev = hint;
    RActiveEdge* next = hint ? hint->next : activeEdges_;
    // Move backward while the neighbour lies right, forward while the next lies left.
    while (prev && prev->x > edge->x) {
        next = prev;
        prev = prev->prev;
    }
    while (next && next->x <= edge->x) {
        prev = next;
        next = next->next;
    }
    walkChanged_ = true;
    edge->prev = prev;
    edge->next = next;
    if (prev) {
        prev->next = edge;
    } else {
        activeEdges_ = edge;
    }
    if (next) next->prev = edge;
    hint = edge;
}

void Rasterizer::removeActive(RActiveEdge* edge) {
    walkChanged_ = true;
    if (edge->prev) {
        edge->prev->next = edge->next;
    } else {
        activeEdges_ = edge->next;
    }
    if (edge->next) edge->next->prev = edge->prev;
    --categoryCounts_[static_cast<size_t>(edge->category)];
}

void Rasterizer::activateRow(int32_t row) {
    // The edges of a row were made before the paint, and its pixels have since pushed them out of
    // the cache: the edges a few rows ahead are fetched while this row is painted.
    constexpr int32_t kPrefetchRows = 8;
    if (buckets_) {
        const int64_t ahead = static_cast<int64_t>(row) + kPrefetchRows - clip_.ymin;
        if (ahead >= 0 && ahead < rowCount_) {
            if (const REdge* edge = (*buckets_)[static_cast<size_t>(ahead)]) __builtin_prefetch(edge);
        }
    }
    activateBucket(row, row);
}

void Rasterizer::activateBucket(int32_t bucketRow, int32_t row) {
    if (!buckets_ || rowCount_ == 0) return;
    const int64_t index = static_cast<int64_t>(bucketRow) - clip_.ymin;
    if (index < 0 || index >= rowCount_) return;
    RActiveEdge* hint = nullptr;
    // Bit i: the bucket's edge i was set up in the place of an edge that ended.
    uint64_t continued = bucketRow == continuedRow_ ? continuedEdges_ : 0;
    for (const REdge* edge = (*buckets_)[static_cast<size_t>(index)]; edge; edge = edge->rowNext, continued >>= 1) {
        if ((continued & 1) != 0) continue;
        if (row >= edge->curve.anchor2.y || !edge->fill1->isPrepared()) continue;
        void* storage = allocators_ ? allocators_->activeEdges.allocate() : nullptr;
        if (!storage) return;
        // Left unzeroed: the set-up writes every field its stepping reads, the insertion the links.
        auto* active = new (storage) RActiveEdge;
        setUpActiveEdge(*active, *edge, row);
        insertActive(active, hint);
    }
}

void Rasterizer::setUpActiveEdge(RActiveEdge& active, const REdge& edge, int32_t row) {
    setUpEdge(active, edge, row);
    const QuadCurve& c = edge.curve;
    const int32_t mask = factor_ - 1;
    const bool general = !c.isLine || c.anchor1.x != c.anchor2.x || (c.anchor1.x & mask) != 0 ||
                         (c.anchor1.y >= clip_.ymin && (c.anchor1.y & mask) != 0) ||
                         (c.anchor2.y < clip_.ymax && (c.anchor2.y & mask) != 0);
    active.category = general ? EdgeCategory::General
                      : edge.fill1->kind == FillKind::Clip ? EdgeCategory::AlignedClip
                                                           : EdgeCategory::AlignedFill;
    ++categoryCounts_[static_cast<size_t>(active.category)];
}

bool Rasterizer::continueEdge(RActiveEdge& e, int32_t nextRow) {
    const int64_t index = static_cast<int64_t>(nextRow) - clip_.ymin;
    if (index <= 0 || index >= rowCount_) return false;
    if (continuedRow_ != nextRow) {
        continuedRow_ = nextRow;
        continuedEdges_ = 0;
    }
    // Only the bucket's first 64 edges are looked at: where many edges start on one row, the work
    // for each edge that ends stays bounded.
    uint64_t bit = 1;
    for (const REdge* next = (*buckets_)[static_cast<size_t>(index)]; next && bit != 0; next = next->rowNext, bit <<= 1) {
        const REdge& edge = *next;
        const QuadCurve& c = edge.curve;
        // An edge from the point this one ends at changes the same records the same way: it takes
        // this one's place in the list.
        if ((continuedEdges_ & bit) != 0 || c.anchor1.x != e.xEnd || c.anchor1.y != nextRow || nextRow >= c.anchor2.y ||
            static_cast<uint8_t>(edge.rule) != e.rule || edge.direction != e.direction || !edge.fill1->isPrepared() ||
            threadFill(edge.fill1) != e.fill1 || threadFill(edge.fill2) != e.fill2) {
            continue;
        }
        continuedEdges_ |= bit;
        --categoryCounts_[static_cast<size_t>(e.category)];
        setUpActiveEdge(e, edge, nextRow);
        return true;
    }
    return false;
}

void Rasterizer::checkEdgesOrderedBefore(const RActiveEdge* from) const {
    // Reaching the list's end means `from` is not in it.
    for (const RActiveEdge* e = activeEdges_; e != from; e = e->next) {
        if (!e || (e->next && e->next != from && e->next->x < e->x)) {
            std::fprintf(stderr, "rasteriser: an active edge before the sort's start is out of x order, or the start is not "
                         "an active edge\n");
            std::abort();
        }
    }
}

void Rasterizer::sortActive() {
    if (!resort_) return;
    resort_ = false;
    if (checksEdgeOrder_ && sortFrom_) checkEdgesOrderedBefore(sortFrom_);
    RActiveEdge* e = sortFrom_ ? sortFrom_ : activeEdges_ ? activeEdges_->next : nullptr;
    sortFrom_ = nullptr;
    while (e) {
        RActiveEdge* following = e->next;
        if (e->prev && e->prev->x > e->x) {
            walkChanged_ = true;
            // Unlink and move back to just after the last edge whose x is not larger.
            RActiveEdge* after = e->prev;
            after->next = e->next;
            if (e->next) e->next->prev = after;
            while (after && after->x > e->x) after = after->prev;
            e->prev = after;
            e->next = after ? after->next : activeEdges_;
            if (after) {
                after->next = e;
            } else {
                activeEdges_ = e;
            }
            if (e->next) e->next->prev = e;
        }
        e = following;
    }
}

// Inlined into the row walks: it runs for every active edge of every subpixel row.
[[gnu::always_inline]] inline void Rasterizer::keepActive(RActiveEdge& e, int32_t nextRow, int32_t& keptX) {
    if (nextRow < e.yEnd) {
        // Vertical edges keep their crossing: only the others are stepped.
        if (e.stepping != EdgeStepping::Constant) advanceEdge(e, nextRow);
    } else if (!continuesEdges_ || !continueEdge(e, nextRow)) {
        removeActive(&e);
        return;
    }
    if (e.x < keptX) {
        if (!resort_) sortFrom_ = &e;
        resort_ = true;
    }
    keptX = e.x;
}

// Inlined into the span flush and its replay: it runs for every span of a solid paint.
template <typename StackOf>
[[gnu::always_inline]] inline void Rasterizer::keepCellSpanTo(CellSpan*& spanEnd, int32_t& lastX, const SRECT& clip,
                                                              int32_t x, StackOf stackOf) {
    const int32_t x0 = std::max(lastX, clip.xmin);
    const int32_t x1 = std::min(x, clip.xmax);
    lastX = x;
    if (x0 >= x1) return;
    const StackRef stack = stackOf();
    if (stack.index == kNoStack) return;
    *spanEnd++ = {x0, x1, stack.index, stack.color};
}

template <typename StackOf>
[[gnu::always_inline]] inline void Rasterizer::keepCellSpanTo(int32_t x, StackOf stackOf) {
    keepCellSpanTo(cellSpanEnd_, lastX_, clip_, x, stackOf);
}

// Inlined into the fill list's changes: every crossing that changes what is visible ends a span.
[[gnu::always_inline]] inline void Rasterizer::flushSpan(int32_t x) {
    if (factor_ != 1 && solidCells_) {
        if (!walkKept_) {
            keepCellSpanTo(x, [this] { return currentStack(); });
            return;
        }
        // Kept for a replay even when empty or off the clip here: on a later row the span may not be.
        const StackRef stack = currentStack();
        *walkSpanEnd_++ = {crossingEdge_, stack.index, stack.color};
        keepCellSpanTo(x, [stack] { return stack; });
        return;
    }
    const int32_t x0 = lastX_;
    lastX_ = x;
    if (x <= x0) return;
    if (factor_ == 1) {
        paintSpan(x0, x);
    } else {
        recordSpan(x0, x);
    }
}

// Inlined into the crossings: they run for every crossing that changes the fill list.
[[gnu::always_inline]] inline void Rasterizer::insertFill(RColor* fill, int32_t x) {
    // Find the place by order, largest on top, starting from the hint when it is still linked.
    RColor* above = nullptr;
    RColor* below = topFill_;
    if (RColor* hint = fill->insertHint; hint && hint->inside) {
        above = hint;
        below = hint->activeNext;
    }
    while (above && above->order < fill->order) {
        below = above;
        above = above->activePrev;
    }
    while (below && below->order >= fill->order) {
        above = below;
        below = below->activeNext;
    }
    bool hidden = false;
    for (RColor* r = above; r && !hidden; r = r->activePrev) hidden = r->hidesBelow();
    if (!hidden) flushSpan(x);
    fill->activePrev = above;
    fill->activeNext = below;
    if (above) {
        above->activeNext = fill;
    } else {
        topFill_ = fill;
    }
    if (below) below->activePrev = fill;
    fill->insertHint = above;
    ensureSetKeys(fill);
    fillSetKey_ += fill->setKey;
    fillSetCheck_ += fill->setCheck;
    if ((above && above->order == fill->order) || (below && below->order == fill->order)) orderTies_ = true;
}

[[gnu::always_inline]] inline void Rasterizer::removeFill(RColor* fill, int32_t x) {
    bool hidden = false;
    for (RColor* r = fill->activePrev; r && !hidden; r = r->activePrev) hidden = r->hidesBelow();
    if (!hidden) flushSpan(x);
    if (fill->activePrev) {
        fill->activePrev->activeNext = fill->activeNext;
    } else {
        topFill_ = fill->activeNext;
    }
    if (fill->activeNext) fill->activeNext->activePrev = fill->activePrev;
    fill->activePrev = fill->activeNext = nullptr;
    fillSetKey_ -= fill->setKey;
    fillSetCheck_ -= fill->setCheck;
}

// Inlined into the row walk, as `crossEdge`: it runs for every crossing. A toggled record goes in
// when it was out and out when it was in; a counted one goes in when its count leaves zero and out
// when it comes back. The span up to x is painted while the record is still inside: a clip
// record's count is read by that paint.
[[gnu::always_inline]] inline void Rasterizer::crossFill(RColor* fill, int8_t delta, bool toggle, int32_t x) {
    if (!fill) return;
    const uint8_t count = toggle ? static_cast<uint8_t>(fill->inside == 0) : static_cast<uint8_t>(fill->inside + delta);
    if (fill->inside == 0) {
        insertFill(fill, x);
    } else if (count == 0) {
        removeFill(fill, x);
    }
    fill->inside = count;
}

// The second record of an edge that bounds two (the sides of a shape edge), out of the row walk.
[[gnu::noinline]] void Rasterizer::crossSecondFill(RColor* fill, int32_t x) { crossFill(fill, 0, true, x); }

[[gnu::always_inline]] inline void Rasterizer::crossEdge(const RActiveEdge& e, int32_t x) {
    crossFill(e.fill1, e.direction, e.rule != kRuleNonZero, x);
    if (e.rule == kRuleToggleBoth) crossSecondFill(e.fill2, x);
}

void Rasterizer::crossEdges(int32_t shift) {
    lastX_ = clip_.xmin;
    for (RActiveEdge* e = activeEdges_; e; e = e->next) crossEdge(*e, e->x >> shift);
    clearFillList();
}

void Rasterizer::scanRows(bool paint, int32_t endRow) {
    if (paint) crossEdges(pixelShift_);
    for (RActiveEdge* e = activeEdges_; e;) {
        RActiveEdge* following = e->next;
        if (e->yEnd <= endRow) removeActive(e);
        e = following;
    }
}

void Rasterizer::scanRow(int32_t row) {
    // One walk crosses each edge and then moves it on to the next row: the edges after it in the
    // list are crossed at this row's positions still. The list is sorted again afterwards only
    // when two kept neighbours changed places.
    lastX_ = clip_.xmin;
    const int32_t nextRow = row + 1;
    int32_t keptX = INT32_MIN;
    for (RActiveEdge* e = activeEdges_; e;) {
        RActiveEdge* following = e->next;
        crossingEdge_ = e;
        crossEdge(*e, e->x);
        keepActive(*e, nextRow, keptX);
        e = following;
    }
    clearFillList();
}

void Rasterizer::scanCellRow(int32_t row) {
    if (!walkChanged_ && walkKept_) {
        unreplayedWalks_ = 0;
        replayCellRow(row);
        return;
    }
    // Where the active list changes on nearly every row (many crossing shapes) no walk is
    // replayed: after a run of walks kept for nothing, rows are walked without keeping them until
    // one finds the list unchanged.
    walkKept_ = !walkChanged_ || unreplayedWalks_ < kUnreplayedWalksKept;
    walkChanged_ = false;
    if (walkKept_) {
        ++unreplayedWalks_;
        const size_t active = static_cast<size_t>(categoryCounts_[0]) + categoryCounts_[1] + categoryCounts_[2];
        // An edge ends at most two spans: one for each record it bounds.
        if (walkSpanEnds_.size() < 2 * active) walkSpanEnds_.resize(2 * active);
        walkSpanEnd_ = walkSpanEnds_.data();
    }
    scanRow(row);
}

void Rasterizer::replayCellRow(int32_t row) {
    // The span ends first, at this row's crossings, then the edges are moved on: two loops without
    // the branch of a nested one, whose count of span ends per edge varies from edge to edge.
    const SRECT clip = clip_;
    int32_t lastX = clip.xmin;
    CellSpan* spanEnd = cellSpanEnd_;
    for (const WalkSpanEnd* end = walkSpanEnds_.data(); end < walkSpanEnd_; ++end) {
        keepCellSpanTo(spanEnd, lastX, clip, end->edge->x, [end] { return StackRef{end->stack, end->color}; });
    }
    cellSpanEnd_ = spanEnd;
    lastX_ = lastX;
    const int32_t nextRow = row + 1;
    int32_t keptX = INT32_MIN;
    for (RActiveEdge* e = activeEdges_; e;) {
        RActiveEdge* following = e->next;
        keepActive(*e, nextRow, keptX);
        e = following;
    }
}

void Rasterizer::clearFillList() {
    for (RColor* r = topFill_; r;) {
        RColor* below = r->activeNext;
        r->inside = 0;
        r->activeNext = r->activePrev = nullptr;
        r = below;
    }
    topFill_ = nullptr;
    fillSetKey_ = 0;
    fillSetCheck_ = 0;
}

int32_t Rasterizer::collectVisible(RColor** out, int32_t limit) const {
    int32_t count = 0;
    for (RColor* r = topFill_; r; r = r->activeNext) {
        if (r->kind == FillKind::Clip) continue;
        bool clippedOut = false;
        for (RColor* c = r->clipNext; c && c != RColor::clipListEnd() && !clippedOut; c = c->clipNext) {
            clippedOut = c->inside == 0;
        }
        if (clippedOut) continue;
        out[count < limit ? count++ : limit - 1] = r;
        if (r->mode == kModeOpaque) break;
    }
    return count;
}

void Rasterizer::paintSpan(int32_t x0, int32_t x1) {
    x0 = std::max(x0, clip_.xmin);
    x1 = std::min(x1, clip_.xmax);
    if (x0 >= x1) return;
    RColor* visible[255];
    // The fast path paints whole pixels with the per-row fill limit of the supersampled rows.
    const int32_t count = collectVisible(visible, pixelShift_ ? fillLimit_ : 255);
    if (count == 0) return;
    if (visible[0]->mode == kModeOpaque) {
        visible[0]->paintRun(*visible[0], x0, x1, true);
        return;
    }
    compositeStack(x0, x1, visible, count);
}

}  // namespace lumio
