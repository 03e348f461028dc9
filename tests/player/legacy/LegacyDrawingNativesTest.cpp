/*
 * Calls the legacy drawing natives on clips of loaded movies and checks what they leave behind.
 * Each call goes through the native dispatcher with a clip as its this value, and the native
 * appends records to that clip's command list. The tests then read the records back and compare
 * kinds, packed fields and matrices with the expected values. Clips under "0." and "1." belong to
 * movies of different versions, which matters for gradients. The last tests cover script that
 * removes a clip during a call, and the pixels a finished outline produces.
 */
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/drawing/GraphicsCommandList.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyTargetPath.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyDrawingNatives.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/bitmap/NativeBitmapData.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace drawing_natives_test {

using Method = LegacyDrawingMethod;
constexpr uint32_t kDrawingClass = 901;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Adds a second movie, made with version 7, at level 1 beside the base fixture's level 0. A path
// such as "1.c" therefore draws into the older movie and "0.c" into the newer one, which lets one
// table compare both.
class LegacyDrawingNativesTest : public LegacyGeometryFixture {
protected:
    // GoogleTest calls just this override, so the base setup has to be invoked by hand before
    // anything here uses the player.
    void SetUp() override {
        LegacyGeometryFixture::SetUp();
        defineGeometryClasses();
        level7_ = loadLevel(1, clipsMovie(7));
    }

    // The clip travels as the this value, while the calling timeline stays level0_ whichever path
    // is given. Results that differ between "0.c" and "1.c" therefore follow from the clip drawn
    // into, not from the caller.
    ScriptAtom draw(const std::string& clipPath, Method method, const std::vector<ScriptAtom>& args) {
        return callNative(kDrawingClass, static_cast<int32_t>(method), objectValue(object(clipPath)), args, false,
                          level0_);
    }
    // The records of the clip's drawing (none when it has no drawing).
    std::vector<GraphicsRecord> records(const std::string& clipPath) {
        std::vector<GraphicsRecord> out;
        NodeDrawing* drawing = nodeOf(clipPath).graphics();
        if (drawing != nullptr) drawing->commands().forEachRecord([&](const GraphicsRecord& r) { out.push_back(r); });
        return out;
    }
    // Needs a clip that already has a drawing, since graphics() is null until then. Use it after a
    // call that has recorded something.
    GraphicsCommandList& commands(const std::string& clipPath) { return nodeOf(clipPath).graphics()->commands(); }
    // Yields the newest record, whichever call made it. After a call that records nothing this is
    // still the previous call's record, so tests of ignored calls compare record counts instead.
    const GraphicsRecord last(const std::string& clipPath) {
        const std::vector<GraphicsRecord> all = records(clipPath);
        EXPECT_FALSE(all.empty());
        return all.back();
    }
    ScriptAtom array(const std::vector<double>& values) {
        ScriptObject* made = runtime().newArrayObject();
        for (double each : values) made->push(number(each), 0);
        return objectValue(made);
    }
    // Fills every entry with one value because the gradient tests depend on the array lengths, not
    // on the colours, alphas or ratios themselves.
    ScriptAtom stops(size_t count, double value) { return array(std::vector<double>(count, value)); }

    ScriptThread* level7_ = nullptr;
};

// Pixels are multiplied by 20 and cut towards zero: 2.25 gives 45, and -0.07 gives -1.4 and so -1,
// where rounding down would give -2. NaN becomes 0 rather than cancelling the call.
TEST_F(LegacyDrawingNativesTest, PenCoordinatesBecomeTruncatedTwips) {
    const struct {
        Method method;
        std::vector<double> args;
        GraphicsRecordKind kind;
        // The first point of the record. For a curve that is the control point, so {1, 2, 3, 4} is
        // expected to give (20, 40) here.
        SPOINT point;
    } cases[] = {
        {Method::kMoveTo, {1.5, 2.25}, GraphicsRecordKind::Move, {30, 45}},
        {Method::kLineTo, {10.05, 3}, GraphicsRecordKind::Line, {201, 60}},
        {Method::kLineTo, {kNaN, -0.07}, GraphicsRecordKind::Line, {0, -1}},
        {Method::kCurveTo, {1, 2, 3, 4}, GraphicsRecordKind::Curve, {20, 40}},
    };
    for (const auto& c : cases) {
        std::vector<ScriptAtom> args;
        for (double each : c.args) args.push_back(number(each));
        EXPECT_EQ(draw("0.c", c.method, args).kind(), ScriptAtom::Kind::kUndefined);
        const GraphicsRecord r = last("0.c");
        EXPECT_EQ(r.kind, c.kind) << c.args[0];
        EXPECT_EQ(r.point(graphics_field::kPoint), c.point) << c.args[0];
    }
    // The curve is the last row of the table, so its record is still the newest. Its second point
    // lies 8 past the first and holds (3, 4) x 20 = (60, 80).
    EXPECT_EQ(last("0.c").point(graphics_field::kPoint + 8), (SPOINT{60, 80})) << "the curve's anchor";
    // Too few arguments record nothing; a non-clip this draws nowhere.
    const size_t before = records("0.c").size();
    (void)draw("0.c", Method::kLineTo, {number(5)});
    (void)callNative(kDrawingClass, static_cast<int32_t>(Method::kLineTo), objectValue(newObject()),
                     {number(1), number(1)});
    EXPECT_EQ(records("0.c").size(), before);
}

TEST_F(LegacyDrawingNativesTest, FillsAndLineStylesTakeTheirDefaultsAndOptionWords) {
    (void)draw("0.c", Method::kBeginFill, {});
    EXPECT_EQ(last("0.c").u8(graphics_field::kNoFill), 1);
    // The mask drops the top byte, so these colour checks say nothing about alpha, including the
    // 50 passed in the next call.
    EXPECT_EQ(uint32_t(last("0.c").i32(graphics_field::kFillColor)) & 0xFFFFFF, 0xFFFFFFu);
    (void)draw("0.c", Method::kBeginFill, {number(0x123456), number(50)});
    EXPECT_EQ(last("0.c").u8(graphics_field::kNoFill), 0);
    EXPECT_EQ(uint32_t(last("0.c").i32(graphics_field::kFillColor)) & 0xFFFFFF, 0x123456u);

    // The arguments run thickness, colour, alpha, pixel hinting, scale mode, caps, joints, miter
    // limit. The scale words share two bits: vertical is 0x2, horizontal 0x4, and none sets both,
    // 0x6. "Horizontal" with a capital matches nothing and adds no bit, and round caps add none
    // either.
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        bool noLine;
        uint16_t flags;
        // Fixed point with 8 fraction bits: the default 3 is stored as 3 x 256 = 768 and 2.5 as
        // 640. It stays 0 when the joint is not a miter.
        uint16_t miter;
        // The thickness is cut to whole pixels before it is scaled, so 2.9 becomes 2 and then 40
        // twips, not 58. Without arguments the width is still 20, and the no-line field alone
        // marks the absent line.
        uint16_t widthTwips;
    } cases[] = {
        {"no arguments mean no line", {}, true, 0, 0, 20},
        {"thickness truncated", {number(2.9), number(0xFF0000)}, false, 0, 0, 40},
        {"hinting, vertical, no caps, bevel",
         {number(1), number(0), number(100), ScriptAtom::boolean(true), text("vertical"), text("none"), text("bevel")},
         false, 0x1 | 0x2 | 0x140 | 0x10, 0, 20},
        {"none, square, miter at its default 3",
         {number(1), number(0), number(100), ScriptAtom::boolean(false), text("none"), text("square"), text("miter")},
         false, 0x6 | 0x280 | 0x20, 768, 20},
        {"texts match exactly; the miter limit in 8.8",
         {number(1), number(0), number(100), ScriptAtom::boolean(false), text("Horizontal"), text("round"),
          text("miter"), number(2.5)},
         false, 0x20, 640, 20},
        {"horizontal", {number(3), number(0), number(100), ScriptAtom::boolean(false), text("horizontal")}, false, 0x4, 0,
         60},
    };
    for (const auto& c : cases) {
        (void)draw("0.c", Method::kLineStyle, c.args);
        const GraphicsRecord r = last("0.c");
        // A wrong kind ends the whole test here, not just this row, before the line style fields
        // are read.
        ASSERT_EQ(r.kind, GraphicsRecordKind::LineStyle) << c.label;
        EXPECT_EQ(r.u8(graphics_field::kNoLine) != 0, c.noLine) << c.label;
        EXPECT_EQ(r.u16(graphics_field::kLineFlags), c.flags) << c.label;
        EXPECT_EQ(r.u16(graphics_field::kMiter), c.miter) << c.label;
        EXPECT_EQ(r.u16(graphics_field::kLineWidth), c.widthTwips) << c.label;
    }
}

