/*
 * Pins coverage rasterising, LCD filtering and padding, monochrome packing, curve flattening and
 * path recording to fixed expected values. The coverage tests pass polygons in pixels, y down,
 * through rasterizeWith(), which runs the required order: beginRaster, segments, endRaster, bounds
 * and size, then renderCoverage. rasterize() does so with a fresh rasteriser, while the large-box
 * test keeps one across two outlines to see what the first leaves behind. Errors arrive through
 * the status variable whose address was given at construction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/scaler/CoverageRasterizer.h"
#include "text/fonts/scaler/CurveFlattening.h"
#include "text/fonts/scaler/PathRecorder.h"

namespace lumio::fonts {
namespace {

// Pixels to 16.16, cut off toward zero: 0.3 x 65536 = 19660.8 gives 19660. Multiples of 1/64
// convert exactly.
constexpr int32_t fixed(double v) { return static_cast<int32_t>(v * 65536.0); }

// Corner points in pixels. The last point need not repeat the first, but at least one point is
// required because points[0] becomes the Move.
struct Polygon {
    std::vector<std::pair<double, double>> points;
};

// Rasterises the contours (each a polygon) as one outline with a rasteriser that may have drawn others.
std::vector<uint8_t> rasterizeWith(CoverageRasterizer& rasterizer, const std::vector<Polygon>& contours,
                                   PixelBounds& bounds) {
    rasterizer.beginRaster();
    for (const Polygon& polygon : contours) {
        PathSegment segment;
        segment.kind = SegmentKind::Move;
        segment.x1 = fixed(polygon.points[0].first), segment.y1 = fixed(polygon.points[0].second);
        rasterizer.move(segment);
        for (size_t i = 1; i < polygon.points.size(); ++i) {
            segment.kind = SegmentKind::Line;
            segment.x1 = fixed(polygon.points[i].first), segment.y1 = fixed(polygon.points[i].second);
            rasterizer.line(segment);
        }
    }
    rasterizer.endRaster();
    bounds = rasterizer.pixelBounds();
    // The buffer is sized from rasterSize() once the outline is complete, with at least one byte
    // so that data() points at storage even for an empty outline.
    std::vector<uint8_t> pixels(std::max<uint32_t>(rasterizer.rasterSize(), 1));
    CoverageBitmap bitmap{pixels.data(), static_cast<uint32_t>(pixels.size()), 0, 0, 0};
    rasterizer.renderCoverage(bitmap);
    return pixels;
}

std::vector<uint8_t> rasterize(const Polygon& polygon, PixelBounds& bounds, FontStatus& status) {
    testing::TestAllocator allocator;
    CoverageRasterizer rasterizer(allocator, &status);
    return rasterizeWith(rasterizer, {polygon}, bounds);
}

// Exact pixel areas; the expected bytes of the sloped quadrilateral come from clipping it against
// each pixel (area x 255, rounded).
TEST(CoverageRasterizer, PixelsReceiveTheExactCoveredArea) {
    struct Case {
        const char* label;
        Polygon polygon;
        PixelBounds bounds;
        std::vector<uint8_t> expected;
    };
    // The quadrilateral's first pixel is covered from x = 0.3 to 1, where the upper edge drops
    // from 0.2 to 0.375, 0.2875 on average. Its area is 0.7 x 0.7125 = 0.49875, and times 255 that
    // is 127. In the overlapping case the winding reaches 2 on the left pixel, which still has to
    // read 255.
    const Case cases[] = {
        {"one pixel square", {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}, {1, 1, 2, 2}, {255}},
        {"half a pixel", {{{0, 0}, {0.5, 0}, {0.5, 1}, {0, 1}}}, {0, 0, 1, 1}, {128}},
        {"clockwise square counts the same", {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, {0, 0, 1, 1}, {255}},
        {"sloped quadrilateral",
         {{{0.3, 0.2}, {2.7, 0.8}, {2.7, 2.9}, {0.3, 2.3}}},
         {0, 0, 3, 3},
         {127, 128, 51, 179, 255, 179, 69, 153, 145}},
        {"overlapping contours wind to full coverage",
         {{{0, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}},
         {0, 0, 2, 1},
         {255, 255}},
    };
    for (const Case& c : cases) {
        FontStatus status = 0;
        PixelBounds bounds;
        const std::vector<uint8_t> pixels = rasterize(c.polygon, bounds, status);
        ASSERT_EQ(status, 0) << c.label;
        EXPECT_EQ(bounds.left, c.bounds.left) << c.label;
        EXPECT_EQ(bounds.top, c.bounds.top) << c.label;
        EXPECT_EQ(bounds.right, c.bounds.right) << c.label;
        EXPECT_EQ(bounds.bottom, c.bounds.bottom) << c.label;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            // One level of slack, as the expected bytes are round(255 x area) while the rasteriser
            // uses another byte formula and gets truncated coordinates.
            EXPECT_NEAR(pixels[i], c.expected[i], 1) << c.label << " pixel " << i;
        }
    }
}

// A large box that the outline leaves mostly empty (two squares in opposite corners, and a sloped
// sliver along one row): each row is summed only where its edges wrote, the rest filled, and the
// cells are left clean for the next glyph, which the same rasteriser draws exactly over the same box.
TEST(CoverageRasterizer, EmptyPartsOfALargeBoxStayEmptyAndLeaveNothingBehind) {
    testing::TestAllocator allocator;
    FontStatus status = 0;
    CoverageRasterizer rasterizer(allocator, &status);
    const Polygon topLeft{{{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    const Polygon bottomRight{{{297, 197}, {299, 197}, {299, 199}, {297, 199}}};
    const Polygon sliver{{{100, 100}, {200, 100}, {200, 100.5}}};
    PixelBounds bounds;
    const std::vector<uint8_t> sparse = rasterizeWith(rasterizer, {topLeft, bottomRight, sliver}, bounds);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(bounds.left, 1);
    ASSERT_EQ(bounds.top, 1);
    ASSERT_EQ(bounds.right, 299);
    ASSERT_EQ(bounds.bottom, 199);
    // Rows are packed at the width of the box, 298 here, with no padding, so indices are relative
    // to its top left corner.
    const int32_t width = bounds.right - bounds.left;
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (int32_t x = bounds.left; x < bounds.right; ++x) {
            const uint8_t got = sparse[static_cast<size_t>((y - bounds.top) * width + (x - bounds.left))];
            const bool square = (x < 3 && y < 3) || (x >= 297 && y >= 197);
            if (square) {
                ASSERT_EQ(got, 255) << x << ", " << y;
            } else if (y == 100 && x >= 100 && x < 200) {
                // The sliver rises 1/200 of a pixel a column: pixel x holds (x - 100 + 0.5) / 200 of it.
                const double area = ((x - 100) + 0.5) / 200.0;
                // For x = 150 the area is 50.5 / 200 = 0.2525, about 64 levels.
                ASSERT_NEAR(got, area * 255.0, 1.0) << x;
            } else {
                ASSERT_EQ(got, 0) << x << ", " << y;
            }
        }
    }
    // Same box as before, but row 100 is now empty, so anything the sliver left there would show.
    // The band ends at 298.5, which half covers column 298 and gives 128.
    const Polygon band{{{1, 150}, {298.5, 150}, {298.5, 151}, {1, 151}}};
    const std::vector<uint8_t> next = rasterizeWith(rasterizer, {band, topLeft, bottomRight}, bounds);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(bounds.right, 299);
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        for (int32_t x = bounds.left; x < bounds.right; ++x) {
            const uint8_t got = next[static_cast<size_t>((y - bounds.top) * width + (x - bounds.left))];
            const bool square = (x < 3 && y < 3) || (x >= 297 && y >= 197);
            const uint8_t expected = square ? 255 : y != 150 ? 0 : x == 298 ? 128 : 255;
            ASSERT_EQ(got, expected) << x << ", " << y;
        }
    }
}

// The area a (16.16) of a pixel becomes (a - (a >> 8) + 128) >> 8 exactly: rectangles of w x h
// sixty-fourths of a pixel whose areas round otherwise under round(255 a) or a >> 8.
TEST(CoverageRasterizer, CoverageBytesFollowTheByteFormula) {
    struct Case {
        int w, h;  // 1/64 pixel
        uint8_t expected;
    };
    // 5 x 53 is 265/4096 of a pixel, a = 4240: (4240 - 16 + 128) >> 8 = 17, where both a >> 8 and
    // round(255 a) give 16. A full pixel, a = 65536, gives (65536 - 256 + 128) >> 8 = 255, so the
    // byte cannot wrap to 0.
    const Case cases[] = {{1, 8, 1}, {5, 53, 17}, {42, 61, 160}, {32, 64, 128}, {64, 64, 255}};
    for (const Case& c : cases) {
        const double w = c.w / 64.0, h = c.h / 64.0;
        FontStatus status = 0;
        PixelBounds bounds;
        const std::vector<uint8_t> pixels = rasterize({{{0, 0}, {w, 0}, {w, h}, {0, h}}}, bounds, status);
        ASSERT_EQ(status, 0);
        EXPECT_EQ(pixels[0], c.expected) << c.w << " x " << c.h;
    }
}

TEST(CoverageRasterizer, FailuresCarryTheirCodes) {
    FontStatus status = 0;
    PixelBounds bounds;
    // The first coordinate past the range that still fits the 16.16 words.
    (void)rasterize({{{0, 0}, {32767, 0}, {32767, 1}}}, bounds, status);
    EXPECT_EQ(status, kRasterCoordinateRange);

    testing::TestAllocator allocator;
    status = 0;
    CoverageRasterizer rasterizer(allocator, &status);
    rasterizer.beginRaster();
    PathSegment segment;
    segment.kind = SegmentKind::Move;
    rasterizer.move(segment);
    segment.kind = SegmentKind::Line;
    segment.x1 = fixed(4), segment.y1 = fixed(4);
    rasterizer.line(segment);
    // y1 stays at 4, so the corners are (0, 0), (4, 4) and (0, 4). That box is 4 x 4 pixels and
    // needs 16 bytes, against the 4 offered below.
    segment.x1 = 0;
    rasterizer.line(segment);
    rasterizer.endRaster();
    uint8_t small[4];
    CoverageBitmap bitmap{small, sizeof(small), 0, 0, 0};
    rasterizer.renderCoverage(bitmap);
    EXPECT_EQ(status, kRasterBitmapTooSmall);
    // After the refused render the size reads 0, so a caller has to take the size before
    // rendering.
    EXPECT_EQ(rasterizer.rasterSize(), 0u);
}

TEST(CoverageRasterizer, LcdFiltersSpreadASingleSample) {
    std::vector<uint8_t> row(9, 0);
    // 216 divides evenly by the filter weights. The wide filter yields 6, 66, 72, 66, 6, that is
    // 1/36, 11/36, 12/36, 11/36, 1/36; the narrow one yields three thirds. Both sum to 216, so no
    // coverage is lost.
    row[4] = 216;
    CoverageBitmap bitmap{row.data(), 9, 9, 1, 9};
    lcdFilterWide(bitmap);
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 6, 66, 72, 66, 6, 0, 0}));
    // The filters work in place, so the row is reset first. Assigning the same length keeps the
    // storage, and bitmap's pointer stays valid.
    row.assign(9, 0);
    row[4] = 216;
    lcdFilterNarrow(bitmap);
    EXPECT_EQ(row, (std::vector<uint8_t>{0, 0, 0, 72, 72, 72, 0, 0, 0}));
}

TEST(CoverageRasterizer, LcdPaddingAndMonochromePacking) {
    struct PadCase {
        PixelBounds in;
        bool narrow;
        int32_t left, right;
    };
    // Columns here are subpixels, three to a pixel. Non-empty boxes grow to multiples of three
    // with room for the filter's reach, two samples for wide and one for narrow: 30 becomes 33
    // and, when narrow, 1 becomes 0. An empty box stays as it is, even at 4.
    const PadCase pads[] = {{{0, 0, 30, 5}, false, -3, 33}, {{1, 0, 30, 5}, true, 0, 33}, {{4, 0, 4, 5}, false, 4, 4}};
    for (const PadCase& p : pads) {
        PixelBounds bounds = p.in;
        padForLcd(bounds, p.narrow);
        EXPECT_EQ(bounds.left, p.left);
        EXPECT_EQ(bounds.right, p.right);
    }
    std::vector<uint8_t> pixels = {200, 10, 128, 127, 0, 0, 0, 0, 255,  //
                                   0,   0,  0,   0,   0, 0, 0, 0, 128};
    CoverageBitmap bitmap{pixels.data(), 18, 9, 2, 9};
    // Samples at or above the threshold set a bit, highest bit first: 200, 10, 128, 127 gives
    // 1010, so 0xA0. The ninth sample opens a second byte, 0x80. Packing is done in place, and the
    // second row moves from byte 9 to byte 2.
    packMonochrome(128, bitmap);
    EXPECT_EQ(bitmap.rowBytes, 2);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{0xA0, 0x80, 0x00, 0x80}));
}

// Counts what the recorder was given, to check curve conversions.
class CountingSink final : public PathSink {
public:
    // lastX and lastY hold the end point of the latest line or quadratic; moves and cubics are
    // ignored.
    int lines = 0, quadratics = 0;
    int32_t lastX = 0, lastY = 0;
    void move(const PathSegment&) override {}
    void line(const PathSegment& s) override {
        ++lines;
        lastX = s.x1, lastY = s.y1;
    }
    void quadratic(const PathSegment& s) override {
        ++quadratics;
        lastX = s.x2, lastY = s.y2;
    }
    void cubic(const PathSegment&) override {}
};

TEST(CurveFlattening, PieceCountsAndExactEnds) {
    struct Case {
        const char* label;
        double y1, y2;  // a cubic from (0, 0) to (30, 0) with these control heights
        int pieces;
    };
    const Case cases[] = {{"third difference below a pixel", 0.2, 0.2, 1}, {"80 pixels", 40, -40 / 3.0 + 40, 2}};
    for (const Case& c : cases) {
        PathSegment cubic;
        cubic.kind = SegmentKind::Cubic;
        // Control points at x = 10, 20 and 30 are evenly spaced, so x adds nothing to the third
        // difference and only the heights matter.
        cubic.x1 = fixed(10), cubic.y1 = fixed(c.y1);
        cubic.x2 = fixed(20), cubic.y2 = fixed(c.y2);
        cubic.x3 = fixed(30);
        EXPECT_EQ(quadraticPieceCount(cubic), c.pieces) << c.label;
        CountingSink sink;
        cubicToQuadratics(sink, cubic);
        EXPECT_EQ(sink.quadratics, c.pieces) << c.label;
        // The end must match to the last bit, or consecutive curves would no longer join.
        EXPECT_EQ(sink.lastX, cubic.x3) << c.label;
        CountingSink lines;
        ASSERT_TRUE(flattenCubic(lines, cubic)) << c.label;
        EXPECT_EQ(lines.lastX, cubic.x3) << c.label;
        EXPECT_GE(lines.lines, 1) << c.label;
    }
    // A straight cubic is one line; one that spans more than 127 pixels is halved first.
    PathSegment straight;
    straight.x1 = fixed(1), straight.x2 = fixed(2), straight.x3 = fixed(3);
    CountingSink one;
    ASSERT_TRUE(flattenCubic(one, straight));
    EXPECT_EQ(one.lines, 1);
    PathSegment wide = straight;
    wide.x1 = fixed(100), wide.x2 = fixed(200), wide.x3 = fixed(300);
    CountingSink halves;
    ASSERT_TRUE(flattenCubic(halves, wide));
    EXPECT_GE(halves.lines, 2);
    // With 11 as the third argument the same cubic is refused, although the default value lets it
    // be split.
    EXPECT_FALSE(flattenCubic(halves, wide, 11));
}

TEST(PathRecorder, OverflowContinuesAndEndPathAppendsOnce) {
    testing::TestAllocator allocator;
    FontStatus status = 0;
    PathRecorder recorder(allocator, &status);
    GlyphPath path;
    // Room for exactly two line records (3 values each) before the 7-value reserve.
    path.capacity = 4 * 13;
    path.data = static_cast<int32_t*>(allocator.allocate(path.capacity));
    recorder.beginPath(path, OutlineMode::Native);
    PathSegment segment;
    segment.kind = SegmentKind::Move;
    // Placed far outside the lines so that the bounds would reveal it if moves were counted.
    segment.x1 = fixed(-50), segment.y1 = fixed(-50);
    recorder.move(segment);
    for (int i = 1; i <= 5; ++i) {
        segment.kind = SegmentKind::Line;
        segment.x1 = fixed(i), segment.y1 = fixed(2 * i);
        recorder.line(segment);
    }
    recorder.endPath();
    ASSERT_EQ(status, 0);
    EXPECT_EQ(path.moveCount, 1u);
    EXPECT_EQ(path.lineCount, 5u);
    EXPECT_EQ(path.intCount, 18u);
    // The move is not part of the bounds.
    EXPECT_EQ(path.bounds.xMin, fixed(1));
    EXPECT_EQ(path.bounds.yMax, fixed(10));
    // Five records of three values come first, so the last line starts at index 15, followed by
    // its x.
    EXPECT_EQ(path.data[15], 2);
    EXPECT_EQ(path.data[16], fixed(5));
    allocator.release(path.data);

    GlyphPath failing;
    recorder.beginPath(failing, OutlineMode::Native);
    recorder.line(segment);
    // This path starts without a buffer. Failures are switched on after the line is recorded, so
    // the error comes from endPath(), which needs memory to store the path.
    allocator.failFrom(0);
    recorder.endPath();
    EXPECT_EQ(status, kPathGrowthFailed);
}

}  // namespace
}  // namespace lumio::fonts
