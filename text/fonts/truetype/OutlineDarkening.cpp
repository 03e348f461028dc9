// Stem darkening of a finished TrueType outline: every edge is pushed outwards, horizontal edges
// by twice the y amount, vertical and steep ones by the x amount (0.7 of it on diagonals), and the
// points shared by two edges combine the two pushes so that corners stay in place.

#include "text/fonts/truetype/OutlineDarkening.h"

#include <cstdlib>

#include "text/fonts/FixedPoint.h"
#include "text/fonts/truetype/OutlineFinishing.h"

namespace lumio::fonts::truetype {

namespace {

// Moves the points of each contour in place while walking its edges in order, and sums the edges'
// cross products into the signed area. The legs to and from a control point count as edges, so a
// curve is handled through its control polygon. Each edge's push goes to its two end points, and a
// record of the edges just passed lets a later edge correct what an earlier one gave. The result
// therefore depends on the order of the walk.
struct DarkenPoint {
    int32_t x, y;
};

// The running state of the edge walk.
struct DarkeningRecord {
    // The indexes trail the walk: the end of the current edge, its start, and the start of the
    // edge before. An implied point has no slot in the zone, so its share of a push is dropped.
    int32_t current = -1, previous = -1, beforePrevious = -1;  // point indexes, -1 for implied points
    int32_t x = 0, y = 0;                                      // offsets of the current edge
    bool vertical = false;
    int32_t previousX = 0, previousY = 0;
    int32_t beforePreviousX = 0;
    bool previousVertical = false, beforePreviousVertical = false;
};

bool oppositeSigns(int32_t a, int32_t b) { return (a < 0 && b > 0) || (a > 0 && b < 0); }

class DarkeningWalk {
public:
    DarkeningWalk(Zone& zone, const DarkeningAmounts& amounts, int64_t& area)
        : zone_(zone), amounts_(amounts), area_(area) {}

    void walkContour(int32_t first, int32_t last) {
        const bool startOn = on(first);
        DarkenPoint f = point(first);
        if (!startOn) f = on(last) ? point(last) : midpoint(point(first), point(last));
        start_ = f;
        DarkenPoint p = f;
        record_.previous = startOn ? first : (on(last) ? last : -1);
        record_.beforePrevious = -1;
        int32_t i = startOn ? first + 1 : first;
        while (i <= last) {
            const DarkenPoint here = point(i);
            step(p, here, i, false, first);
            p = here;
            if (on(i)) {
                ++i;
                continue;
            }
            if (i < last && on(i + 1)) {
                step(here, point(i + 1), i + 1, false, first);
                p = point(i + 1);
                i += 2;
            } else if (i < last) {
                const DarkenPoint m = midpoint(here, point(i + 1));
                step(here, m, -1, false, first);
                p = m;
                ++i;
            } else if (startOn) {
                step(here, f, first, true, first);
                p = f;
                ++i;
            } else {
                const DarkenPoint m = midpoint(here, f);
                step(here, m, -1, false, first);
                p = m;
                ++i;
            }
        }
        // The closing edge back to the contour's first point.
        record_.current = -1;
        record_.previous = last;
        // After an off-curve last point and an on-curve start the walk is already back at f, so
        // this edge has no length and moves nothing.
        step(p, f, -1, startOn, first);
        // Without the reset, the next contour's first point would be combined with a push left
        // over from this one.
        record_ = DarkeningRecord{};
    }

private:
    bool on(int32_t i) const { return (zone_.onCurve[i] & 1) != 0; }
    DarkenPoint point(int32_t i) const { return {zone_.x[i], zone_.y[i]}; }
    static DarkenPoint midpoint(DarkenPoint a, DarkenPoint b) {
        return {midpointCoordinate(a.x, b.x), midpointCoordinate(a.y, b.y)};
    }

    // One edge A -> B whose end is point `index` (-1 for an implied point); the start correction
    // applies when B is the on-curve start point of the contour.
    void step(DarkenPoint a, DarkenPoint b, int32_t index, bool toStart, int32_t first) {
        record_.current = index;
        darkenEdge(a, b);
        if (toStart) {
            correctStart(first);
        } else if (record_.x != 0 || record_.y != 0 || record_.vertical) {
            applyEdgeOffsets();
        }
        // The history shifts only after the offsets are applied, because applying them may change
        // x and previousX and later edges must see the changed values. The oldest fields are
        // filled first, before their sources are overwritten.
        record_.beforePrevious = record_.previous;
        record_.previous = index;
        record_.beforePreviousX = record_.previousX;
        record_.beforePreviousVertical = record_.previousVertical;
        record_.previousX = record_.x;
        record_.previousY = record_.y;
        record_.previousVertical = record_.vertical;
    }

