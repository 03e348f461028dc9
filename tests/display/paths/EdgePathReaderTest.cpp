/*
 * Feeds small sets of captured edges to the reader and compares the rebuilt fills, commands,
 * points and matrices with results worked out by hand. The helpers make fill and stroke edges,
 * rebuild collects them and then reads the paths, and pathPoints cuts one path out of the flat
 * point array. The order of the input edges matters throughout, because searches begin at the edge
 * collected last. The closing test runs random edges through both the reader and a plain
 * list-scanning model and expects the same output from the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <vector>

#include "display/paths/EdgePathReader.h"

namespace lumio {
namespace {

// No object stands behind these pointers: the tests compare them as identities and must not
// dereference them. Ids 1 to 3 give the distinct non-null addresses 16, 32 and 48.
RColor* fillNamed(uintptr_t id) { return reinterpret_cast<RColor*>(id * 16); }
RColor* const kA = fillNamed(1);
RColor* const kB = fillNamed(2);
RColor* const kC = fillNamed(3);

// The control point is the midpoint, halved by a shift, so (0,0) to (9,9) gets the control (4,4).
// A null fill1 means that the edge borders one fill only.
CapturedEdge line(SPOINT from, SPOINT to, RColor* fill0, RColor* fill1 = nullptr) {
    return {from, {(from.x + to.x) >> 1, (from.y + to.y) >> 1}, to, true, fill0, fill1};
}
CapturedEdge strokeLine(SPOINT from, SPOINT to, RColor* fill, int32_t width = 40) {
    CapturedEdge edge = line(from, to, fill);
    edge.mode = kStrokeEdgeMode;
    edge.lineWidth = width;
    return edge;
}

// The order of edges is the order of capture, so the last element is the first one a search meets.
RebuiltPaths rebuild(const std::vector<CapturedEdge>& edges, const std::vector<OrderedFill>& fills,
                     const MATRIX& matrix = {}) {
    EdgePathReader reader(matrix);
    reader.collectEdges(edges, fills);
    RebuiltPaths out;
    reader.readPaths(out);
    return out;
}

// The points of the idx-th path, after its marker and header.
std::vector<SPOINT> pathPoints(const RebuiltPaths& out, size_t idx) {
    std::vector<SPOINT> result;
    size_t seen = 0;
    for (size_t i = 0; i < out.points.size(); ++i) {
        // A path opens with a marker point and a header point, neither of which is a coordinate.
        // The first marker raises seen to 1, which is why path 0 is gathered while seen equals idx
        // + 1. Test coordinates must therefore not equal the marker pair.
        if (out.points[i].x == RebuiltPaths::kMarker && out.points[i].y == RebuiltPaths::kMarker) {
            ++seen;
            ++i;  // the header
            continue;
        }
        if (seen == idx + 1) result.push_back(out.points[i]);
    }
    return result;
}

TEST(EdgePathReader, ARectangleIsOneMoveAndFourLines) {
    const std::vector<CapturedEdge> edges = {line({0, 0}, {100, 0}, kA), line({100, 0}, {100, 50}, kA),
                                             line({100, 50}, {0, 50}, kA), line({0, 50}, {0, 0}, kA)};
    const RebuiltPaths out = rebuild(edges, {{kA, 1}});
    ASSERT_EQ(out.fills, std::vector<RColor*>{kA});
    EXPECT_EQ(out.commands, (std::vector<int32_t>{1, 2, 2, 2, 2}));
    // One marker, one header, the move's point and four line ends make seven.
    ASSERT_EQ(out.points.size(), 7u);
    EXPECT_EQ(out.points[1], (SPOINT{RebuiltPaths::kFillHeader, 0}));
    // The search starts at the last edge, so the loop runs from (0,50) through (0,0), (100,0) and
    // (100,50) back to (0,50). The check asks only that it closes, wherever it begins.
    const std::vector<SPOINT> loop = pathPoints(out, 0);
    EXPECT_EQ(loop.front(), loop.back());
}

TEST(EdgePathReader, AnEdgeBetweenTwoFillsIsInBothPaths) {
    // Two squares side by side; the middle edge has A on one side and B on the other.
    const SPOINT top{100, 0}, bottom{100, 100};
    const std::vector<CapturedEdge> edges = {
        line({0, 0}, top, kA),      line(top, bottom, kA, kB),  line(bottom, {0, 100}, kA),
        line({0, 100}, {0, 0}, kA), line(top, {200, 0}, kB),    line({200, 0}, {200, 100}, kB),
        line({200, 100}, bottom, kB),
    };
    // The fills are given as B, A but come out as A, B, because the lower order value is painted
    // first.
    const RebuiltPaths out = rebuild(edges, {{kB, 2}, {kA, 1}});
    ASSERT_EQ(out.fills, (std::vector<RColor*>{kA, kB}));
    EXPECT_EQ(out.commands, (std::vector<int32_t>{1, 2, 2, 2, 2, 1, 2, 2, 2, 2}));
    for (size_t path = 0; path < 2; ++path) {
        const std::vector<SPOINT> points = pathPoints(out, path);
        bool hasShared = false;
        // A's path walks the middle edge down, while B's arrives at bottom from (200,100) and has
        // to walk it up, so either direction counts.
        for (size_t i = 1; i < points.size(); ++i) {
            const bool down = points[i - 1] == top && points[i] == bottom;
            const bool up = points[i - 1] == bottom && points[i] == top;
            hasShared = hasShared || down || up;
        }
        EXPECT_TRUE(hasShared) << "path " << path;
        EXPECT_EQ(points.front(), points.back()) << "path " << path;
    }
}

TEST(EdgePathReader, AStrokeComesBackFromItsTrueStart) {
    // An open polyline whose middle edge was captured last (it heads the search list).
    const std::vector<CapturedEdge> edges = {strokeLine({200, 0}, {300, 100}, kA), strokeLine({0, 0}, {100, 0}, kA),
                                             strokeLine({100, 0}, {200, 0}, kA)};
    // The search meets (100,0) to (200,0) first. Stepping back from its start finds the edge that
    // ends at (100,0), and nothing ends at (0,0), so the chain is drawn from there.
    const RebuiltPaths out = rebuild(edges, {{kA, 1}});
    EXPECT_EQ(out.commands, (std::vector<int32_t>{1, 2, 2, 2}));
    EXPECT_EQ(pathPoints(out, 0), (std::vector<SPOINT>{{0, 0}, {100, 0}, {200, 0}, {300, 100}}));
    EXPECT_EQ(out.points[1], (SPOINT{RebuiltPaths::kStrokeHeader, 40}));
}

TEST(EdgePathReader, AClosedStrokeIsOneChain) {
    const std::vector<CapturedEdge> edges = {strokeLine({0, 0}, {100, 0}, kA), strokeLine({100, 0}, {100, 100}, kA),
                                             strokeLine({100, 100}, {0, 0}, kA)};
    // Stepping back from the last edge goes round the whole triangle and must stop on reaching an
    // edge already visited; otherwise a closed stroke would never end the search for a start.
    const RebuiltPaths out = rebuild(edges, {{kA, 1}});
    EXPECT_EQ(out.commands, (std::vector<int32_t>{1, 2, 2, 2}));
}

TEST(EdgePathReader, StrokesKeepTheirDirectionFillsMayTurn) {
    // The second edge was drawn toward the first one's end.
    const std::vector<CapturedEdge> fillEdges = {line({100, 0}, {0, 0}, kA), line({100, 100}, {100, 0}, kA)};
    const RebuiltPaths filled = rebuild(fillEdges, {{kA, 1}});
    EXPECT_EQ(filled.commands, (std::vector<int32_t>{1, 2, 2})) << "a fill chain turns the edge around";

    const std::vector<CapturedEdge> strokeEdges = {strokeLine({0, 0}, {100, 0}, kA), strokeLine({200, 0}, {100, 0}, kA)};
    const RebuiltPaths stroked = rebuild(strokeEdges, {{kA, 1}});
    EXPECT_EQ(stroked.commands, (std::vector<int32_t>{1, 2, 1, 2})) << "a stroke chain never does";
    // Both strokes end at (100,0) and neither starts there, so the first chain stops after one
    // line and the other edge needs a move of its own.
    EXPECT_EQ(pathPoints(stroked, 0), (std::vector<SPOINT>{{200, 0}, {100, 0}, {0, 0}, {100, 0}}));
}

TEST(EdgePathReader, FillsInPaintOrderCurvesWithControlsAndTheMatrix) {
    CapturedEdge curve{{0, 0}, {50, 80}, {100, 0}, false, kC};
    const std::vector<CapturedEdge> edges = {curve, line({100, 0}, {0, 0}, kC), line({0, 0}, {9, 9}, kB),
                                             line({9, 9}, {0, 0}, kB)};
    MATRIX matrix;
    matrix.tx = 77;
    // The entry with a null fill yields no path, although the unused side of these edges is null
    // too.
    const RebuiltPaths out = rebuild(edges, {{kC, 5}, {nullptr, 0}, {kA, 1}, {kB, 3}}, matrix);
    // A has no edges and is left out; B comes before C.
    ASSERT_EQ(out.fills, (std::vector<RColor*>{kB, kC}));
    ASSERT_EQ(out.matrices.size(), 2u);
    EXPECT_EQ(out.matrices[1].tx, 77);
    // B gives a move and two lines. C starts with its last edge, the line back to (0,0), and then
    // takes the curve, whose control point goes into the points just before its end.
    EXPECT_EQ(out.commands, (std::vector<int32_t>{1, 2, 2, 1, 2, 3}));
    EXPECT_EQ(pathPoints(out, 1), (std::vector<SPOINT>{{100, 0}, {0, 0}, {50, 80}, {100, 0}}));
}

TEST(EdgePathReader, OfTwoFillsWithOneOrderTheLaterGivenComesFirst) {
    const std::vector<CapturedEdge> edges = {line({0, 0}, {9, 0}, kA), line({9, 0}, {0, 0}, kA),
                                             line({0, 5}, {9, 5}, kB), line({9, 5}, {0, 5}, kB)};
    EXPECT_EQ(rebuild(edges, {{kA, 4}, {kB, 4}}).fills, (std::vector<RColor*>{kB, kA}));
}

// The reconstruction as a plain scan of one list of edges, searched from its head (the last edge
// collected) every time: the order the indexed reader must reproduce exactly.
RebuiltPaths rebuildByScanning(std::vector<CapturedEdge> edges, std::vector<OrderedFill> fills) {
    // Filled in reverse, so the front of the list is the edge collected last.
    std::list<CapturedEdge> list(edges.rbegin(), edges.rend());
    bool strokeMode = false;
    // Moves the wanted fill into fill0, so that clearing fill0 uses up that side alone. An edge
    // with A and B becomes null and B after A's path, and B's search then swaps B forward. Since
    // it changes the edge, it must be called only once the position has matched. It takes no null
    // fill, which would match any unused side.
    auto takeFill = [](CapturedEdge& e, RColor* fill) {
        if (e.fill0 == fill) return true;
        if (e.fill1 != fill) return false;
        std::swap(e.fill0, e.fill1);
        return true;
    };
    auto find = [&](RColor* fill, const SPOINT* point, bool backward) -> CapturedEdge* {
        for (CapturedEdge& e : list) {
            bool qualifies = point == nullptr, turned = false;
            if (!qualifies) {
                qualifies = (backward ? e.end : e.start) == *point;
                // Only fills may match by the opposite end. An edge that already fits is not
                // turned, which also covers edges of zero length.
                turned = !qualifies && !strokeMode && (backward ? e.start : e.end) == *point;
            }
            if ((qualifies || turned) && takeFill(e, fill)) {
                // The turn stays in the list, so the fill on the other side later meets the edge
                // in its new direction, and that can change which match comes first.
                if (turned) std::swap(e.start, e.end);
                return &e;
            }
        }
        return nullptr;
    };
    std::stable_sort(fills.begin(), fills.end(), [](auto& a, auto& b) { return a.order < b.order; });
    RebuiltPaths out;
    for (const OrderedFill& entry : fills) {
        RColor* fill = entry.fill;
        CapturedEdge* node = find(fill, nullptr, false);
        if (node == nullptr) continue;
        out.fills.push_back(fill);
        out.matrices.push_back(MATRIX{});
        // The first edge found decides the mode for the whole fill. That search has no point to
        // match, so the mode left from the previous fill cannot affect it.
        strokeMode = node->mode == kStrokeEdgeMode;
        out.points.push_back({RebuiltPaths::kMarker, RebuiltPaths::kMarker});
        out.points.push_back({strokeMode ? 2 : 1, node->lineWidth});
        // Only edges with a width look for their true start; fill edges have width 0 and begin
        // where the search found them.
        if (node->lineWidth != 0) {
            std::vector<CapturedEdge*> taken{node};
            // Clearing fill0 marks the edge as visited, which ends the walk on a closed stroke.
            // The marks are undone below, so that the forward pass can draw the same edges.
            node->fill0 = nullptr;
            for (;;) {
                const SPOINT start = node->start;
                CapturedEdge* before = find(fill, &start, true);
                if (before == nullptr) break;
                before->fill0 = nullptr;
                taken.push_back(before);
                node = before;
            }
            for (CapturedEdge* e : taken) e->fill0 = fill;
        }
        while (node != nullptr) {
            out.commands.push_back(1);
            out.points.push_back(node->start);
            while (node != nullptr) {
                out.commands.push_back(node->isLine ? 2 : 3);
                if (!node->isLine) out.points.push_back(node->control);
                out.points.push_back(node->end);
                node->fill0 = nullptr;
                const SPOINT end = node->end;
                node = find(fill, &end, false);
            }
            // Whatever remains starts another chain at the first edge found, with no step back to
            // an earlier start.
            node = find(fill, nullptr, false);
        }
    }
    return out;
}

TEST(EdgePathReader, IndexedSearchesGiveTheOrderOfAFullScan) {
    std::mt19937 random(3);
    // With 25 possible points and up to 40 edges, duplicates, junctions and zero-length edges are
    // frequent, and these are where the search order shows.
    std::uniform_int_distribution<int> coordinate(0, 4), pick(0, 5);
    RColor* const fills[] = {kA, kB, kC, nullptr};
    for (int round = 0; round < 300; ++round) {
        std::vector<CapturedEdge> edges;
        const int count = 1 + round % 40;
        for (int i = 0; i < count; ++i) {
            const SPOINT from{100 * coordinate(random), 100 * coordinate(random)};
            const SPOINT to{100 * coordinate(random), 100 * coordinate(random)};
            // Fill C only strokes; A and B fill both sides of shared edges.
            if (pick(random) == 0) {
                edges.push_back(strokeLine(from, to, kC, 20));
            } else {
                // The first side is A or B and the second is B, C or none. An edge with B on both
                // sides is drawn twice in B's path.
                CapturedEdge edge = line(from, to, fills[pick(random) % 2], fills[1 + pick(random) % 3]);
                edge.isLine = pick(random) != 0;
                edges.push_back(edge);
            }
        }
        // The three orders never tie: C has 0 or 10, A has 1 to 3 and B has 4 to 6. They must not,
        // because the model's stable sort keeps tied fills as given while the reader puts the
        // later one first.
        const std::vector<OrderedFill> order = {{kC, 10 * (round % 2)}, {kA, 1 + round % 3}, {kB, 4 + round % 3}};
        const RebuiltPaths indexed = rebuild(edges, order);
        const RebuiltPaths scanned = rebuildByScanning(edges, order);
        ASSERT_EQ(indexed.fills, scanned.fills) << "round " << round;
        ASSERT_EQ(indexed.commands, scanned.commands) << "round " << round;
        ASSERT_EQ(indexed.points, scanned.points) << "round " << round;
    }
}

}  // namespace
}  // namespace lumio
