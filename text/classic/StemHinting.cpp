/*
 * Moves the points of a glyph outline so that its level strokes start at pixel centres, then
 * writes the result back into the caller's array. hintStems guards hintStemsChecked, which copies
 * the points into contour rings, finds level edges, pairs opposite ones into stems, has settleRows
 * choose a pixel row for each stem and shifts the edges; interpolateContour then carries the other
 * points along. The records refer to one another by index into the ring, edge and stem vectors, so
 * these must not be reordered once indices are taken. Unmoved and adjusted coordinates are kept
 * side by side, and the input is written only in the last loop.
 */
#include "text/classic/StemHinting.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <new>
#include <vector>

namespace lumio::classic {

namespace {

// In pixels. It is also the distance under which parallel edges merge into one, so raising it both
// accepts more slanted edges and joins more of them.
constexpr float kStemAxisTolerance = 0.125f;  // how far from level an edge may be
// Times h this is the widest stem in pixels: at h = 20, just under 2.
constexpr float kStemMostWidth = 0.099990845f;  // of the pixels per normalised unit
// A position below this in magnitude can be cast to an int row without overflow.
constexpr float kStemFarthest = 1 << 24;

// One point of a contour ring: an end point or a curve's control point.
struct HintPoint {
    // These stay as read, so edges, stems and interpolation all measure the same outline while ax
    // and ay move.
    float x, y;    // unmoved
    float ax, ay;  // adjusted
    bool control;          // a curve's control point
    // Indexed by the edge's axis number. Points still false after the stems have moved are placed
    // by interpolation.
    bool touched[2];       // moved in x, in y
    OutlinePoint* target;  // where the adjusted coordinates go back
};

struct HintContour {
    // A range of the ring vector. The count is filled in after all points are read, since a
    // contour ends where the next one starts.
    size_t first, count;
    float xmin, ymin, xmax, ymax;
    // Index of the outermost contour whose box encloses this one, or its own index when none does.
    int root;
};

// A level edge: horizontal edges have their position in y and extent in x; vertical ones the
// other way round.
struct HintEdge {
    int axis;  // 0 vertical (moves in x), 1 horizontal (moves in y)
    // 1 when the edge runs toward larger coordinates in point order, otherwise 0.
    int direction;
    float position;
    float low, high;  // extent along the edge
    int root;
    std::vector<size_t> chain;  // the points that move with the edge
    // Set when an earlier edge has taken over this one's extent and points; every later pass skips
    // it.
    bool merged = false;
    // On the first edge of a stem, the index of the edge across the stroke; pairedWith is the link
    // back, kept on that other edge.
    int partner = -1;
    int pairedWith = -1;
};

struct HintStem {
    int first, second;  // edges
    float width, position;
    // Extent of the first edge alone, not of both edges together.
    float low, high;
    // Row is the pixel row in use; alternative is the row to fall back to when a stem above needs
    // space.
    int row, alternative;
    bool mayMoveDown = false, flexible = false;
    std::vector<int> neighbours;
};

// For axis 1 the point (3, 7) is at 7 across and 3 along.
float hintAcross(const HintPoint& point, int axis) { return axis == 0 ? point.x : point.y; }
float hintAlong(const HintPoint& point, int axis) { return axis == 0 ? point.y : point.x; }

// The outline's orientation from the turn at its lowest point (coincident neighbours skipped).
int outlineOrientation(const std::vector<HintPoint>& ring, const std::vector<HintContour>& contours) {
    // Needs at least one contour with a point; the caller returns early when there are none.
    size_t lowest = 0;
    const HintContour* home = &contours[0];
    for (const HintContour& contour : contours) {
        for (size_t i = contour.first; i < contour.first + contour.count; ++i) {
            if (ring[i].y < ring[lowest].y) {
                lowest = i;
                home = &contour;
            }
        }
    }
    const HintPoint& l = ring[lowest];
    auto neighbour = [&](int step) {
        size_t at = lowest - home->first;
        for (size_t tries = 1; tries < home->count; ++tries) {
            // Adding the count before the step keeps the unsigned sum right for step -1: from 0 in
            // a ring of 4 it is 3.
            at = (at + home->count + static_cast<size_t>(step)) % home->count;
            const HintPoint& p = ring[home->first + at];
            if (p.x != l.x || p.y != l.y) return p;
        }
        return l;
    };
    const HintPoint p = neighbour(-1), n = neighbour(1);
    // Cross product of the steps to the previous and next points. For the square (0,0), (1,0),
    // (1,1), (0,1) the lowest point is (0,0), p is (0,1) and n is (1,0), so u = 0*0 - 1*1 = -1 and
    // the result is 0; the reverse order gives 1.
    const float u = (p.x - l.x) * (n.y - l.y) - (p.y - l.y) * (n.x - l.x);
    if (u > 1.0f / 1024) return 1;
    if (u < -1.0f / 1024) return 0;
    // The turn is too flat to judge, so the direction of travel along the bottom decides: leftward
    // gives 1, as the cross product would.
    return n.x <= p.x ? 1 : 0;
}

// Settles the rows of the stems of one axis, in ascending position.
void settleRows(std::vector<HintStem>& stems, const std::vector<int>& order) {
    // Neighbours come earlier in the order, so their rows are already settled when a stem looks at
    // them. Stems at 3.2 and 4.6 start in rows 3 and 4 with alternatives 2 and 4; the upper finds
    // the lower directly beneath it and sends it to row 2, which leaves row 3 empty between them.
    for (const int s : order) {
        HintStem& stem = stems[s];
        stem.flexible = true;
        for (const int n : stem.neighbours) {
            HintStem& below = stems[n];
            // Only directly adjacent rows conflict; sharing a row or having an empty row between
            // is accepted.
            if (stem.row - below.row != 1) continue;
            if (below.mayMoveDown) {
                below.row = below.alternative;
                below.mayMoveDown = below.flexible = false;
            } else if (below.flexible) {
                // The flexible stems reached from it all take their alternative rows.
                std::deque<int> queue{n};
                while (!queue.empty()) {
                    HintStem& moved = stems[queue.front()];
                    queue.pop_front();
                    // A stem can be queued twice through different neighbours; the cleared flag
                    // makes the second visit a no-op.
                    if (!moved.flexible) continue;
                    moved.row = moved.alternative;
                    moved.mayMoveDown = moved.flexible = false;
                    for (const int next : moved.neighbours) {
                        if (stems[next].flexible) queue.push_back(next);
                    }
                }
            } else if (stem.row == stem.alternative) {
                // The stem below is fixed, so this one goes up if it lies in the upper half of its
                // row: above a fixed row 4, a stem at 5.6 moves to row 6, while one at 5.3 stays
                // for the check further down.
                stem.row += 1;
            }
        }
        int highest = -1;
        for (const int n : stem.neighbours) {
            // A stem can take part in a chained move only if every neighbour can as well and their
            // alternative rows would stay more than one apart.
            if (!stems[n].flexible || stem.alternative - stems[n].alternative <= 1) stem.flexible = false;
            if (highest < 0 || stems[n].row > stems[highest].row) highest = n;
        }
        if (highest >= 0 && stem.row - stems[highest].row == 1) {
            // No gap could be made, so the stem joins the row of its highest neighbour and is
            // fixed there.
            stem.row = stems[highest].row;
            stem.mayMoveDown = stem.flexible = false;
        } else if (highest >= 0) {
            // A later move down must lower the stem and still leave an empty row: with the highest
            // neighbour in row 2, alternative 4 qualifies and 3 does not.
            stem.mayMoveDown = stem.alternative < stem.row && stem.alternative > stems[highest].row + 1;
        } else {
            stem.mayMoveDown = stem.alternative < stem.row;
        }
    }
}

// Moves the untouched points of a contour along one axis with the touched points around them.
void interpolateContour(std::vector<HintPoint>& ring, const HintContour& contour, int axis) {
    auto value = [axis](const HintPoint& p) { return axis == 0 ? p.x : p.y; };
    auto moved = [axis](HintPoint& p) -> float& { return axis == 0 ? p.ax : p.ay; };
    std::vector<size_t> touched;
    for (size_t i = 0; i < contour.count; ++i) {
        if (ring[contour.first + i].touched[axis]) touched.push_back(i);
    }
    // Without a touched point the contour keeps its coordinates on this axis, even if its
    // enclosing contour moved.
    if (touched.empty()) return;
    for (size_t t = 0; t < touched.size(); ++t) {
        // With a single touched point, from and to are the same and the walk covers the rest of
        // the ring, shifting it all by that point's move.
        const size_t from = touched[t], to = touched[(t + 1) % touched.size()];
        HintPoint& a = ring[contour.first + from];
        HintPoint& b = ring[contour.first + to];
        const float va = value(a), vb = value(b), ma = moved(a), mb = moved(b);
        for (size_t i = (from + 1) % contour.count; i != to; i = (i + 1) % contour.count) {
            HintPoint& p = ring[contour.first + i];
            const float v = value(p);
            if (va == vb) {
                // Also avoids dividing by zero in the proportional case below.
                moved(p) = v + (ma - va);
            } else if (v >= std::min(va, vb) && v <= std::max(va, vb)) {
                // If 2 moves to 2.5 and 10 stays, a point at 6 goes to 2.5 + 7.5 * 4 / 8 = 6.25.
                moved(p) = ma + (mb - ma) * (v - va) / (vb - va);
            } else {
                // Outside the span the point follows the nearer end unscaled: with the same ends,
                // 1 goes to 1.5.
                moved(p) = std::abs(v - va) <= std::abs(v - vb) ? v + (ma - va) : v + (mb - vb);
            }
        }
    }
}

bool hintStemsChecked(OutlinePoint* points, size_t count, float h) {
    // The contour rings, with the contours' boxes.
    std::vector<HintPoint> ring;
    std::vector<HintContour> contours;
    // A curve adds two ring entries, its control point and its end point; other commands add one.
    ring.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        OutlinePoint& point = points[i];
        // An outline that does not begin with a MoveTo still gets a contour to hold its points.
        if (point.command == OutlineCommand::MoveTo || contours.empty()) {
            contours.push_back({ring.size(), 0, point.x, point.y, point.x, point.y, -1});
        }
        if (point.command == OutlineCommand::QuadTo) {
            // The control point goes in before the end point, so the ring follows the order of
            // travel and no level edge is taken across a curve.
            ring.push_back({point.cx, point.cy, point.cx, point.cy, true, {false, false}, &point});
        }
        ring.push_back({point.x, point.y, point.x, point.y, false, {false, false}, &point});
    }
    if (contours.empty()) return true;
    for (size_t c = 0; c < contours.size(); ++c) {
        HintContour& contour = contours[c];
        contour.count = (c + 1 < contours.size() ? contours[c + 1].first : ring.size()) - contour.first;
        for (size_t i = contour.first; i < contour.first + contour.count; ++i) {
            contour.xmin = std::min(contour.xmin, ring[i].x);
            contour.ymin = std::min(contour.ymin, ring[i].y);
            contour.xmax = std::max(contour.xmax, ring[i].x);
            contour.ymax = std::max(contour.ymax, ring[i].y);
        }
    }
    const int orientation = outlineOrientation(ring, contours);