    void darkenEdge(DarkenPoint a, DarkenPoint b) {
        DarkeningRecord& r = record_;
        r.x = r.y = 0;
        r.vertical = false;
        const int32_t dx = b.x - a.x, dy = b.y - a.y;
        if (dx == 0 && dy == 0) return;
        // The area is added before the amounts are tested, so it is summed even when both are
        // zero.
        addCrossProduct(area_, a.x, a.y, b.x, b.y);
        const int32_t amountX = amounts_.x, amountY = amounts_.y;
        if (amountX == 0 && amountY == 0) return;
        const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
        // Classes by example (dx, dy): (200, 99) is horizontal, (60, 100) diagonal, (20, 100)
        // steep with the full amount, and (10, 100) also vertical, since 80 < 100.
        if (2 * ady < adx) {
            // Only one direction of travel is pushed: with amountY 0x4000 a rightward edge gets
            // 0x8000 and a leftward one 0.
            if (amountY > 0 && dx >= 0) r.y = 2 * amountY;
            if (amountY < 0 && dx < 0) r.y = 2 * -amountY;
        } else {
            r.x = dy >= 0 ? amountX : -amountX;
            if (2 * adx >= ady) r.x = dy >= 0 ? fixedMultiply(45875, amountX) : fixedMultiply(-45874, amountX);
            r.vertical = 8 * adx < ady;
        }
        // Truncation follows the doubling: an amount of 0x6000 becomes 0xC000 and then 0, while
        // 0xC000 becomes 0x18000 and then 0x10000.
        if (amounts_.wholePixelY) r.y = r.y / 0x10000 * 0x10000;
    }

    void move(int32_t index, int32_t dx, int32_t dy) {
        zone_.x[index] += dx;
        zone_.y[index] += dy;
    }

    void applyEdgeOffsets() {
        DarkeningRecord& r = record_;
        const int32_t c = r.current, q = r.previous, before = r.beforePrevious;
        if (c >= 0) {
            move(c, r.x, r.y);
            // The start point still carries the previous edge's x push, and a vertical edge
            // replaces it with its own: 700 followed by 1000 adds 300. Setting previousX to x
            // keeps the tests below from moving the point again.
            if (r.vertical && r.previousX != 0 && q >= 0) {
                move(q, r.x - r.previousX, 0);
                r.previousX = r.x;
            }
        }
        if (q < 0) return;
        // A start point that already has a y push of the same sign keeps it, so consecutive
        // horizontal edges do not push it twice.
        if (r.previousY == 0) {
            move(q, 0, r.y);
        } else if (r.y != 0 && oppositeSigns(r.y, r.previousY)) {
            move(q, 0, r.y - r.previousY);
        }
        if (r.previousX == 0) {
            move(q, r.x, 0);
        } else if (oppositeSigns(r.x, r.previousX)) {
            // Where two slanted edges turn back, the pushes cancel: with 700 and then -700 the
            // shared point returns by 700, and a stored end point keeps -350.
            if (!r.previousVertical && !r.vertical) {
                move(q, -r.previousX, 0);
                r.previousX = 0;
            }
            if (!r.vertical && c >= 0) {
                r.x /= 2;
                move(c, -r.x, 0);
            }
            if (before >= 0 && !r.previousVertical && !r.beforePreviousVertical) move(before, -r.beforePreviousX / 2, 0);
        }
    }

    // The edge into the on-curve start point: combine with what the start already moved.
    void correctStart(int32_t first) {
        DarkeningRecord& r = record_;
        const int32_t mx = zone_.x[first] - start_.x, my = zone_.y[first] - start_.y;
        const int32_t dx = r.x, dy = r.y;
        if (r.vertical && r.previous >= 0) {
            move(r.previous, dx - r.previousX, 0);
            move(first, dx - mx, 0);
            return;
        }
        // With current at -1, applyEdgeOffsets() leaves the contour's start point alone. It is
        // combined below, where an mx of 700 against a dx of -700 leaves 350.
        r.current = -1;
        applyEdgeOffsets();
        if (mx == 0) {
            move(first, dx, 0);
        } else if (oppositeSigns(mx, dx)) {
            move(first, -(mx / 2), 0);
        }
        if (my == 0) {
            move(first, 0, dy);
        } else if (oppositeSigns(my, dy)) {
            zone_.y[first] = start_.y + dy;
        }
    }

    Zone& zone_;
    const DarkeningAmounts& amounts_;
    int64_t& area_;
    DarkeningRecord record_;
    DarkenPoint start_{0, 0};
};

}  // namespace

void darkenOutline(Zone& zone, const DarkeningAmounts& amounts, int64_t& signedArea) {
    DarkeningWalk walk(zone, amounts, signedArea);
    for (int32_t k = 0; k < zone.contourCount; ++k) {
        const int32_t first = zone.contourStarts[k], last = zone.contourEnds[k];
        if (last > first) walk.walkContour(first, last);
    }
}

}  // namespace lumio::fonts::truetype