TEST_F(LegacyDrawingNativesTest, GradientsByVersionCountAndMatrixForm) {
    // numbers() takes numeric members, so the matrixType text that selects the box form is set
    // separately below.
    const ScriptAtom box =
        objectValue(numbers({{"x", 10}, {"y", 20}, {"w", 100}, {"h", 50}, {"r", 0}}));
    (void)NativeCallRecord::objectOfValue(box)->setStringVariable("matrixType", "box");
    const ScriptAtom plain = objectValue(numbers({{"a", 1}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 2}, {"ty", 3}}));
    // This form has no c, tx or ty: the vertical scale is in e and the translation in g and h.
    const ScriptAtom threeByThree =
        objectValue(numbers({{"a", 200}, {"b", 0}, {"d", 0}, {"e", 100}, {"g", 5}, {"h", 6}}));
    const struct {
        const char* label;
        const char* clip;
        std::vector<ScriptAtom> args;
        // 0 and -1 are different outcomes. With 0 the call still appends a gradient record, but
        // one with an empty stop list; with -1 the command list does not grow.
        int32_t stops;  // -1: nothing recorded
        // The low nine bits hold the focal point as a signed number. A focal of 2 is limited to 1
        // and stored as 255 = 0xFF; -2 is limited to -1 and stored as -255, which is 512 - 255 =
        // 0x101 in nine bits. Above them, 0x200 stands for linearRGB, 0x800 for reflect and 0x1000
        // for repeat.
        uint32_t flags;
    } cases[] = {
        {"20 stops at version 8 and later use 16", "0.c",
         {text("linear"), stops(20, 0xFF), stops(20, 100), stops(20, 10), box}, 16, 0},
        {"20 stops before version 8 use 8", "1.c",
         {text("linear"), stops(20, 0xFF), stops(20, 100), stops(20, 10), box}, 8, 0},
        {"before version 8 the count must be 5", "1.c",
         {text("linear"), stops(2, 0), stops(2, 100), stops(2, 0), box, text("reflect")}, -1, 0},
        {"lengths that differ: not valid", "0.c", {text("linear"), stops(3, 0), stops(2, 100), stops(3, 0), box}, 0, 0},
        {"an unknown type: not valid", "0.c", {text("conic"), stops(2, 0), stops(2, 100), stops(2, 0), box}, 0, 0},
        {"no arguments: not valid", "0.c", {}, 0, 0},
        {"a number for the colours: nothing", "0.c", {text("linear"), number(1), stops(2, 100), stops(2, 0), box}, -1, 0},
        {"a box without its r: nothing", "0.c",
         {text("linear"), stops(2, 0), stops(2, 100), stops(2, 0), objectValue(numbers({{"x", 1}}))}, -1, 0},
        {"radial focal 2 stores 255, repeat, linearRGB", "0.c",
         {text("radial"), stops(2, 0), stops(2, 100), stops(2, 0), plain, text("repeat"), text("linearRGB"), number(2)}, 2,
         0x1000 | 0x200 | 0xFF},
        {"radial focal -2 stores -255", "0.c",
         {text("radial"), stops(2, 0), stops(2, 100), stops(2, 0), threeByThree, text("reflect"), text("rgb"),
          number(-2)},
         2, 0x800 | 0x101},
    };
    for (const auto& c : cases) {
        // Counted per row on the row's own clip, because the rows switch between two clips and
        // earlier rows have already added records.
        const size_t before = records(c.clip).size();
        (void)draw(c.clip, Method::kBeginGradientFill, c.args);
        const std::vector<GraphicsRecord> after = records(c.clip);
        if (c.stops < 0) {
            EXPECT_EQ(after.size(), before) << c.label;
            // Nothing was appended, so after.back() would be a record of an earlier row and must
            // not be examined.
            continue;
        }
        ASSERT_EQ(after.size(), before + 1) << c.label;
        const GraphicsRecord r = after.back();
        ASSERT_EQ(r.kind, GraphicsRecordKind::GradientFill) << c.label;
        // The record refers to gradient data kept by its command list, so the lookup has to use
        // the same clip the record came from.
        EXPECT_EQ(commands(c.clip).gradient(r).stops.count, c.stops) << c.label;
        EXPECT_EQ(uint32_t(r.i32(graphics_field::kGradientFlags)), c.flags) << c.label;
    }

    // The box of 100 x 50 pixels at (10, 20): the scale of w x 20 / 32768, centred.
    (void)draw("0.c", Method::kLineGradientStyle, {text("linear"), stops(2, 0), stops(2, 100), stops(2, 0), box});
    const GraphicsRecord boxRecord = last("0.c");
    EXPECT_EQ(boxRecord.u8(graphics_field::kForStroke), 1);
    const MATRIX& boxMatrix = commands("0.c").gradient(boxRecord).matrix;
    EXPECT_DOUBLE_EQ(boxMatrix.getA(), 2000.0 / 32768);
    EXPECT_DOUBLE_EQ(boxMatrix.getD(), 1000.0 / 32768);
    // The translation is the centre of the box in twips: (10 + 100 / 2) x 20 = 1200 across and (20
    // + 50 / 2) x 20 = 900 down.
    EXPECT_EQ(boxMatrix.tx, 1200);
    EXPECT_EQ(boxMatrix.ty, 900);
    // The 3 x 3 form: a and e scaled into the square, g and h the translation in pixels.
    (void)draw("0.c", Method::kBeginGradientFill, {text("linear"), stops(2, 0), stops(2, 100), stops(2, 0), threeByThree});
    const MATRIX& square = commands("0.c").gradient(last("0.c")).matrix;
    // 200 x 20 = 4000 and 100 x 20 = 2000 twips, each over 32768 as for the box, but g and h are
    // used without centring: 5 x 20 = 100 and 6 x 20 = 120.
    EXPECT_DOUBLE_EQ(square.getA(), 4000.0 / 32768);
    EXPECT_DOUBLE_EQ(square.getD(), 2000.0 / 32768);
    EXPECT_EQ(square.tx, 100);
    EXPECT_EQ(square.ty, 120);
}