    // Each contour belongs to its outermost enclosing contour.
    std::vector<size_t> bySize(contours.size());
    for (size_t c = 0; c < contours.size(); ++c) bySize[c] = c;
    auto area = [](const HintContour& c) { return (c.xmax - c.xmin) * (c.ymax - c.ymin); };
    // Largest first, so the root of an enclosing contour is final before the contours inside it
    // read it.
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](size_t a, size_t b) { return area(contours[a]) > area(contours[b]); });
    for (size_t k = 0; k < bySize.size(); ++k) {
        HintContour& contour = contours[bySize[k]];
        contour.root = static_cast<int>(bySize[k]);
        // Walks from the next larger contour upward and copies the root of the first whose box
        // encloses this one; that root already stands for the outermost.
        for (size_t larger = k; larger-- > 0;) {
            const HintContour& outer = contours[bySize[larger]];
            if (outer.xmin <= contour.xmin && outer.ymin <= contour.ymin && outer.xmax >= contour.xmax &&
                outer.ymax >= contour.ymax) {
                contour.root = outer.root;
                break;
            }
        }
    }

    // Level edges between consecutive end points, merged when they lie on one line.
    std::vector<HintEdge> edges;
    for (const HintContour& contour : contours) {
        for (size_t k = 0; k < contour.count; ++k) {
            // The wrap adds the closing edge from the last point to the first; if both coincide,
            // the zero-length test drops it.
            const size_t i = contour.first + k, j = contour.first + (k + 1) % contour.count;
            if (ring[i].control || ring[j].control) continue;
            const float dx = ring[j].x - ring[i].x, dy = ring[j].y - ring[i].y;
            if (dx == 0 && dy == 0) continue;
            int axis;
            if (std::abs(dy) < kStemAxisTolerance) {
                axis = 1;
            } else if (std::abs(dx) < kStemAxisTolerance) {
                axis = 0;
            } else {
                continue;
            }
            HintEdge edge;
            edge.axis = axis;
            edge.direction = (axis == 1 ? dx : dy) > 0 ? 1 : 0;
            edge.position = (hintAcross(ring[i], axis) + hintAcross(ring[j], axis)) / 2;
            // Edges far off the bitmap (bad data) have no row.
            if (!(std::abs(edge.position) < kStemFarthest)) continue;
            edge.low = std::min(hintAlong(ring[i], axis), hintAlong(ring[j], axis));
            edge.high = std::max(hintAlong(ring[i], axis), hintAlong(ring[j], axis));
            edge.root = contour.root;
            edge.chain = {i, j};
            edges.push_back(std::move(edge));
        }
    }
    // Edges may merge across a gap and across contours of one root. The surviving edge keeps its
    // own position, so all candidates are compared with that and not with an average.
    for (size_t a = 0; a < edges.size(); ++a) {
        if (edges[a].merged) continue;
        for (size_t b = a + 1; b < edges.size(); ++b) {
            HintEdge& other = edges[b];
            if (other.merged || other.axis != edges[a].axis || other.direction != edges[a].direction ||
                other.root != edges[a].root || std::abs(other.position - edges[a].position) >= kStemAxisTolerance) {
                continue;
            }
            edges[a].low = std::min(edges[a].low, other.low);
            edges[a].high = std::max(edges[a].high, other.high);
            edges[a].chain.insert(edges[a].chain.end(), other.chain.begin(), other.chain.end());
            other.merged = true;
        }
    }

    // Stems: an edge with the filled side toward larger positions and the nearest opposite edge
    // that overlaps it, less than a tenth of an em above it. When two edges want one partner, the
    // nearer keeps it.
    const float widest = kStemMostWidth * h;
    for (size_t a = 0; a < edges.size(); ++a) {
        HintEdge& edge = edges[a];
        // For orientation 0, the square (0,0), (1,0), (1,1), (0,1), the bottom edge runs right
        // with direction 1 and the left edge runs down with direction 0; both have the filled side
        // toward larger coordinates.
        const bool firstEdge = edge.axis == 1 ? edge.direction != orientation : edge.direction == orientation;
        if (edge.merged || !firstEdge) continue;
        float nearest = 0;
        for (size_t b = 0; b < edges.size(); ++b) {
            const HintEdge& other = edges[b];
            if (other.merged || other.axis != edge.axis || other.direction == edge.direction ||
                other.root != edge.root) {
                continue;
            }
            const float d = other.position - edge.position;
            const float overlap = std::min(edge.high, other.high) - std::max(edge.low, other.low);
            const float longer = std::max(edge.high - edge.low, other.high - other.low);
            // The shared extent must be at least 1/32 of the longer edge, so a 32 pixel edge needs
            // one pixel of overlap. At equal distance the later edge wins.
            if (d > 0 && d <= widest && overlap >= longer / 32 && (edge.partner < 0 || d <= nearest)) {
                edge.partner = static_cast<int>(b);
                nearest = d;
            }
        }
        if (edge.partner < 0) continue;
        HintEdge& partner = edges[edge.partner];
        if (partner.pairedWith >= 0) {
            HintEdge& rival = edges[partner.pairedWith];
            // Both candidates lie below the partner, so the larger position is the nearer one; a
            // tie keeps the earlier claim. The loser does not look for another partner and forms
            // no stem.
            if (rival.position >= edge.position) {
                edge.partner = -1;
                continue;
            }
            rival.partner = -1;
        }
        partner.pairedWith = static_cast<int>(a);
    }
    std::vector<HintStem> stems;
    std::vector<int> byAxis[2];
    for (size_t a = 0; a < edges.size(); ++a) {
        const HintEdge& edge = edges[a];
        if (edge.merged || edge.partner < 0) continue;
        HintStem stem;
        stem.first = static_cast<int>(a);
        stem.second = edge.partner;
        stem.position = edge.position;
        stem.width = edges[edge.partner].position - edge.position;
        stem.low = edge.low;
        stem.high = edge.high;
        stem.row = static_cast<int>(std::trunc(stem.position));
        // Position 5.3 is in the lower half of row 5 and gets alternative 4; 5.7 gets alternative
        // 5, which is no move at all.
        stem.alternative = stem.position < static_cast<float>(stem.row) + 0.5f ? stem.row - 1 : stem.row;
        byAxis[edge.axis].push_back(static_cast<int>(stems.size()));
        stems.push_back(std::move(stem));
    }

    // Neighbours: up to four earlier stems within three rows that overlap the stem and not each other.
    for (std::vector<int>& order : byAxis) {
        std::stable_sort(order.begin(), order.end(),
                         [&stems](int a, int b) { return stems[a].position < stems[b].position; });
        for (size_t k = 0; k < order.size(); ++k) {
            HintStem& stem = stems[order[k]];
            // Looks from the closest lower stem downward. Positions are sorted, so the first stem
            // more than three rows away ends the search.
            for (size_t earlier = k; earlier-- > 0 && stem.neighbours.size() < 4;) {
                const HintStem& other = stems[order[earlier]];
                if (stem.row - other.row > 3) break;
                // Stems less than 0.2 pixel apart along their length still count as overlapping.
                if (other.low - 0.2f >= stem.high || stem.low - 0.2f >= other.high) continue;
                // A stem hidden behind a nearer neighbour is left out, as the nearer one already
                // keeps the distance to it.
                const bool clashes = std::any_of(stem.neighbours.begin(), stem.neighbours.end(), [&](int n) {
                    return stems[n].low < other.high && other.low < stems[n].high;
                });
                if (!clashes) stem.neighbours.push_back(order[earlier]);
            }
        }
        settleRows(stems, order);
    }

    // Snap each stem's first edge to its row's centre and give it its new width.
    const float blend = std::clamp(h / 16 - 0.875f, 0.0f, 1.0f);
    auto moveChain = [&ring](const HintEdge& edge, float shift) {
        for (const size_t i : edge.chain) {
            HintPoint& point = ring[i];
            // Merged edges list a shared point twice; the flag keeps it from being shifted twice.
            if (point.touched[edge.axis]) continue;
            (edge.axis == 0 ? point.ax : point.ay) += shift;
            point.touched[edge.axis] = true;
        }
    };
    for (const HintStem& stem : stems) {
        // Position 5.3 in row 5 is shifted by 0.2 to 5.5.
        const float shift = static_cast<float>(stem.row) - stem.position + 0.5f;
        const float atLeast = std::max(stem.width, 0.5f);
        // Widths of a pixel or more are kept. At h = 22 the blend is 0.5, so a width of 0.6
        // becomes 0.5 + 0.5 * 0.6 = 0.8.
        const float width = atLeast < 1 ? blend + (1 - blend) * atLeast : atLeast;
        moveChain(edges[stem.first], shift);
        // The extra term makes the second edge end exactly the new width away from the first.
        moveChain(edges[stem.second], shift + (width - stem.width));
    }
    for (const HintContour& contour : contours) {
        interpolateContour(ring, contour, 0);
        interpolateContour(ring, contour, 1);
    }
    // The caller's points change only here, after the last allocation, so running out of memory
    // leaves them as they were.
    for (const HintPoint& point : ring) {
        if (point.control) {
            point.target->cx = point.ax;
            point.target->cy = point.ay;
        } else {
            point.target->x = point.ax;
            point.target->y = point.ay;
        }
    }
    return true;
}

}  // namespace

// An empty outline, or one without stems, gives true with the points unmoved; false comes only
// from a failed allocation.
bool hintStems(OutlinePoint* points, size_t count, float h) {
    try {
        return hintStemsChecked(points, count, h);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace lumio::classic
