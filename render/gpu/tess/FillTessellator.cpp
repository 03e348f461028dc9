/*
 * Turns the outline segments of a fill into triangles with a sweep from left to right. Segments
 * are first turned to run rightwards, then their ends and crossings are sorted into cuts. Between
 * two neighbouring cuts the segments covering the strip are ordered by height at its middle, and a
 * running count picks the spans that become two triangles each. Results are appended to the
 * caller's lists, whose existing vertices count towards the limit.
 */
#include "render/gpu/tess/FillTessellator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace lumio {

namespace {

// Strips narrower than this (in shape units) carry no area worth a triangle.
constexpr double kFillStripEpsilon = 1e-4;

struct SweepSegment {
    double x0, y0, x1, y1;  // x0 < x1
    int32_t winding;
};

double sweepYAt(const SweepSegment& s, double x) {
    // Clamping keeps a cut merged from a nearby end from extrapolating the segment, and leaves the
    // division only for x strictly between distinct ends.
    if (x <= s.x0) return s.y0;
    if (x >= s.x1) return s.y1;
    return s.y0 + (s.y1 - s.y0) * (x - s.x0) / (s.x1 - s.x0);
}

// The x of the crossing of two segments strictly inside both x ranges, if any.
bool sweepCrossing(const SweepSegment& a, const SweepSegment& b, double& x) {
    const double lo = std::max(a.x0, b.x0);
    const double hi = std::min(a.x1, b.x1);
    if (hi - lo <= kFillStripEpsilon) return false;
    const double d0 = sweepYAt(a, lo) - sweepYAt(b, lo);
    const double d1 = sweepYAt(a, hi) - sweepYAt(b, hi);
    if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
        // The height difference changes sign at the crossing. For (0,0)-(10,10) and (0,10)-(10,0)
        // it runs from -10 to 10, giving x = 5. A crossing too close to either end of the overlap
        // is refused, as those ends are cuts already.
        x = lo + (hi - lo) * d0 / (d0 - d1);
        return x - lo > kFillStripEpsilon && hi - x > kFillStripEpsilon;
    }
    return false;
}

}  // namespace

bool FillTessellator::tessellate(const std::vector<FillSegment>& input, bool evenOdd, std::vector<float>& positions,
                                 std::vector<uint16_t>& indices, size_t maxVertices) {
    // Segments oriented left to right; vertical ones enclose no strip.
    std::vector<SweepSegment> segments;
    segments.reserve(input.size());
    for (const FillSegment& s : input) {
        if (std::fabs(s.x1 - s.x0) <= kFillStripEpsilon) continue;
        if (s.x0 < s.x1) {
            segments.push_back({s.x0, s.y0, s.x1, s.y1, s.winding});
        } else {
            // Swapping the ends reverses the direction, so the winding changes sign to keep the
            // nonzero count right.
            segments.push_back({s.x1, s.y1, s.x0, s.y0, -s.winding});
        }
    }
    if (segments.empty()) return true;
    // Strip boundaries: every end and every crossing.
    std::vector<double> cuts;
    for (const SweepSegment& s : segments) {
        cuts.push_back(s.x0);
        cuts.push_back(s.x1);
    }
    std::vector<size_t> byStart(segments.size());
    for (size_t i = 0; i < byStart.size(); ++i) byStart[i] = i;
    std::sort(byStart.begin(), byStart.end(), [&](size_t a, size_t b) { return segments[a].x0 < segments[b].x0; });
    for (size_t i = 0; i < byStart.size(); ++i) {
        const SweepSegment& a = segments[byStart[i]];
        // Sorting by start lets the inner loop stop at the first segment beginning at or after the
        // end of a, and tests each pair once.
        for (size_t j = i + 1; j < byStart.size() && segments[byStart[j]].x0 < a.x1; ++j) {
            double x = 0;
            if (sweepCrossing(a, segments[byStart[j]], x)) cuts.push_back(x);
        }
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(
        std::unique(cuts.begin(), cuts.end(), [](double a, double b) { return std::fabs(a - b) <= kFillStripEpsilon; }),
        cuts.end());
    // Corner vertices shared between strips: (segment, cut index) -> vertex.
    std::map<std::pair<size_t, size_t>, uint16_t> corners;
    // A segment's right corner at cut c + 1 is found again as its left corner in the next strip.
    // Indices are 16 bits wide, so maxVertices must not exceed 65536.
    auto vertexOf = [&](size_t segment, size_t cut, bool& ok) -> uint16_t {
        const auto key = std::make_pair(segment, cut);
        if (auto it = corners.find(key); it != corners.end()) return it->second;
        const size_t index = positions.size() / 2;
        if (index >= maxVertices) {
            ok = false;
            return 0;
        }
        positions.push_back(static_cast<float>(cuts[cut]));
        positions.push_back(static_cast<float>(sweepYAt(segments[segment], cuts[cut])));
        corners.emplace(key, static_cast<uint16_t>(index));
        return static_cast<uint16_t>(index);
    };
    std::vector<std::pair<double, size_t>> active;
    size_t nextStart = 0;
    std::vector<size_t> live;
    for (size_t c = 0; c + 1 < cuts.size(); ++c) {
        const double xa = cuts[c];
        const double xb = cuts[c + 1];
        const double mid = (xa + xb) * 0.5;
        // Membership is tested at the strip's middle, so ends merged into a nearby cut cannot make
        // it ambiguous. The middle only moves right, so nextStart never goes back.
        while (nextStart < byStart.size() && segments[byStart[nextStart]].x0 <= mid)
            live.push_back(byStart[nextStart++]);
        live.erase(std::remove_if(live.begin(), live.end(), [&](size_t s) { return segments[s].x1 <= mid; }),
                   live.end());
        active.clear();
        for (size_t s : live) active.emplace_back(sweepYAt(segments[s], mid), s);
        std::sort(active.begin(), active.end());
        // Spans inside under the rule, from the segment where the count leaves 0 to where it returns.
        int32_t count = 0;
        size_t spanStart = 0;
        for (size_t k = 0; k < active.size(); ++k) {
            const int32_t before = count;
            // For two nested squares of equal winding the nonzero count runs 1, 2, 1, 0 and gives
            // one span; even-odd runs 1, 0, 1, 0 and gives two.
            count = evenOdd ? count ^ 1 : count + segments[active[k].second].winding;
            if (before == 0 && count != 0) spanStart = active[k].second;
            if (before != 0 && count == 0) {
                bool ok = true;
                const size_t low = spanStart;
                const size_t high = active[k].second;
                const uint16_t v0 = vertexOf(low, c, ok);
                const uint16_t v1 = vertexOf(low, c + 1, ok);
                const uint16_t v2 = vertexOf(high, c, ok);
                const uint16_t v3 = vertexOf(high, c + 1, ok);
                // Vertices and triangles appended before the limit was hit stay in the lists.
                if (!ok) return false;
                // Both triangles turn the same way and share the diagonal v1-v2. Where the two
                // segments meet at a cut, one of them has no area.
                indices.insert(indices.end(), {v0, v1, v2, v1, v3, v2});
            }
        }
    }
    return true;
}

}  // namespace lumio