TEST_F(LegacyDrawingNativesTest, BitmapFillsAndTheScaleGrid) {
    ScriptObject* holder = newObject();
    attachLegacyBitmap(*holder, std::make_shared<NativeBitmapData>(10, 2, 2, true, 0xFF00FF00));
    (void)draw("0.c", Method::kBeginBitmapFill, {objectValue(holder)});
    GraphicsRecord r = last("0.c");
    ASSERT_EQ(r.kind, GraphicsRecordKind::BitmapFill);
    // Without a matrix argument the fill uses an identity scaled to twips, so one bitmap pixel
    // covers 20 x 20 twips. A given matrix is scaled likewise: a = 2 gives 40, d = 3 gives 60 and
    // tx = 4 gives 80.
    EXPECT_DOUBLE_EQ(commands("0.c").bitmap(r).matrix.getA(), 20);
    EXPECT_DOUBLE_EQ(commands("0.c").bitmap(r).matrix.getD(), 20);
    EXPECT_EQ(r.u8(graphics_field::kClipped), 0) << "repeats by default";
    (void)draw("0.c", Method::kBeginBitmapFill,
               {objectValue(holder), objectValue(numbers({{"a", 2}, {"b", 0}, {"c", 0}, {"d", 3}, {"tx", 4}, {"ty", 5}})),
                ScriptAtom::boolean(false), ScriptAtom::boolean(true)});
    r = last("0.c");
    EXPECT_DOUBLE_EQ(commands("0.c").bitmap(r).matrix.getA(), 40);
    EXPECT_DOUBLE_EQ(commands("0.c").bitmap(r).matrix.getD(), 60);
    EXPECT_EQ(commands("0.c").bitmap(r).matrix.tx, 80);
    // The stored field is the inverse of the repeat argument: passing false for repeat sets it to
    // 1.
    EXPECT_EQ(r.u8(graphics_field::kClipped), 1);
    EXPECT_EQ(r.u8(graphics_field::kSmooth), 1);
    const size_t before = records("0.c").size();
    (void)draw("0.c", Method::kBeginBitmapFill, {number(3)});
    EXPECT_EQ(records("0.c").size(), before) << "no bitmap, no fill";

    EXPECT_EQ(draw("0.c", Method::kGetScale9Grid, {}).kind(), ScriptAtom::Kind::kUndefined);
    (void)draw("0.c", Method::kSetScale9Grid, {objectValue(numbers({{"x", 1}, {"y", 2}, {"width", 30}, {"height", 40}}))});
    EXPECT_EQ(recordedArgs(draw("0.c", Method::kGetScale9Grid, {})), "1,2,30,40");
    // A grid wider than 32 bits of twips still reads its width.
    nodeOf("0.c").setScale9Grid(SRECT{-2000000000, 2000000000, -21, 19});
    // The rectangle lists xmin, xmax, ymin, ymax. Its width is 4000000000 twips, more than a
    // signed 32-bit integer holds, so the subtraction must be done in a wider type to give
    // 200000000 pixels. The top edge, -21 / 20 = -1.05, is cut to -1, and the height is 40 / 20 =
    // 2.
    EXPECT_EQ(recordedArgs(draw("0.c", Method::kGetScale9Grid, {})), "-100000000,-1,200000000,2");

    (void)draw("0.c", Method::kClear, {});
    // Holds whether the clip keeps an emptied drawing or has none, as records() returns an empty
    // list in both cases.
    EXPECT_TRUE(records("0.c").empty());
}

