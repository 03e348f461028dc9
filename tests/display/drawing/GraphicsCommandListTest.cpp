/*
 * Drives GraphicsCommandList through the free graphics* functions, which check and convert their
 * arguments before anything is recorded. Results are read back in two ways: as records, whose
 * fields are fetched by the offsets in graphics_field, and as state the list keeps while
 * recording, such as bounds, pen, capacity and GPU caches. Gradients, bitmaps and path ranges are
 * looked up in the list through their record. A list may have an owner, which supplies the content
 * version and is told of changes, or none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "display/drawing/GraphicsCalls.h"
#include "display/drawing/GraphicsCommandList.h"
#include "render/software/BitmapStore.h"

namespace lumio {
namespace {

namespace f = graphics_field;
using Kind = GraphicsRecordKind;

// Owner that counts its notifications. The content version is fixed at construction and selects
// the rules by which the list computes its bounds.
class CommandListOwner final : public GraphicsOwner {
public:
    explicit CommandListOwner(int32_t version) : version_(version) {}
    [[nodiscard]] int32_t contentVersion() const override { return version_; }
    void drawingChanged() override { ++changes; }
    void gpuCachesReleasing() override { ++gpuReleases; }
    int32_t changes = 0;
    int32_t gpuReleases = 0;

private:
    int32_t version_;
};

// Gives the sequence of record kinds, enough to check how a shape was broken up without looking at
// coordinates.
std::vector<Kind> kindsOf(const GraphicsCommandList& list) {
    std::vector<Kind> kinds;
    list.forEachRecord([&](const GraphicsRecord& r) { kinds.push_back(r.kind); });
    return kinds;
}

// Copies the records in drawing order. A copied record only refers to its gradient, bitmap or
// path, so it must be used with the list it came from.
std::vector<GraphicsRecord> recordsOf(const GraphicsCommandList& list) {
    std::vector<GraphicsRecord> out;
    list.forEachRecord([&](const GraphicsRecord& r) { out.push_back(r); });
    return out;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(GraphicsCommandListTest, LineStyleWidthsAlphasAndFlags) {
    struct Case {
        double thickness;
        double alpha;
        const char* scaleMode;
        const char* caps;
        const char* joints;
        uint16_t width, storedAlpha, flags, miter;
        uint8_t noLine;
    };
    // Widths are rounded to whole pixels before they become twips: 0.5 goes to 0, 1.5 to 2 pixels
    // and so to 40, and 300 is cut to 255, or 5100. A negative width is 0. Full alpha is stored as
    // 25500, so 0.5 is 12750, 2 is held at full and NaN becomes 0. NaN as the thickness is the one
    // case that sets noLine; a width of 0 is still a line.
    const Case cases[] = {
        {kNaN, 1, "normal", nullptr, nullptr, 0, 25500, 0, 0, 1},
        {0.5, 1, "normal", nullptr, nullptr, 0, 25500, 0, 0, 0},     // ties to even
        {1.5, 0.5, "none", "none", nullptr, 40, 12750, 0x146, 0, 0},
        {300, 2, "vertical", "square", "miter", 5100, 25500, 0x2A2, 768, 0},  // 255 px at most
        {-4, kNaN, "horizontal", "round", "bevel", 0, 0, 0x14, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.thickness);
        CommandListOwner owner(44);
        GraphicsCommandList list(&owner);
        LineStyleCallArgs args;
        args.thickness = c.thickness;
        args.alpha = c.alpha;
        args.scaleMode = c.scaleMode;
        // A null in the table leaves the argument as LineStyleCallArgs sets it, which is the call
        // made without it.
        if (c.caps) args.caps = c.caps;
        if (c.joints) args.joints = c.joints;
        // A GraphicsFault converts to true when the call failed, so ASSERT_FALSE means that no
        // error was raised. That alone does not prove a record was written, hence the count that
        // follows.
        ASSERT_FALSE(graphicsLineStyle(list, args));
        const auto records = recordsOf(list);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].u16(f::kLineWidth), c.width);
        EXPECT_EQ(records[0].u16(f::kLineAlpha), c.storedAlpha);
        EXPECT_EQ(records[0].u16(f::kLineFlags), c.flags);
        EXPECT_EQ(records[0].u16(f::kMiter), c.miter);
        EXPECT_EQ(records[0].u8(f::kNoLine), c.noLine);
        // Only the miter joint asks for exact bounds.
        EXPECT_EQ(list.exactBoundsNeeded(), c.miter > 0);
    }
}

TEST(GraphicsCommandListTest, SolidFillsRecordColourAlphaAndNoFill) {
    struct Case {
        uint32_t color;
        double alpha;
        uint32_t storedColor;
        uint16_t storedAlpha;
        uint8_t noFill;
    };
    // The colour keeps its low 24 bits, so 0x12345678 is stored as 0x345678. The all-ones value is
    // special: it sets noFill, although its colour and alpha are stored as usual. Alpha is held to
    // the range 0 to 1 and then scaled by 25500.
    const Case cases[] = {
        {0xFFFFFFFF, 1, 0xFFFFFF, 25500, 1},
        {0x12345678, kNaN, 0x345678, 0, 0},
        {0xFF0000, 0.5, 0xFF0000, 12750, 0},
        {0xFF0000, 7, 0xFF0000, 25500, 0},
    };
    for (const Case& c : cases) {
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsBeginFill(list, c.color, c.alpha));
        // Using at(0) makes a missing record fail with an exception rather than read past the end.
        const GraphicsRecord r = recordsOf(list).at(0);
        EXPECT_EQ(static_cast<uint32_t>(r.i32(f::kFillColor)), c.storedColor);
        EXPECT_EQ(r.u16(f::kFillAlpha), c.storedAlpha);
        EXPECT_EQ(r.u8(f::kNoFill), c.noFill);
    }
}

TEST(GraphicsCommandListTest, GradientArgumentsAndRamps) {
    // Twenty colours are more than a gradient can hold. The first 16 are kept and the rest
    // dropped, not merged.
    std::vector<uint32_t> twenty(20);
    for (uint32_t i = 0; i < 20; ++i) twenty[i] = 0x010101 * i;
    {
        GraphicsCommandList list(nullptr);
        GradientCallArgs args;
        args.type = "linear";
        args.colors = twenty;
        ASSERT_FALSE(graphicsGradientFill(list, args, false));
        const GraphicsRecord r = recordsOf(list).at(0);
        const GraphicsGradient& g = list.gradient(r);
        ASSERT_EQ(g.stops.count, 16);
        // With no ratios given they are spread evenly over the stops that were kept: 15 steps of
        // 17 reach exactly 255. With no alphas given every stop is opaque, hence the 0xFF on top.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(g.stops.ratios[i], i * 17);
            EXPECT_EQ(g.stops.colors[i], 0xFF000000u | (0x010101u * i));
        }
        EXPECT_FLOAT_EQ(static_cast<float>(g.matrix.getA()), 0.1220703125f);
        EXPECT_EQ(r.u16(f::kLinear), 1);
    }
    struct Case {
        const char* name;
        std::optional<std::string_view> type;
        bool colors;
        std::vector<double> alphas;
        std::vector<double> ratios;
        double focal;
        int32_t error;
        const char* parameter;
        size_t records;
        uint32_t flags;
    };
    // Three outcomes are told apart: an error naming the parameter, a call dropped silently (error
    // 0 and no record), and a recorded gradient. The focal ratio is scaled by 255 and stored as a
    // signed 9-bit value: 0.5 gives 127.5, rounded to 128, and -2 is held at -1, giving -255,
    // which is 512 - 255 = 257 or 0x101.
    const Case cases[] = {
        {"null type", std::nullopt, true, {}, {}, 0, 2007, "type", 0, 0},
        {"null colors", "linear", false, {}, {}, 0, 2007, "colors", 0, 0},
        {"unknown type", "conic", true, {}, {}, 0, 2008, "type", 0, 0},
        {"alphas of another length", "linear", true, {1}, {}, 0, 0, nullptr, 0, 0},
        {"ratio above 255", "linear", true, {1, 1}, {0, 256}, 0, 0, nullptr, 0, 0},
        {"focal clamped to -255", "radial", true, {1, 1}, {0, 255}, -2, 0, nullptr, 1, 0x101},
        {"focal 0.5", "radial", true, {1, 1}, {0, 255}, 0.5, 0, nullptr, 1, 128},
    };
    const std::vector<uint32_t> two = {0xFF0000, 0x0000FF};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphicsCommandList list(nullptr);
        GradientCallArgs args;
        args.type = c.type;
        if (c.colors) args.colors = two;
        // An empty vector in the table stands for an argument not given, which is different from
        // passing an empty array.
        if (!c.alphas.empty()) args.alphas = c.alphas;
        if (!c.ratios.empty()) args.ratios = c.ratios;
        args.focalPointRatio = c.focal;
        const GraphicsFault fault = graphicsGradientFill(list, args, false);
        EXPECT_EQ(fault.errorId, c.error);
        // The parameter name may be null, and a std::string must not be built from null, so both
        // sides use an empty string for it.
        EXPECT_EQ(std::string(fault.parameter ? fault.parameter : ""), std::string(c.parameter ? c.parameter : ""));
        EXPECT_EQ(list.commandCount(), c.records);
        // The flags can be read only where a record was made.
        if (c.records == 1) {
            EXPECT_EQ(static_cast<uint32_t>(recordsOf(list)[0].i32(f::kGradientFlags)), c.flags);
        }
    }
}

TEST(GraphicsCommandListTest, BitmapFillChecksItsBitmap) {
    GraphicsCommandList list(nullptr);
    // An absent argument and a bitmap argument without pixels behind it are different errors: 2007
    // for the first, 2015 for the second.
    EXPECT_EQ(graphicsBitmapFill(list, {}, std::nullopt, true, false, false).errorId, 2007);
    EXPECT_EQ(graphicsBitmapFill(list, BitmapCallArg{false, nullptr}, std::nullopt, true, false, false).errorId, 2015);
    const uint32_t pixel = 0xFF00FF00;
    BitmapCallArg bitmap{false, BitmapStore::fromArgb(1, 1, &pixel, false)};
    ASSERT_FALSE(graphicsBitmapFill(list, bitmap, std::nullopt, false, true, false));
    // Index 0 is the accepted fill, so neither refused call left a record behind.
    const GraphicsRecord r = recordsOf(list).at(0);
    EXPECT_EQ(r.u8(f::kClipped), 1);
    EXPECT_EQ(r.u8(f::kSmooth), 1);
    // With no matrix given, one bitmap pixel covers one drawing pixel, which is 20 twips.
    EXPECT_FLOAT_EQ(static_cast<float>(list.bitmap(r).matrix.getA()), 20.0f);
}

TEST(GraphicsCommandListTest, ShapeArgumentErrors) {
    struct Case {
        const char* name;
        // std::function lets lambdas with and without captures share one column. Those that
        // capture refer to the vectors below, which have to outlive the loop.
        std::function<GraphicsFault(GraphicsCommandList&)> call;
        int32_t error;
        const char* parameter;
    };
    const std::vector<int32_t> commands = {1, 2};
    const std::vector<double> odd = {1, 2, 3};
    // Twelve coordinates are six points. Texture values must come two or three to a point, so 12
    // and 18 are accepted and 9 is refused.
    const std::vector<double> twelve(12, 1.0), nine(9, 1.0), eighteen(18, 1.0);
    const std::vector<int32_t> fourIndices = {0, 1, 2, 3};
    // NaN as a position counts as 0, while NaN as a size or radius is an error. Null path data
    // ends the call before the winding is looked at, so the bad word "wrong" raises nothing there.
    const Case cases[] = {
        {"drawRect NaN width", [](auto& l) { return graphicsDrawRect(l, 0, 0, kNaN, 1); }, 2004, nullptr},
        {"drawRect NaN x is 0", [](auto& l) { return graphicsDrawRect(l, kNaN, 0, 1, 1); }, 0, nullptr},
        {"drawRoundRect NaN ellipse", [](auto& l) { return graphicsDrawRoundRect(l, 0, 0, 1, 1, kNaN, kNaN); }, 2004, nullptr},
        {"drawRoundRectComplex NaN radius",
         [](auto& l) { return graphicsDrawRoundRectComplex(l, 0, 0, 1, 1, 0, kNaN, 0, 0); }, 2004, nullptr},
        {"drawPath odd data", [&](auto& l) { return graphicsDrawPath(l, commands, odd, std::nullopt); }, 2004, nullptr},
        {"drawPath bad winding", [&](auto& l) { return graphicsDrawPath(l, commands, twelve, "clockwise"); }, 2008, "winding"},
        {"drawPath null data", [&](auto& l) { return graphicsDrawPath(l, commands, std::nullopt, "wrong"); }, 0, nullptr},
        {"drawTriangles odd vertices", [&](auto& l) { return graphicsDrawTriangles(l, odd, std::nullopt, std::nullopt, std::nullopt); }, 2004, nullptr},
        {"drawTriangles 4 indices", [&](auto& l) { return graphicsDrawTriangles(l, twelve, fourIndices, std::nullopt, std::nullopt); }, 2004, nullptr},
        {"drawTriangles 12 uvt", [&](auto& l) { return graphicsDrawTriangles(l, twelve, std::nullopt, twelve, std::nullopt); }, 0, nullptr},
        {"drawTriangles 18 uvt", [&](auto& l) { return graphicsDrawTriangles(l, twelve, std::nullopt, eighteen, std::nullopt); }, 0, nullptr},
        {"drawTriangles 9 uvt", [&](auto& l) { return graphicsDrawTriangles(l, twelve, std::nullopt, nine, std::nullopt); }, 2004, nullptr},
        {"drawTriangles bad culling", [&](auto& l) { return graphicsDrawTriangles(l, twelve, std::nullopt, std::nullopt, "both"); }, 2008, "culling"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own list, so no earlier call can affect the outcome.
        GraphicsCommandList list(nullptr);
        const GraphicsFault fault = c.call(list);
        EXPECT_EQ(fault.errorId, c.error);
        EXPECT_EQ(std::string(fault.parameter ? fault.parameter : ""), std::string(c.parameter ? c.parameter : ""));
    }
}

TEST(GraphicsCommandListTest, RoundRectangles) {
    {
        // An ellipse: the radii are cut to 50 by 25 pixels; the straight sides are recorded with
        // zero length.
        GraphicsCommandList list(nullptr);
        // A NaN ellipse height takes the value of the width, so both diameters are 200 here.
        ASSERT_FALSE(graphicsDrawRoundRect(list, 0, 0, 100, 50, 200, kNaN));
        const std::vector<Kind> expected = {Kind::Move, Kind::Curve, Kind::Curve, Kind::Line, Kind::Curve, Kind::Curve,
                                            Kind::Line, Kind::Curve, Kind::Curve, Kind::Line, Kind::Curve, Kind::Curve,
                                            Kind::Line};
        EXPECT_EQ(kindsOf(list), expected);
        const auto r = recordsOf(list);
        // The outline starts on the right side, at the top of the lower right corner's arc. The
        // offset is in bytes: a move has its point at 4, and a curve has its control at 4 and its
        // anchor at 12.
        EXPECT_EQ(r[0].point(4), (SPOINT{2000, 500}));
        EXPECT_EQ(r[2].point(12), (SPOINT{1000, 1000}));  // bottom of the ellipse
        EXPECT_EQ(r[3].point(4), (SPOINT{1000, 1000}));   // zero-length side
        EXPECT_EQ(list.edgeBounds(), (SRECT{0, 2000, 0, 1000}));
    }
    {
        GraphicsCommandList list(nullptr);
        // With a radius of 0 there are no arcs at all, just a move and four lines, unlike the
        // ellipse above, which keeps its zero-length sides.
        ASSERT_FALSE(graphicsDrawRoundRect(list, 1, 2, 10, 10, 0, kNaN));
        const std::vector<Kind> expected = {Kind::Move, Kind::Line, Kind::Line, Kind::Line, Kind::Line};
        EXPECT_EQ(kindsOf(list), expected);
    }
    {
        // Top radii of 80 on a 100-pixel square become 50 each: the top is one arc.
        GraphicsCommandList list(nullptr);
        ASSERT_FALSE(graphicsDrawRoundRectComplex(list, 0, 0, 100, 100, 80, 80, 0, 0));
        const std::vector<Kind> expected = {Kind::Move,  Kind::Line,  Kind::Line,  Kind::Curve,
                                            Kind::Curve, Kind::Curve, Kind::Curve, Kind::Line};
        EXPECT_EQ(kindsOf(list), expected);
        const auto r = recordsOf(list);
        // Each quarter arc is two curves that meet at 45 degrees. For a radius of 1000 twips that
        // point lies 1000 - 707.1 = 292.9 from either side, rounded to 293.
        EXPECT_EQ(r[3].point(12), (SPOINT{293, 293}));
        // The left arc ends where the right one begins, at the middle of the top, so no line is
        // recorded between them.
        EXPECT_EQ(r[4].point(12), (SPOINT{1000, 0}));
        EXPECT_EQ(r[6].point(12), (SPOINT{2000, 1000}));
        EXPECT_EQ(list.edgeBounds(), (SRECT{0, 2000, 0, 2000}));
    }
}

TEST(GraphicsCommandListTest, BoundsByContentVersion) {
    struct Case {
        int32_t version;
        SRECT edge, stroke;
    };
    // A 10-pixel line style, then a line from (0,0) to (100,0) and a curve up to (100,-100).
    const Case cases[] = {
        {7, {-200, 3200, -2200, 200}, {-200, 3200, -2200, 200}},
        {8, {0, 2500, -2000, 0}, {-100, 2600, -2100, 100}},
        {44, {0, 2500, -2000, 0}, {-100, 2600, -2100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CommandListOwner owner(c.version);
        GraphicsCommandList list(&owner);
        LineStyleCallArgs style;
        style.thickness = 10;
        ASSERT_FALSE(graphicsLineStyle(list, style));
        ASSERT_FALSE(graphicsLineTo(list, 100, 0));
        ASSERT_FALSE(graphicsCurveTo(list, 150, -50, 100, -100));
        EXPECT_EQ(list.edgeBounds(), c.edge);
        EXPECT_EQ(list.strokeBounds(), c.stroke);
        // One notice per call, the line style included although it adds no geometry.
        EXPECT_EQ(owner.changes, 3);
    }
}

TEST(GraphicsCommandListTest, LineStyleWithoutArgumentsGrowsOnlyEdgeBounds) {
    GraphicsCommandList list(nullptr);
    ASSERT_FALSE(graphicsLineStyle(list, {}));
    ASSERT_FALSE(graphicsLineTo(list, 10, 10));
    // No stroke width is added to either rectangle: both span from the pen's start at (0,0) to 10
    // pixels, or 200 twips.
    EXPECT_EQ(list.edgeBounds(), (SRECT{0, 200, 0, 200}));
    EXPECT_EQ(list.strokeBounds(), (SRECT{0, 200, 0, 200}));
}

TEST(GraphicsCommandListTest, PathRecordsContinueWhenTheWindingRepeats) {
    const std::vector<int32_t> commands = {1, 2, 2};
    const std::vector<double> data = {0, 0, 10, 0, 10, 10};
    GraphicsCommandList same(nullptr);
    ASSERT_FALSE(graphicsDrawPath(same, commands, data, "nonZero"));
    ASSERT_FALSE(graphicsDrawPath(same, commands, data, "nonZero"));
    // The list puts a move of its own in front of the first path and marks it synthetic. The
    // second path has the same winding, so it carries on from the first and needs no move.
    EXPECT_EQ(kindsOf(same), (std::vector<Kind>{Kind::Move, Kind::Path, Kind::Path}));
    const auto r = recordsOf(same);
    EXPECT_EQ(r[0].u8(f::kSynthetic), 1);
    EXPECT_EQ(same.pathRange(r[1]).continuation, 0);
    EXPECT_EQ(same.pathRange(r[2]).continuation, 1);

    GraphicsCommandList mixed(nullptr);
    ASSERT_FALSE(graphicsDrawPath(mixed, commands, data, "nonZero"));
    ASSERT_FALSE(graphicsDrawPath(mixed, commands, data, "evenOdd"));
    // A different winding ends the run, and the new path begins with a move again.
    EXPECT_EQ(kindsOf(mixed), (std::vector<Kind>{Kind::Move, Kind::Path, Kind::Move, Kind::Path}));
    EXPECT_EQ(mixed.edgeBounds(), (SRECT{0, 200, 0, 200}));
}

// The source has a miter joint, so it asks for exact bounds. The copy gets the same records and
// rectangles from replaying them, but not that request.
TEST(GraphicsCommandListTest, CopyRecomputesBoundsButDoesNotAskForExactOnes) {
    GraphicsCommandList source(nullptr);
    LineStyleCallArgs style;
    style.thickness = 4;
    style.joints = "miter";
    ASSERT_FALSE(graphicsLineStyle(source, style));
    ASSERT_FALSE(graphicsBeginFill(source, 0xFF0000, 1));
    GradientCallArgs gradient;
    gradient.type = "radial";
    const std::vector<uint32_t> colors = {1, 2, 3};
    gradient.colors = colors;
    ASSERT_FALSE(graphicsGradientFill(source, gradient, true));
    ASSERT_FALSE(graphicsLineTo(source, 10, 20));
    ASSERT_FALSE(graphicsCubicCurveTo(source, 30, 40, 50, -60, 70, 0));
    EXPECT_TRUE(source.exactBoundsNeeded());

    CommandListOwner owner(44);
    const auto copy = source.copyFor(&owner);
    EXPECT_EQ(kindsOf(*copy), kindsOf(source));
    EXPECT_EQ(copy->strokeBounds(), source.strokeBounds());
    EXPECT_EQ(copy->edgeBounds(), source.edgeBounds());
    EXPECT_FALSE(copy->exactBoundsNeeded());
    const auto a = recordsOf(source), b = recordsOf(*copy);
    // Index 2 is the gradient, after the line style and the solid fill. Each record is looked up
    // in its own list.
    EXPECT_EQ(copy->gradient(b[2]).stops.colors, source.gradient(a[2]).stops.colors);
    // The stops are equal but the objects differ, so the copy does not depend on the source
    // staying alive.
    EXPECT_NE(&copy->gradient(b[2]), &source.gradient(a[2]));
}

TEST(GraphicsCommandListTest, ClearKeepsTheBufferAndResetsTheState) {
    CommandListOwner owner(44);
    GraphicsCommandList list(&owner);
    // Enough lines to outgrow the initial buffer, which the check on the capacity confirms;
    // otherwise the later comparison would show nothing about growth.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(graphicsLineTo(list, i, i));
    const uint64_t capacity = list.capacityWords();
    EXPECT_GT(capacity, GraphicsCommandList::kInitialWords);
    list.clear();
    EXPECT_EQ(list.commandCount(), 0u);
    EXPECT_TRUE(list.edgeBounds().isEmpty());
    EXPECT_EQ(list.pen(), (SPOINT{0, 0}));
    // The same 200 lines must fit in the buffer kept by clear, so the capacity stays as it was.
    for (int i = 0; i < 200; ++i) ASSERT_FALSE(graphicsLineTo(list, i, i));
    EXPECT_EQ(list.capacityWords(), capacity);
}

TEST(GraphicsCommandListTest, ABufferAtItsLimitRaisesOutOfMemory) {
    // The second argument caps the buffer, counted in words. It has nothing to do with the error
    // id 1000 expected below, which reports that memory ran out.
    GraphicsCommandList list(nullptr, 1000);
    GraphicsFault fault;
    int lines = 0;
    // The bound on the line count ends the loop even if no error is ever raised; the check after
    // it then fails instead of the test hanging.
    while (!fault && lines < 1000) {
        fault = graphicsLineTo(list, lines, lines);
        ++lines;
    }
    EXPECT_EQ(fault.errorId, 1000);
    EXPECT_LT(list.capacityWords(), 1000u);
    const uint32_t count = list.commandCount();
    const std::vector<int32_t> commands = {1, 2};
    const std::vector<double> data = {0, 0, 5, 5};
    // Shapes made of several records must pass on the same error as a single line does.
    EXPECT_EQ(graphicsDrawPath(list, commands, data, std::nullopt).errorId, 1000);
    EXPECT_EQ(graphicsDrawRect(list, 0, 0, 5, 5).errorId, 1000);
    // A rectangle is a move and four lines, so records that still fit may remain when a later one
    // fails. A refused shape is therefore not always undone, but its last record can never be
    // there.
    EXPECT_LE(list.commandCount(), count + 4);
}

TEST(GraphicsCommandListTest, PixelsBecomeTwipsSaturating) {
    struct Case {
        double pixels;
        int32_t twips;
    };
    // There are 20 twips to a pixel and ties go to the even number: 0.125 is 2.5 and gives 2,
    // 0.375 is 7.5 and gives 8. Values out of range stop at the int32 limits instead of wrapping,
    // and NaN becomes 0.
    const Case cases[] = {{kNaN, 0},   {0.125, 2},  {0.375, 8},   {-0.125, -2},
                          {1e300, INT32_MAX}, {-1e300, INT32_MIN}, {-std::numeric_limits<double>::infinity(), INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(graphicsPixelsToTwips(c.pixels), c.twips) << c.pixels;
}

TEST(GraphicsCommandListTest, GpuCachesAreDroppedByGeometryChanges) {
    // Counts its living instances through a reference, so the test can see when the list destroys
    // a cache without holding a pointer to it.
    struct CountedCache : GraphicsGpuCache {
        explicit CountedCache(int& live) : live_(live) { ++live_; }
        ~CountedCache() override { --live_; }
        int& live_;
    };
    // Declared before the list, because a cache still held when the list goes away writes to this
    // counter from its destructor.
    int live = 0;
    CommandListOwner owner(44);
    GraphicsCommandList list(&owner);
    list.setGpuCache(0, std::make_unique<CountedCache>(live));
    list.setGpuCache(1, std::make_unique<CountedCache>(live));
    ASSERT_FALSE(graphicsBeginFill(list, 0, 1));  // fills keep the caches
    EXPECT_EQ(live, 2);
    // One geometry change drops the caches of both modes.
    ASSERT_FALSE(graphicsLineTo(list, 1, 1));
    EXPECT_EQ(live, 0);
    // The owner is told once for the whole release, not once per cache.
    EXPECT_EQ(owner.gpuReleases, 1);
    EXPECT_FALSE(list.gpuCached());
    // The raw pointer is kept to act out a cache that is destroyed from outside while the list
    // still holds it.
    auto* cache = new CountedCache(live);
    list.setGpuCache(1, std::unique_ptr<GraphicsGpuCache>(cache));
    // Makes the list give up the cache without deleting it. This has to come before the delete;
    // otherwise the list would later delete the same object again.
    list.onGpuCacheDestroyed(cache);
    delete cache;
    EXPECT_FALSE(list.gpuCached());
}

}  // namespace
}  // namespace lumio
