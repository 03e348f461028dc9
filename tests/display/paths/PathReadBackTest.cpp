#include <gtest/gtest.h>

#include <vector>

#include "display/paths/EdgePathReader.h"
#include "display/paths/PathEdges.h"

namespace lumio {
namespace {

// The edge list in capture mode: every edge kept whole with its style.
struct CaptureList : EdgeSink {
    std::vector<CapturedEdge> edges;
    void addEdge(const QuadCurve& c, const EdgeStyle& s) override {
        edges.push_back({c.anchor1, c.control, c.anchor2, c.isLine != 0, s.fill0, s.fill1, s.mode, s.lineWidth});
    }
};

RColor* const kReadBackFill = reinterpret_cast<RColor*>(0x100);
RColor* const kReadBackLine = reinterpret_cast<RColor*>(0x200);

// Draws the path with a fill and a line into capture mode and reads it back (identity matrix:
// coordinates in twips).
RebuiltPaths drawAndReadBack(const std::vector<int32_t>& commands, const std::vector<double>& pixels) {
    PathData store(nullptr);
    PathRange range;
    EXPECT_TRUE(store.appendPath(commands, pixels, PathWinding::EvenOdd, range));
    CaptureList capture;
    FillEdgeBuilder fill{&capture, {kReadBackFill}};
    StrokeBuilder stroke(capture, {.factor = 4, .capture = true}, 0, 0);
    stroke.setFill(kReadBackLine);
    SPOINT pen;
    buildPathEdges({store, 13, 4, MATRIX{}}, range, {&fill, &stroke, 40, &pen}, {});
    EdgePathReader reader{MATRIX{}};
    const OrderedFill fills[] = {{kReadBackFill, 1}, {kReadBackLine, 2}};
    reader.collectEdges(capture.edges, fills);
    RebuiltPaths out;
    reader.readPaths(out);
    return out;
}

TEST(PathReadBack, ARectangleComesBackAsOneMoveAndFourLinesThenItsStroke) {
    const RebuiltPaths out = drawAndReadBack({1, 2, 2, 2, 2}, {0, 0, 10, 0, 10, 5, 0, 5, 0, 0});
    ASSERT_EQ(out.fills, (std::vector<RColor*>{kReadBackFill, kReadBackLine}));
    // The fill: one move and four lines; the stroke: the same from the rectangle's first corner.
    EXPECT_EQ(out.commands, (std::vector<int32_t>{1, 2, 2, 2, 2, 1, 2, 2, 2, 2}));
    const std::vector<SPOINT> stroke(out.points.end() - 5, out.points.end());
    EXPECT_EQ(stroke, (std::vector<SPOINT>{{0, 0}, {200, 0}, {200, 100}, {0, 100}, {0, 0}}));
    const SPOINT strokeHeader = out.points[out.points.size() - 6];
    EXPECT_EQ(strokeHeader, (SPOINT{RebuiltPaths::kStrokeHeader, 40}));
}

TEST(PathReadBack, AnOpenStrokeComesBackFromItsStart) {
    const RebuiltPaths out = drawAndReadBack({1, 2, 2, 3}, {0, 0, 10, 0, 10, 10, 20, 20, 30, 10});
    ASSERT_EQ(out.fills.back(), kReadBackLine);
    const std::vector<int32_t> strokeCommands(out.commands.end() - 4, out.commands.end());
    EXPECT_EQ(strokeCommands, (std::vector<int32_t>{1, 2, 2, 3}));
    const std::vector<SPOINT> stroke(out.points.end() - 5, out.points.end());
    EXPECT_EQ(stroke, (std::vector<SPOINT>{{0, 0}, {200, 0}, {200, 200}, {400, 400}, {600, 200}}));
}

}  // namespace
}  // namespace lumio