// Reading an argument can run script, and that script may tear down the clip being drawn into. The
// native must notice this after its reads and record nothing.
TEST_F(LegacyDrawingNativesTest, AGetterRemovingTheClipLeavesTheCallWithoutEffect) {
    ScriptObject* holder = newObject();
    attachLegacyBitmap(*holder, std::make_shared<NativeBitmapData>(10, 2, 2, true, 0xFF00FF00));
    // Each case reads one argument through a getter that removes the drawn clip's parent.
    const struct {
        const char* label;
        Method method;
        // A function rather than a ready list, because each case needs its own trap, and that
        // getter must remove the parent loaded for the same case.
        std::function<std::vector<ScriptAtom>(ScriptObject* trap)> args;
    } cases[] = {
        {"a gradient colour", Method::kBeginGradientFill,
         [&](ScriptObject* trap) {
             return std::vector<ScriptAtom>{text("linear"), objectValue(trap), stops(2, 100), stops(2, 0),
                                            objectValue(numbers({{"a", 1}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 0}, {"ty", 0}}))};
         }},
        {"a gradient matrix member", Method::kLineGradientStyle,
         [&](ScriptObject* trap) {
             return std::vector<ScriptAtom>{text("linear"), stops(2, 0), stops(2, 100), stops(2, 0), objectValue(trap)};
         }},
        {"a bitmap fill matrix member", Method::kBeginBitmapFill,
         [&](ScriptObject* trap) { return std::vector<ScriptAtom>{objectValue(holder), objectValue(trap)}; }},
    };
    // Levels 0 and 1 are taken by the fixture. Each case loads a new level because the case before
    // it has removed its clip.
    int32_t level = 2;
    for (const auto& c : cases) {
        ScriptThread* shown = loadLevel(level, clipsMovie(10));
        ASSERT_NE(shown, nullptr) << c.label;
        // The increment happens after the value is used, so the path names the level just loaded:
        // "2" on the first pass, with 3 left for the next.
        const std::string path = std::to_string(level++);
        ScriptThread* parent = clip(path + ".a");
        // The node and the this value are fetched before the call, since the path no longer leads
        // to the clip once its parent is removed.
        SObject* drawnNode = clip(path + ".a.b")->rootObject();
        const ScriptAtom drawn = objectValue(object(path + ".a.b"));
        // One object plays both roles. As a colour array it has length 2, a plain entry 0 and a
        // getter at 1, so removal comes partway through the array; as a matrix its members a to ty
        // are getters.
        ScriptObject* trap = numbers({{"length", 2}, {"0", 0}});
        for (const char* key : {"1", "a", "b", "c", "d", "tx", "ty"}) {
            addGetter(trap, key, [this, parent] {
                // Several getters may fire during one call, so the removal runs for the first and
                // is skipped for the rest.
                if (!parent->isTornDown()) removeClip(runtime(), *parent);
            });
        }
        (void)callNative(kDrawingClass, static_cast<int32_t>(c.method), drawn, c.args(trap), false, level0_);
        // Shows that the trap was really sprung; without it, a native that never read the argument
        // would also pass the next check.
        EXPECT_TRUE(parent->isTornDown()) << c.label << ": the getter ran";
        EXPECT_EQ(drawnNode->graphics(), nullptr) << c.label << ": nothing drawn into the removed clip";
    }
}

