/*
 * Strokes short polylines and one curve with StrokeBuilder and checks the outline it writes into
 * an OutlineRecorder. A stroke is beginStroke with the width, addCurve for the segments in path
 * order, then endStroke; outlines are read only after that last call. The shape checks ask for the
 * winding number at points just inside and just outside an expected border, so they hold however
 * the outline is cut into edges. Other checks look at the recorded edges themselves: how many
 * there are, whether they are lines, and which style they carry.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "display/paths/StrokeBuilder.h"
#include "tests/display/paths/OutlineRecorder.h"

namespace lumio {
namespace {

using testing::OutlineRecorder;
namespace lf = line_flags;

// Miter limits are passed in steps of 1/256: 3 * 256 = 768 and 1 * 256 = 256.
constexpr uint16_t kMiterLimit3 = 768;
constexpr uint16_t kMiterLimit1 = 256;

// For wide strokes y is an exact coordinate. For widths up to 3 the caps test takes it as a row
// and adds 0.5, so y = -2 is looked up at -1.5.
struct Probe {
    int x, y;
    bool inside;
};

// One stroke through a polyline, its outline recorded.
OutlineRecorder strokePolyline(std::initializer_list<SPOINT> points, int32_t width, uint16_t flags,
                               uint16_t miterLimit = 0, int32_t factor = 1) {
    // Declared before the builder that writes into it, so it is also destroyed after the builder.
    OutlineRecorder recorder;
    StrokeBuilder builder(recorder, {.factor = factor}, flags, miterLimit);
    builder.beginStroke(width);
    const SPOINT* previous = nullptr;
    for (const SPOINT& p : points) {
        // The first point only sets previous, so n points give n - 1 curves. A single point would
        // add no curve at all, which is why a dot is written as the same point twice.
        if (previous != nullptr) builder.addCurve(curveFromLine(*previous, p));
        previous = &p;
    }
    // Whether the path comes back to its start, and so needs a joint there instead of two caps, is
    // settled only when no more curves can follow.
    builder.endStroke();
    return recorder;
}

// Copying an initializer_list copies a view, not the points. These arrays live as long as the
// constants themselves, so the cases below can hold copies.
const std::initializer_list<SPOINT> kOpenLine = {{0, 0}, {400, 0}};
// Repeating the first point is what closes the path; there is no separate call for it.
const std::initializer_list<SPOINT> kClosedSquare = {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}};
const std::initializer_list<SPOINT> kDot = {{100, 100}, {100, 100}};

// Width 40 puts the borders 20 units from the centre line. Flags of 0 mean round caps and round
// joints, so a case names only what differs from that.
TEST(StrokeBuilder, CapsJointsAndDotsCoverTheirBand) {
    struct Case {
        const char* name;
        std::initializer_list<SPOINT> path;
        int32_t width;
        uint16_t flags;
        uint16_t miterLimit;
        std::vector<Probe> probes;
        // The outline is made of loops (no joint, and square dots' missing horizontal sides, leave
        // it open on purpose).
        bool loops = true;
    };
    // How the probes at the corner (0, 0) tell the joints apart: the full miter tip is at (-20,
    // -20), so (-16, -16) is inside. A round joint reaches 20 units: (-13, -13) is 18.4 away and
    // inside, (-16, -16) is 22.6 away and outside. A bevel cuts along x + y = -20, which keeps
    // (-8, -8) and drops (-12, -12). For round caps, the half disc is only 13.2 high at x = -15,
    // so (-15, 15) is outside while a square cap covers it.
    const Case cases[] = {
        {"caps none end flush", kOpenLine, 40, lf::kCapsNone, 0,
         {{200, 15, true}, {200, -15, true}, {200, 25, false}, {-5, 0, false}, {405, 0, false}}},
        {"square caps reach half a width beyond both ends", kOpenLine, 40, lf::kCapsSquare, 0,
         {{-15, 0, true}, {-15, 15, true}, {-25, 0, false}, {415, -15, true}, {425, 0, false}}},
        {"round caps are half discs", kOpenLine, 40, 0, 0,
         {{-15, 0, true}, {-15, 15, false}, {415, 5, true}, {419, 0, true}, {410, 19, false}}},
        {"mixed caps: round start, square end", kOpenLine, 40, lf::kEndCapSquare, 0,
         {{-15, 0, true}, {-15, 15, false}, {415, 15, true}}},
        {"closed miter limit 3 has sharp corners", kClosedSquare, 40, lf::kJointMiter, kMiterLimit3,
         {{-16, -16, true}, {416, 416, true}, {200, 15, true}, {200, 200, false}, {200, 25, false}}},
        {"closed miter limit 1 is cut", kClosedSquare, 40, lf::kJointMiter, kMiterLimit1,
         {{-12, -12, true}, {-16, -16, false}, {200, 200, false}}},
        {"closed bevel cuts the corner along the offsets", kClosedSquare, 40, lf::kJointBevel, 0,
         {{-8, -8, true}, {-12, -12, false}, {200, -15, true}}},
        {"closed round joints", kClosedSquare, 40, lf::kJointRound, 0,
         {{-13, -13, true}, {-16, -16, false}, {200, 200, false}}},
        {"no joint leaves the corner open", kClosedSquare, 40, lf::kJointNone, 0, {{-10, -10, false}, {10, 10, true}}, false},
        {"never close: a closed path gets square caps", kClosedSquare, 40, lf::kNeverClose | lf::kCapsSquare, 0,
         {{-15, -15, true}, {200, 200, false}}},
        {"a round dot", kDot, 40, 0, 0, {{100, 85, true}, {119, 100, true}, {115, 115, false}, {81, 100, true}}},
        {"a square dot", kDot, 40, lf::kCapsSquare, 0, {{115, 115, true}, {85, 85, true}, {125, 100, false}}, false},
        {"a dot without caps is nothing", kDot, 40, lf::kCapsNone, 0, {{100, 100, false}}},
        {"width 2 is two shifted copies", kOpenLine, 2, 0, 0, {{200, 0, true}, {200, -1, true}, {200, 2, false}}},
        {"width 1 covers one row below the line", kOpenLine, 1, 0, 0, {{200, 0, true}, {200, -1, false}}},
        {"width 3 covers three rows", {{400, 0}, {0, 0}}, 3, 0, 0,
         {{200, 0, true}, {200, -2, true}, {200, -3, false}, {200, 1, false}}},
    };
    for (const Case& c : cases) {
        const OutlineRecorder outline = strokePolyline(c.path, c.width, c.flags, c.miterLimit);
        EXPECT_EQ(outline.isClosed(), c.loops) << c.name;
        for (const Probe& probe : c.probes) {
            // Points off a thin band's rows are probed at the pixel centre below them.
            const double y = c.width <= 3 ? probe.y + 0.5 : probe.y;
            // Any nonzero winding counts as inside, so the direction of the outline and
            // overlapping pieces do not matter. The middle of the closed square must give 0, which
            // also shows that the outer and inner sides cancel there.
            EXPECT_EQ(outline.windingAt(probe.x, y) != 0, probe.inside) << c.name << " at " << probe.x << "," << probe.y;
        }
    }
}

// The width is settled in beginStroke, so no curve and no endStroke are needed to read it. With
// hinting, 13 at factor 4 drops to 12, while 5 at factor 8 would drop to 0 and is raised to 8.
TEST(StrokeBuilder, StrokesAreAtLeastOneSampleWide) {
    struct Case {
        int32_t width, factor;
        uint16_t flags;
        int32_t expected;
    };
    const Case cases[] = {
        {0, 4, 0, 4},                   // a hairline is one device pixel of samples
        {0, 1, 0, 1},
        {5, 2, lf::kPixelHinting, 4},   // hinting drops the odd bit at factor 2
        {3, 2, lf::kPixelHinting, 2},
        {13, 4, lf::kPixelHinting, 12}, // and rounds down to the factor's multiples above
        {5, 8, lf::kPixelHinting, 8},   // unless that leaves nothing
        {13, 4, 0, 13},
    };
    for (const Case& c : cases) {
        OutlineRecorder recorder;
        StrokeBuilder builder(recorder, {.factor = c.factor}, c.flags, 0);
        builder.beginStroke(c.width);
        EXPECT_EQ(builder.width(), c.expected) << c.width << " at factor " << c.factor;
    }
}

// The band's edges are the centre plus and minus half the width. Left alone, width 4 around y = 5
// covers 3 to 7; moved to centre 6 it covers 4 to 8, both multiples of the factor 4. Width 8 gets
// there with centre 4 instead, covering 0 to 8.
TEST(StrokeBuilder, HintedAndAxisAlignedBandsLandOnTheSampleGrid) {
    // A horizontal line at y = 5 (device units); where its band's edges land.
    struct Case {
        const char* name;
        // Length matters only for the unhinted cases here: at factor 4 a line of 100 is moved and
        // one of 12 is not.
        int32_t factor, width, length;
        uint16_t flags;
        int32_t top, bottom;
    };
    const Case cases[] = {
        {"hinted, width/4 even: centre on the whole grid", 4, 8, 100, lf::kPixelHinting, 0, 8},
        {"hinted, width/4 odd: centre on the half grid", 4, 4, 100, lf::kPixelHinting, 4, 8},
        {"hinted at factor 2, width/2 odd: odd centre", 2, 6, 100, lf::kPixelHinting, 2, 8},
        {"hinted at factor 2, width/2 even: even centre", 2, 4, 100, lf::kPixelHinting, 4, 8},
        {"unhinted at factor 4, width 4: half grid", 4, 4, 100, 0, 4, 8},
        {"unhinted at factor 4, width 8: whole grid", 4, 8, 100, 0, 0, 8},
        {"unhinted at factor 4, other widths stay", 4, 6, 100, 0, 2, 8},
        {"unhinted at factor 4, a short line stays", 4, 4, 12, 0, 3, 7},
        {"unhinted at factor 2, width 4: whole grid", 2, 4, 100, 0, 4, 8},
        {"factor 1 never moves", 1, 8, 100, lf::kPixelHinting, 1, 9},
    };
    for (const Case& c : cases) {
        OutlineRecorder outline;
        StrokeBuilder builder(outline, {.factor = c.factor}, c.flags | lf::kCapsNone, 0);
        builder.beginStroke(c.width);
        builder.addCurve(curveFromLine({0, 5}, {c.length, 5}));
        builder.endStroke();
        const double x = c.length / 2.0;
        // Each edge is probed half a sample to either side, so a band that is off by a single
        // sample fails. For top = 4 the point at 4.5 must be covered and the one at 3.5 must not.
        EXPECT_NE(outline.windingAt(x, c.top + 0.5), 0) << c.name;
        EXPECT_EQ(outline.windingAt(x, c.top - 0.5), 0) << c.name;
        EXPECT_NE(outline.windingAt(x, c.bottom - 0.5), 0) << c.name;
        EXPECT_EQ(outline.windingAt(x, c.bottom + 0.5), 0) << c.name;
    }
}

TEST(StrokeBuilder, AHalfTurnWithARoundJointIsFourArcPiecesOnEachSide) {
    // Without caps, the joint at (400, 0) is the only place that can add curved edges, so counting
    // them counts the arc pieces.
    const OutlineRecorder outline = strokePolyline({{0, 0}, {400, 0}, {200, 0}}, 40, lf::kCapsNone);
    const auto curves = std::count_if(outline.edges.begin(), outline.edges.end(),
                                      [](const OutlineRecorder::Edge& e) { return e.curve.isLine == 0; });
    // Both sides turn through the same half circle; the sides themselves are lines.
    EXPECT_EQ(curves, 8);
    // The joint's half circle ends at x = 420, between the two probes.
    EXPECT_NE(outline.windingAt(415, 0), 0);
    EXPECT_EQ(outline.windingAt(425, 0), 0);
}

TEST(StrokeBuilder, ATurnOfADegreeOrLessIsAStraightConnection) {
    // From heading right to heading slightly down: about 0.6 degrees.
    const OutlineRecorder outline = strokePolyline({{0, 0}, {4000, 0}, {8000, 40}}, 400, lf::kCapsNone);
    // The joint style is round here, so a larger turn would have left curved edges.
    for (const auto& edge : outline.edges) EXPECT_EQ(edge.curve.isLine, 1);
    EXPECT_TRUE(outline.isClosed());
}

TEST(StrokeBuilder, CurvesAreOffsetAlongTheirNormals) {
    OutlineRecorder outline;
    StrokeBuilder builder(outline, {}, lf::kCapsNone, 0);
    builder.beginStroke(40);
    // The band at the apex runs from y = 180 to 220, and the probes lie 8 units to either side of
    // those two borders.
    builder.addCurve(makeCurve({0, 0}, {200, 400}, {400, 0}));
    builder.endStroke();
    EXPECT_TRUE(outline.isClosed());
    // The curve's apex is (200, 200).
    for (const Probe& probe : std::vector<Probe>{{200, 212, true}, {200, 188, true}, {200, 228, false}, {200, 172, false}}) {
        EXPECT_EQ(outline.windingAt(probe.x, probe.y) != 0, probe.inside) << probe.x << "," << probe.y;
    }
}

TEST(StrokeBuilder, CaptureKeepsCentreLinesWithTheStrokeStyle) {
    OutlineRecorder outline;
    StrokeBuilder builder(outline, {.factor = 4, .capture = true}, lf::kJointMiter, kMiterLimit3);
    // A made-up address that is only compared. It points at no object, so nothing on the capture
    // path may read through it.
    auto* fill = reinterpret_cast<RColor*>(0x1000);
    builder.setFill(fill);
    builder.beginStroke(60);
    const QuadCurve curve = makeCurve({0, 0}, {10, 50}, {90, 0});
    builder.addCurve(curve);
    builder.endStroke();
    // One edge in all: capture adds no sides, caps or joints, and the joint style and factor leave
    // the curve and the width of 60 as they were given. The check must stop the test, because
    // edges[0] is read next.
    ASSERT_EQ(outline.edges.size(), 1u);
    EXPECT_EQ(outline.edges[0].curve, curve);
    EXPECT_EQ(outline.edges[0].style.fill0, fill);
    EXPECT_EQ(outline.edges[0].style.mode, kStrokeEdgeMode);
    EXPECT_EQ(outline.edges[0].style.lineWidth, 60);
}

TEST(StrokeBuilder, ExtremeCoordinatesStayBounded) {
    // The distance from -big to big is nearly twice INT32_MAX, so differences between these points
    // do not fit in 32 bits.
    const int32_t big = INT32_MAX - 5;
    // The braced list needs one element type throughout, hence the uint16_t around some of the
    // flags.
    for (uint16_t flags : {uint16_t{0}, uint16_t{lf::kJointMiter}, lf::kCapsSquare, uint16_t{lf::kPixelHinting}}) {
        const OutlineRecorder outline =
            strokePolyline({{-big, -big}, {big, big}, {big, -big}, {-big, -big}}, 5100, flags, 65535, 16);
        // A loose ceiling that catches runaway splitting. It says nothing about where the edges
        // lie.
        EXPECT_LT(outline.edges.size(), 1000u);
    }
}

}  // namespace
}  // namespace lumio