TEST_F(LegacyDrawingNativesTest, AFilledOutlineRasterisesWhereItWasDrawn) {
    (void)draw("0.c", Method::kLineStyle, {});
    (void)draw("0.c", Method::kBeginFill, {number(0xFF0000), number(100)});
    // The corner (2, 1) appears twice. The first time the list holds two records, the line style
    // and the fill, so it becomes a move; by the second time there are six, so it becomes the line
    // that closes the outline.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{2, 1}, {8, 1}, {8, 5}, {2, 5}, {2, 1}}) {
        (void)draw("0.c", x == 2 && y == 1 && records("0.c").size() == 2 ? Method::kMoveTo : Method::kLineTo,
                   {number(x), number(y)});
    }
    (void)draw("0.c", Method::kEndFill, {});
    auto target = std::make_shared<NativeBitmapData>(10, 10, 7, true, 0);
    SurfaceDrawSettings settings;
    settings.clip = SRECT{0, 10, 0, 7};
    ASSERT_TRUE(drawIntoSurface(nodeOf("0.c"), *target->surface(), settings));
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 10; ++x) {
            // The edges fall on whole pixels and no line is drawn, so each pixel is fully covered
            // or untouched. Columns 2 to 7 and rows 1 to 4 are filled, 24 pixels in all; 8 and 5
            // are already outside.
            const bool inside = x >= 2 && x < 8 && y >= 1 && y < 5;
            EXPECT_EQ(target->getPixel32(x, y), inside ? 0xFFFF0000u : 0u) << x << "," << y;
        }
}

}  // namespace drawing_natives_test
}  // namespace lumio::testing
