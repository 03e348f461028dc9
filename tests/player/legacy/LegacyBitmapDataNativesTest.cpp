/*
 * Checks the BitmapData natives by calling them as a script would, then comparing the answer as
 * text and the pixels left behind. Bitmaps are built through the script constructor, while
 * expected pixels are read and written straight on the engine bitmap, or produced by a second
 * engine call with known arguments. The fixture's runtime is both input and record: tests set its
 * supersampling factor and the objects or contexts it refuses, and read back its counts of bitmaps
 * made and refusals reported. Negative answers are error codes for most methods, but a few give -1
 * on success too, so those tests look at the pixels.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/drawing/GraphicsCommandList.h"
#include "display/list/NodeDrawing.h"
#include "display/list/SObject.h"
#include "player/legacy/natives/LegacyBitmapDataNatives.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyFilterObjects.h"
#include "player/legacy/natives/LegacyGeometryObjects.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/display/NodeSurfaceDraw.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SurfaceNoise.h"
#include "render/filters/NativeBitmapFilter.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"
#include "tests/player/legacy/StandInContexts.h"

namespace lumio::testing {
namespace bitmap_data_natives_test {

using Method = LegacyBitmapDataMethod;
constexpr uint32_t kBitmapDataClass = 1100;
constexpr uint32_t kColorTransformClass = 1105;

class LegacyBitmapDataNativesTest : public LegacyGeometryFixture {
protected:
    // The base fixture has to be up before the geometry classes are defined, because defining them
    // works on the runtime it creates.
    void SetUp() override {
        LegacyGeometryFixture::SetUp();
        defineGeometryClasses();
    }

    // A new BitmapData object built by the constructor from the arguments; null when it answers none.
    ScriptObject* construct(const std::vector<ScriptAtom>& args) {
        // Method 0 with the last argument true is a constructor call on a fresh object. An answer
        // that is an object but holds no bitmap counts as a refusal too, so tests can compare with
        // null.
        const ScriptAtom made = callNative(kBitmapDataClass, 0, objectValue(newObject()), args, true);
        ScriptObject* object = NativeCallRecord::objectOfValue(made);
        return object != nullptr && legacyBitmapOf(object) != nullptr ? object : nullptr;
    }
    ScriptObject* bitmap(int32_t width, int32_t height, bool transparent, uint32_t fill) {
        return construct({number(width), number(height), ScriptAtom::boolean(transparent), number(fill)});
    }
    ScriptAtom call(ScriptObject* self, Method method, const std::vector<ScriptAtom>& args) {
        return callNative(kBitmapDataClass, static_cast<int32_t>(method), objectValue(self), args, false, level0_);
    }
    // The result as text ("undefined", "-1", "true", ...).
    std::string answer(ScriptObject* self, Method method, const std::vector<ScriptAtom>& args) {
        return textOf(call(self, method, args));
    }
    // A plain object with number members, not an instance of a rectangle class: the natives read
    // x, y, width and height by name. That is also what lets a later test put getters in their
    // place.
    ScriptAtom rect(double x, double y, double width, double height) {
        return objectValue(numbers({{"x", x}, {"y", y}, {"width", width}, {"height", height}}));
    }
    ScriptAtom point(double x, double y) { return objectValue(numbers({{"x", x}, {"y", y}})); }
    // Members are named "0", "1" and so on, and no length member is set.
    ScriptAtom array(const std::vector<double>& values) {
        ScriptObject* object = newObject();
        for (size_t i = 0; i < values.size(); ++i)
            (void)object->setVariable(name(std::to_string(i).c_str()), number(values[i]), 0);
        return objectValue(object);
    }
    // Dereferences without a check, so the object must hold a bitmap. Going to the engine here
    // keeps the expected values independent of the natives under test.
    static NativeBitmapData& pixels(ScriptObject* object) { return *legacyBitmapOf(object); }
    // Straight ARGB of every pixel, rows top-down.
    static std::vector<uint32_t> words(ScriptObject* object) {
        NativeBitmapData& data = pixels(object);
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < data.height(); ++y)
            for (int32_t x = 0; x < data.width(); ++x) out.push_back(data.getPixel32(x, y));
        return out;
    }
    // A bitmap whose pixels differ from each other: ARGB (a, 16x, 16y, x + y) for (x, y).
    ScriptObject* gradient(int32_t width, int32_t height, bool transparent, uint32_t alpha = 0xFF) {
        ScriptObject* object = bitmap(width, height, transparent, 0);
        // Keep both sizes at 16 or below: 16 * 16 = 256 would spill into the neighbouring channel.
        // Pixel (2, 1) with full alpha is 0xFF201003. With a lower alpha the value read back can
        // differ slightly, since colours are stored premultiplied.
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                pixels(object).setPixel32(x, y, alpha << 24 | uint32_t(16 * x) << 16 | uint32_t(16 * y) << 8 | uint32_t(x + y));
        return object;
    }
};

TEST_F(LegacyBitmapDataNativesTest, ConstructorSizesTransparencyAndFill) {
    const struct {
        const char* label;
        std::vector<double> numbers;
        bool made;
    } cases[] = {
        {"one argument", {4}, false},
        {"width 0", {0, 3}, false},
        {"negative height", {4, -1}, false},
        {"more pixels than any content allows", {30000, 30000}, false},
        {"a long thin bitmap", {2880, 1}, true},
        {"fractional sizes truncate", {4.9, 3.2}, true},
    };
    // Only the number of arguments and the sizes vary. 30000 by 30000 is 900 million pixels and is
    // refused, while 2880 by 1 shows that a long side alone is no reason to refuse.
    for (const auto& c : cases) {
        std::vector<ScriptAtom> args;
        for (double each : c.numbers) args.push_back(number(each));
        EXPECT_EQ(construct(args) != nullptr, c.made) << c.label;
    }
    // This is the third bitmap made, after the table's two accepted cases, and that is the count
    // checked further down.
    ScriptObject* made = construct({number(4.9), number(3.2)});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(answer(made, Method::kGetWidth, {}), "4");
    EXPECT_EQ(answer(made, Method::kGetHeight, {}), "3");
    EXPECT_EQ(answer(made, Method::kGetTransparent, {}), "true");
    // Without a fill colour the bitmap is opaque white through and through.
    EXPECT_EQ(answer(made, Method::kGetPixel32, {number(3), number(2)}), "-1");
    EXPECT_EQ(recordedArgs(call(made, Method::kGetRectangle, {})), "0,0,4,3");
    // The read-only properties' setters change nothing.
    (void)call(made, Method::kSetWidth, {number(9)});
    EXPECT_EQ(answer(made, Method::kGetWidth, {}), "4");

    // Each bitmap made is noted by the player (the refused ones are not).
    EXPECT_EQ(geometryRuntime().bitmapsMade, 3);

    // The fill has alpha 0, but an opaque bitmap forces alpha to 0xFF, so 0x00336699 is stored as
    // 0xFF336699.
    ScriptObject* opaque = bitmap(2, 2, false, 0x00336699);
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(answer(opaque, Method::kGetTransparent, {}), "false");
    EXPECT_EQ(pixels(opaque).getPixel32(1, 1), 0xFF336699u);
}

TEST_F(LegacyBitmapDataNativesTest, PixelReadsAndWritesWithPremultipliedRoundTrips) {
    ScriptObject* transparent = bitmap(3, 2, true, 0);
    ScriptObject* opaque = bitmap(3, 2, false, 0xFFFF0000);
    // getPixel32 answers a signed 32-bit number: 0xFFFF0000 is 4294901760 unsigned and -65536
    // signed. getPixel drops the alpha, which leaves 0xFF0000 = 16711680. Outside the bitmap both
    // answer 0, the same as for a clear pixel.
    EXPECT_EQ(answer(opaque, Method::kGetPixel32, {number(0), number(0)}), "-65536");
    EXPECT_EQ(answer(opaque, Method::kGetPixel, {number(0), number(0)}), "16711680");
    EXPECT_EQ(answer(opaque, Method::kGetPixel, {number(-1), number(0)}), "0");
    EXPECT_EQ(answer(opaque, Method::kGetPixel32, {number(3), number(0)}), "0");

    // The half alpha case comes from premultiplied storage: green 0x80 at alpha 0x80 is kept as
    // 128 * 128 / 255, about 64, and 64 * 255 / 128 = 127.5 reads back as 0x7F. Red 0xFF is kept
    // as 128 and returns to 0xFF.
    const struct {
        const char* label;
        bool transparentBitmap;
        Method write;
        uint32_t written;
        uint32_t before;
        uint32_t readBack;
    } cases[] = {
        {"opaque colour on a transparent bitmap", true, Method::kSetPixel32, 0xFF123456, 0, 0xFF123456},
        {"half alpha loses the low bit of a half channel", true, Method::kSetPixel32, 0x80FF8000, 0, 0x80FF7F00},
        {"zero alpha keeps no colour", true, Method::kSetPixel32, 0x00FFFFFF, 0, 0x00000000},
        {"an opaque bitmap ignores alpha", false, Method::kSetPixel32, 0x80123456, 0xFFFF0000, 0xFF123456},
        {"rgb keeps a half alpha", true, Method::kSetPixel, 0x0000FF, 0x80FF0000, 0x800000FF},
        {"rgb ignores the top byte", false, Method::kSetPixel, 0x7F00FF00, 0xFFFF0000, 0xFF00FF00},
    };
    for (const auto& c : cases) {
        ScriptObject* target = c.transparentBitmap ? transparent : opaque;
        // The two bitmaps are shared by the cases, so the pixel is reset through the engine first.
        // It matters for setPixel, which keeps the alpha already there: 0x0000FF over 0x80FF0000
        // gives 0x800000FF.
        pixels(target).setPixel32(1, 1, c.before);
        EXPECT_EQ(answer(target, c.write, {number(1), number(1), number(c.written)}), "0") << c.label;
        EXPECT_EQ(pixels(target).getPixel32(1, 1), c.readBack) << c.label;
    }
    // Writes outside the bitmap change nothing and still answer 0.
    const std::vector<uint32_t> before = words(opaque);
    // The x values are one step outside and both ends of the 32-bit range, where an offset
    // computed before the bounds check could overflow. setPixel uses row 0, so there x alone puts
    // the write outside.
    for (const double x : {-1.0, 2147483647.0, -2147483648.0}) {
        EXPECT_EQ(answer(opaque, Method::kSetPixel32, {number(x), number(2147483647.0), number(0xFF00FF00)}), "0") << x;
        EXPECT_EQ(answer(opaque, Method::kSetPixel, {number(x), number(0), number(0xFF00FF00)}), "0") << x;
    }
    EXPECT_EQ(words(opaque), before);
}

TEST_F(LegacyBitmapDataNativesTest, FillsAndCopiesClipAtTheEdges) {
    ScriptObject* target = bitmap(4, 3, false, 0xFF000000);
    // The rectangle spans -2 to 2 on both axes, so only the 2 by 2 corner at the origin is filled.
    // The fill's alpha of 0x80 is ignored because the bitmap is opaque.
    EXPECT_EQ(answer(target, Method::kFillRect, {rect(-2, -2, 4, 4), number(0x80FFFFFF)}), "0");
    EXPECT_EQ(words(target), (std::vector<uint32_t>{0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000,  //
                                                     0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000,  //
                                                     0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000}));
    EXPECT_EQ(answer(target, Method::kFillRect, {rect(0, 0, 1, 1)}), "-1") << "too few arguments";

    ScriptObject* source = gradient(3, 3, false);
    ScriptObject* copy = bitmap(4, 3, false, 0xFF000000);
    // The rectangle runs past the 3 by 3 source and the point lies above the target, so both sides
    // clip. Source row 1 would land on row -1 and is lost; row 2 lands on row 0, which leaves two
    // pixels copied: (1, 2) to (2, 0) and (2, 2) to (3, 0).
    EXPECT_EQ(answer(copy, Method::kCopyPixels, {objectValue(source), rect(1, 1, 5, 5), point(2, -1)}), "0");
    std::vector<uint32_t> expected(12, 0xFF000000);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            // Maps a target pixel back to the source: subtract the point, add the rectangle's
            // corner. For (3, 0) that is 3 - 2 + 1 = 2 and 0 + 1 + 1 = 2.
            const int32_t sx = x - 2 + 1, sy = y + 1 + 1;
            if (x >= 2 && sx < 3 && sy < 3) expected[size_t(y * 4 + x)] = pixels(source).getPixel32(sx, sy);
        }
    EXPECT_EQ(words(copy), expected);
}

// When source and destination overlap, copying in the wrong direction reads pixels already
// overwritten. Moves down-right, up-left and sideways need different orders, so the table holds
// them all.
TEST_F(LegacyBitmapDataNativesTest, CopyOntoItselfEqualsACopyThroughASeparateBitmap) {
    const struct {
        double x, y, width, height, toX, toY;
    } cases[] = {{0, 0, 4, 4, 1, 1},
                 {1, 1, 4, 4, 0, 0},
                 {0, 0, 5, 2, 2, 0},
                 {-1, -1, 3, 3, 1, 2},
                 // Negative sizes.
                 {3, 4, -3, -4, 1, 1},
                 {4, 0, -4, 5, 1, 0},
                 // Rectangles and points at the ends of the integer range.
                 {-3e9, 0, 6e9, 1, 0, 0},
                 {0, -3e9, 2, 6e9, 1, -2147483648.0},
                 {0, 0, 5, 5, 2147483647.0, 2147483647.0},
                 {-2147483648.0, -2147483648.0, 2147483650.0, 2147483650.0, -2147483648.0, 1}};
    for (const auto& c : cases) {
        // The three bitmaps start out equal. The first copies onto itself and the second takes the
        // same region from the third, where overlap cannot matter, so any difference comes from
        // the copy order or the clipping.
        ScriptObject* self = gradient(5, 5, true, 0xC0);
        ScriptObject* reference = gradient(5, 5, true, 0xC0);
        ScriptObject* separate = gradient(5, 5, true, 0xC0);
        EXPECT_EQ(answer(self, Method::kCopyPixels,
                         {objectValue(self), rect(c.x, c.y, c.width, c.height), point(c.toX, c.toY)}),
                  "0");
        (void)call(reference, Method::kCopyPixels,
                   {objectValue(separate), rect(c.x, c.y, c.width, c.height), point(c.toX, c.toY)});
        EXPECT_EQ(words(self), words(reference)) << c.x << "," << c.y << " to " << c.toX << "," << c.toY;
    }
}

TEST_F(LegacyBitmapDataNativesTest, RegionArgumentsThatCannotBeReadGiveTheirCodes) {
    // The source has the target's size but other pixels, so it is a valid argument wherever a case
    // needs one and the code answered belongs to the bad argument.
    ScriptObject* target = bitmap(2, 2, true, 0);
    ScriptObject* source = bitmap(2, 2, true, 0xFFFFFFFF);
    const ScriptAtom ok = objectValue(source);
    // A code tells which argument failed, and its number depends on the method: an unreadable
    // rectangle is -4 for copyPixels but -2 for colorTransform. For compare, -3 means the widths
    // differ, -4 the heights, and 0 that the pixels are equal.
    const struct {
        Method method;
        std::vector<ScriptAtom> args;
        const char* code;
    } cases[] = {
        {Method::kCopyPixels, {number(3), rect(0, 0, 1, 1), point(0, 0)}, "-2"},
        {Method::kCopyPixels, {ok, number(1), point(0, 0)}, "-4"},
        {Method::kApplyFilter, {ok, rect(0, 0, 1, 1), point(0, 0), objectValue(newObject())}, "-5"},
        {Method::kMerge, {ok, number(0), point(0, 0), number(1), number(1), number(1)}, "-4"},
        {Method::kCompare, {number(1)}, "-2"},
        {Method::kCompare, {objectValue(bitmap(3, 2, true, 0))}, "-3"},
        {Method::kCompare, {objectValue(bitmap(2, 3, true, 0))}, "-4"},
        {Method::kCompare, {objectValue(bitmap(2, 2, true, 0))}, "0"},
        {Method::kColorTransform, {number(0), number(0)}, "-2"},
        {Method::kColorTransform, {rect(0, 0, 1, 1), objectValue(newObject())}, "-3"},
        {Method::kHitTest, {number(0), number(0), point(0, 0)}, "-2"},
        {Method::kHitTest, {point(0, 0), number(0), number(5)}, "-3"},
        {Method::kHitTest, {point(0, 0), number(0), ok, number(5)}, "-4"},
        {Method::kDraw, {number(5)}, "-2"},
        {Method::kDraw, {ok, number(5)}, "-4"},
        {Method::kGenerateFilterRect, {rect(0, 0, 1, 1), objectValue(newObject())}, "-2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answer(target, c.method, c.args), c.code) << "method " << static_cast<int>(c.method);
    }
    // A method called on something that is not a BitmapData, or without arguments it needs.
    EXPECT_EQ(answer(newObject(), Method::kGetWidth, {}), "-1");
    // getPixel needs two coordinates; with one it answers -1, the same as for an object that is no
    // BitmapData.
    EXPECT_EQ(answer(target, Method::kGetPixel, {number(0)}), "-1");
}

TEST_F(LegacyBitmapDataNativesTest, ADisposedBitmapAnswersMinusOne) {
    ScriptObject* target = bitmap(3, 3, true, 0xFF00FF00);
    ScriptObject* source = bitmap(3, 3, true, 0xFF0000FF);
    // dispose answers -1 on a live bitmap as well, so this value is no sign of failure. The table
    // repeats the call to show that a second dispose gives the same.
    EXPECT_EQ(answer(target, Method::kDispose, {}), "-1");
    const struct {
        Method method;
        std::vector<ScriptAtom> args;
    } cases[] = {
        {Method::kGetWidth, {}},
        {Method::kGetPixel32, {number(0), number(0)}},
        {Method::kSetPixel32, {number(0), number(0), number(1)}},
        {Method::kFillRect, {rect(0, 0, 1, 1), number(1)}},
        {Method::kCopyPixels, {objectValue(source), rect(0, 0, 1, 1), point(0, 0)}},
        {Method::kNoise, {number(1)}},
        {Method::kClone, {}},
        {Method::kDispose, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(target, c.method, c.args), "-1") << static_cast<int>(c.method);
    // As a source, the disposed bitmap has no content.
    EXPECT_EQ(answer(source, Method::kCopyPixels, {objectValue(target), rect(0, 0, 1, 1), point(0, 0)}), "-3");
}

// Reading an argument's members can run script, and that script can free or replace a bitmap the
// native has already looked up. Each case puts such a trap in one argument; the native must look
// at the bitmap again after reading and answer as if it had been disposed before the call.
TEST_F(LegacyBitmapDataNativesTest, GettersThatDisposeOrRebuildABitmapLeaveNoPixelsInUse) {
    enum class Victim { kDestination, kSource, kAlpha };
    // A rebuild runs the constructor again on the same object, so the object still has a bitmap
    // afterwards but with another size and other storage.
    enum class Act { kDispose, kRebuild };
    const struct {
        const char* label;
        Method method;
        Victim victim;
        Act act;
        // The arguments with the trap (an object whose members dispose or rebuild the victim).
        std::function<std::vector<ScriptAtom>(ScriptAtom source, ScriptAtom alpha, ScriptAtom trap)> args;
        const char* code;
    } cases[] = {
        {"perlin noise offsets", Method::kPerlinNoise, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom, ScriptAtom, ScriptAtom trap) {
             // The trap is the last argument, the offsets, so the valid arguments before it have
             // already been read when the destination goes away.
             return std::vector<ScriptAtom>{number(4), number(4), number(1), number(1), ScriptAtom::boolean(false),
                                            ScriptAtom::boolean(false), number(7), ScriptAtom::boolean(false), trap};
         },
         "-1"},
        {"hit test point", Method::kHitTest, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom, ScriptAtom, ScriptAtom trap) { return std::vector<ScriptAtom>{trap, number(0), rect(0, 0, 1, 1)}; },
         "-1"},
        {"hit test second point", Method::kHitTest, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom, ScriptAtom, ScriptAtom trap) { return std::vector<ScriptAtom>{point(0, 0), number(0), trap}; },
         "-1"},
        {"colour transform rectangle", Method::kColorTransform, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom, ScriptAtom, ScriptAtom trap) {
             // A real ColorTransform is needed: a plain object in second place answers -3, which
             // would be mistaken for the result of the trap.
             const ScriptAtom transform = objectValue(newObject());
             (void)callNative(kColorTransformClass, 0, transform, {}, true);
             return std::vector<ScriptAtom>{trap, transform};
         },
         "-1"},
        {"palette element", Method::kPaletteMap, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             // The trap stands in for the first palette array, so the getter runs on its element
             // "0" while the table is being read. The next case passes the same arguments but
             // disposes the source, which gives -3, the code of a source without content.
             return std::vector<ScriptAtom>{source, rect(0, 0, 2, 2), point(0, 0), trap};
         },
         "-1"},
        {"palette element, the source", Method::kPaletteMap, Victim::kSource, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             return std::vector<ScriptAtom>{source, rect(0, 0, 2, 2), point(0, 0), trap};
         },
         "-3"},
        {"merge rectangle", Method::kMerge, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             return std::vector<ScriptAtom>{source, trap, point(0, 0), number(1), number(1), number(1), number(1)};
         },
         "-1"},
        {"threshold point", Method::kThreshold, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             return std::vector<ScriptAtom>{source, rect(0, 0, 2, 2), trap, text(">"), number(0), number(1)};
         },
         "-1"},
        {"copy channel rectangle", Method::kCopyChannel, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             return std::vector<ScriptAtom>{source, trap, point(0, 0), number(1), number(2)};
         },
         "-1"},
        {"copy rectangle, the source rebuilt", Method::kCopyPixels, Victim::kSource, Act::kRebuild,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             // The source changes from 4 by 4 to 8 by 8 while its rectangle is read. The copy
             // still succeeds, so it has to work from the new pixels and size and not from those
             // seen before the read.
             return std::vector<ScriptAtom>{source, trap, point(0, 0)};
         },
         "0"},
        {"copy alpha point", Method::kCopyPixels, Victim::kAlpha, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom alpha, ScriptAtom trap) {
             // Losing the alpha bitmap is not an error for copyPixels, which still answers 0. The
             // case after it uses the same arguments and disposes the destination, which does give
             // -1.
             return std::vector<ScriptAtom>{source, rect(0, 0, 2, 2), point(0, 0), alpha, trap};
         },
         "0"},
        {"copy alpha point, the destination", Method::kCopyPixels, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom alpha, ScriptAtom trap) {
             return std::vector<ScriptAtom>{source, rect(0, 0, 2, 2), point(0, 0), alpha, trap};
         },
         "-1"},
        {"draw matrix", Method::kDraw, Victim::kDestination, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) { return std::vector<ScriptAtom>{source, trap}; }, "-1"},
        {"draw clip rectangle", Method::kDraw, Victim::kSource, Act::kDispose,
         [&](ScriptAtom source, ScriptAtom, ScriptAtom trap) {
             // The identity matrix and the two nulls are valid fillers that bring the trap to the
             // fifth place, the clip rectangle.
             return std::vector<ScriptAtom>{source, objectValue(numbers({{"a", 1}, {"b", 0}, {"c", 0}, {"d", 1}, {"tx", 0}, {"ty", 0}})),
                                            ScriptAtom::null(), ScriptAtom::null(), trap};
         },
         "-3"},
    };
    for (const auto& c : cases) {
        // The bitmaps are made anew for every case, because the trap leaves one of them disposed
        // or rebuilt.
        ScriptObject* destination = gradient(4, 4, true);
        ScriptObject* source = gradient(4, 4, true);
        ScriptObject* alpha = bitmap(4, 4, true, 0x80FFFFFF);
        ScriptObject* victim = c.victim == Victim::kDestination ? destination : c.victim == Victim::kSource ? source : alpha;
        // A simple capture names a variable and not a member such as c.act, so the value is copied
        // to a local that the getter can keep.
        const Act act = c.act;
        // One object serves as a point, rectangle, matrix or palette array: the keys cover the
        // members of those kinds, and the length of 256 lets it pass where an array is read. More
        // than one getter may run in a call; a repeated dispose does no harm.
        ScriptObject* trap = numbers({{"length", 256}});
        for (const char* key : {"x", "y", "width", "height", "0", "a", "b", "c", "d", "tx", "ty"}) {
            addGetter(trap, key, [this, victim, act] {
                if (act == Act::kDispose) {
                    (void)call(victim, Method::kDispose, {});
                } else {
                    (void)callNative(kBitmapDataClass, 0, objectValue(victim), {number(8), number(8)}, true);
                }
            }, 1);
        }
        // The arguments are built before the call and building them reads nothing from the trap,
        // so the getters first run inside the native.
        EXPECT_EQ(answer(destination, c.method, c.args(objectValue(source), objectValue(alpha), objectValue(trap))), c.code)
            << c.label;
    }
}

TEST_F(LegacyBitmapDataNativesTest, ThresholdOperationsByText) {
    // Source pixels (opaque) 0xFF000000 + i; threshold 0xFF000002 on the blue channel mask.
    const struct {
        // The mask 0xFF leaves blue values 0, 1, 2 and 3 to be compared with 2. So "<" matches 0
        // and 1, "!=" matches three values and ">=" matches 2 and 3. The reversed "=>" and the
        // empty text are not refused and change two pixels as well.
        const char* operation;
        const char* changed;
    } cases[] = {{"<", "2"}, {">", "1"}, {"==", "1"}, {"!=", "3"}, {"<=", "3"}, {">=", "2"}, {"=>", "2"}, {"", "2"}};
    for (const auto& c : cases) {
        // Both bitmaps are new for each operation, so the count answered never depends on what an
        // earlier case wrote.
        ScriptObject* source = bitmap(4, 1, false, 0);
        for (int32_t x = 0; x < 4; ++x) pixels(source).setPixel32(x, 0, 0xFF000000u + uint32_t(x));
        ScriptObject* target = bitmap(4, 1, false, 0xFFFFFFFF);
        EXPECT_EQ(answer(target, Method::kThreshold,
                         {objectValue(source), rect(0, 0, 4, 1), point(0, 0), text(c.operation), number(2),
                          number(0xFFFF0000), number(0xFF)}),
                  c.changed)
            << c.operation;
    }
}

TEST_F(LegacyBitmapDataNativesTest, PaletteMapMergeAndNoiseLimits) {
    ScriptObject* source = bitmap(2, 1, false, 0xFF102030);
    ScriptObject* mapped = bitmap(2, 1, false, 0xFF000000);
    // Entries left at 0 would turn a channel black, so only the two entries that the source pixel
    // 0xFF102030 uses are filled: red 0x10 and green 0x20. The values carry their colour already
    // shifted into place.
    std::vector<double> red(256, 0), green(256, 0);
    red[0x10] = 0x00AA0000;
    green[0x20] = 0x0000BB00;
    // Blue and alpha are unmapped: they keep their own values.
    EXPECT_EQ(answer(mapped, Method::kPaletteMap,
                     {objectValue(source), rect(0, 0, 2, 1), point(0, 0), array(red), array(green)}),
              "-1");
    // The call answered -1 although it did its work, so the pixel is the proof: 0xAA from the red
    // table, 0xBB from the green table and blue 0x30 unchanged.
    EXPECT_EQ(pixels(mapped).getPixel32(1, 0), 0xFFAABB30u);

    // A red multiplier of 300 is taken as 256: red comes wholly from the source.
    ScriptObject* merged = bitmap(1, 1, false, 0xFF000000);
    (void)call(merged, Method::kMerge,
               {objectValue(bitmap(1, 1, false, 0xFFC08040)), rect(0, 0, 1, 1), point(0, 0), number(300), number(128),
                number(0)});
    // Red 0xC0 * 256 / 256 stays 0xC0. Green mixes halves, (0x80 * 128 + 0 * 128) / 256 = 0x40. A
    // blue multiplier of 0 keeps the destination's 0.
    EXPECT_EQ(pixels(merged).getPixel32(0, 0), 0xFFC04000u);

    // Noise equals the engine's noise for the seed, with high raised to low.
    ScriptObject* noisy = bitmap(6, 5, true, 0);
    // Low is 200 and high only 100. The reference below passes 200 for both, so equal pixels show
    // that high was raised and that low was not lowered.
    EXPECT_EQ(answer(noisy, Method::kNoise, {number(77), number(200), number(100), number(15)}), "0");
    auto engine = std::make_shared<NativeBitmapData>(10, 6, 5, true, 0);
    surfaceNoise(*engine->surface(), SRECT{0, 6, 0, 5}, 77, 200, 200, 15, false);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(pixels(noisy).getPixel32(x, y), engine->getPixel32(x, y));

    // Perlin noise with 40 octaves is noise with 30.
    ScriptObject* many = bitmap(8, 8, false, 0);
    ScriptObject* thirty = bitmap(8, 8, false, 0);
    // Everything but the octaves is fixed, the seed and offsets included, so two targets can
    // differ only if the octave count makes a difference.
    const auto perlin = [&](ScriptObject* target, double octaves) {
        return answer(target, Method::kPerlinNoise,
                      {number(4), number(4), number(octaves), number(9), ScriptAtom::boolean(false),
                       ScriptAtom::boolean(true), number(7), ScriptAtom::boolean(false), point(1.5, 2)});
    };
    EXPECT_EQ(perlin(many, 40), "0");
    EXPECT_EQ(perlin(thirty, 30), "0");
    EXPECT_EQ(words(many), words(thirty));
}

TEST_F(LegacyBitmapDataNativesTest, CloneFloodFillBoundsAndHitTests) {
    // Half alpha makes the clone's pixels show whether the premultiplied values are taken over as
    // stored or lose precision on the way.
    ScriptObject* original = gradient(3, 2, true, 0x80);
    ScriptObject* prototype = newObject();
    (void)original->setPrototype(objectValue(prototype), 0);
    ScriptObject* copy = NativeCallRecord::objectOfValue(call(original, Method::kClone, {}));
    ASSERT_NE(copy, nullptr);
    // The clone takes the prototype of the object it was called on, here one set by hand, so
    // script subclasses survive cloning.
    EXPECT_EQ(copy->getPrototype(), prototype);
    EXPECT_EQ(words(copy), words(original));
    EXPECT_NE(legacyBitmapOf(copy), legacyBitmapOf(original));

    ScriptObject* canvas = bitmap(4, 4, true, 0);
    // The four opaque pixels form a bar down column 2. It parts columns 0 and 1 from column 3, and
    // the fill, bounds and hit checks below build on that layout.
    pixels(canvas).setPixel32(2, 0, 0xFF000000);
    pixels(canvas).setPixel32(2, 1, 0xFF000000);
    pixels(canvas).setPixel32(2, 2, 0xFF000000);
    pixels(canvas).setPixel32(2, 3, 0xFF000000);
    // The fill from (0, 0) spreads over the clear pixels of columns 0 and 1 and stops at the bar,
    // so (1, 3) is coloured and (3, 0) stays clear.
    EXPECT_EQ(answer(canvas, Method::kFloodFill, {number(0), number(0), number(0x80FF0000)}), "1");
    EXPECT_EQ(pixels(canvas).getPixel32(1, 3), 0x80FF0000u);
    EXPECT_EQ(pixels(canvas).getPixel32(3, 0), 0u);
    EXPECT_EQ(answer(canvas, Method::kFloodFill, {number(0), number(0), number(0x80FF0000)}), "0") << "nothing changes";
    // With the full mask, pixels equal to the fill colour take up columns 0 to 1 and all four
    // rows, hence width 2 and height 4.
    EXPECT_EQ(recordedArgs(call(canvas, Method::kGetColorBoundsRect, {number(0xFFFFFFFF), number(0x80FF0000)})),
              "0,0,2,4");
    // The false turns the search around: it looks for pixels whose alpha is not 0. The bar now
    // counts beside the filled area, so the width grows to 3.
    EXPECT_EQ(recordedArgs(call(canvas, Method::kGetColorBoundsRect,
                                {number(0xFF000000), number(0), ScriptAtom::boolean(false)})),
              "0,0,3,4");

    // The threshold is a least alpha, and the filled area's 0x80 stays below 255, so in those
    // cases only the bar can hit. A threshold of 0 still does not make a clear pixel hit. The
    // placed 1 by 1 bitmaps are opaque despite their fill of 0 and therefore count as solid.
    const struct {
        const char* label;
        std::vector<ScriptAtom> args;
        const char* hit;
    } cases[] = {
        {"an opaque pixel", {point(0, 0), number(128), point(2, 1)}, "true"},
        {"a clear pixel", {point(0, 0), number(0), point(3, 1)}, "false"},
        {"a rectangle over the bar", {point(0, 0), number(255), rect(2, 2, 1, 1)}, "true"},
        {"a placed bitmap", {point(0, 0), number(255), objectValue(bitmap(1, 1, false, 0)), point(2, 3)}, "true"},
        {"a placed bitmap off the bar", {point(0, 0), number(255), objectValue(bitmap(1, 1, false, 0)), point(3, 3)},
         "false"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(canvas, Method::kHitTest, c.args), c.hit) << c.label;
}

TEST_F(LegacyBitmapDataNativesTest, DrawThroughAMatrixAndColourTransformMatchesTheEnginesDraw) {
    ScriptObject* source = gradient(3, 2, false);
    // The first four numbers are multipliers and the last four offsets: red is halved and blue
    // raised by 16, while green and alpha stay as they are.
    ScriptObject* colours = newObject();
    (void)callNative(1105, 0, objectValue(colours),
                     {number(0.5), number(1), number(1), number(1), number(0), number(0), number(16), number(0)}, true);
    ScriptObject* target = bitmap(8, 6, true, 0);
    const ScriptAtom matrix =
        objectValue(numbers({{"a", 2}, {"b", 0}, {"c", 0}, {"d", 2}, {"tx", 1}, {"ty", 1}}));
    EXPECT_EQ(answer(target, Method::kDraw, {objectValue(source), matrix, objectValue(colours)}), "0");
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            // The matrix doubles the 3 by 2 source and moves it by one pixel, so it covers columns
            // 1 to 6 and rows 1 to 4; the rest must stay clear.
            const bool inside = x >= 1 && x < 7 && y >= 1 && y < 5;
            uint32_t expected = 0;
            if (inside) {
                // Undoes the matrix: target (3, 1) comes from source (1, 0), which is 0xFF100001.
                // Halving red 16 gives 8 and blue becomes 1 + 16 = 17, so 0xFF080011 is expected.
                const uint32_t shown = pixels(source).getPixel32((x - 1) / 2, (y - 1) / 2);
                const uint32_t red = ((shown >> 16) & 0xFF) / 2, blue = std::min<uint32_t>((shown & 0xFF) + 16, 255);
                expected = 0xFF000000 | red << 16 | (shown & 0xFF00) | blue;
            }
            const uint32_t drawn = pixels(target).getPixel32(x, y);
            // Channels are compared one by one with a tolerance of 1, since the engine may round
            // the halved or premultiplied values differently from the integer sums above.
            for (int shift : {0, 8, 16, 24})
                EXPECT_NEAR(double((drawn >> shift) & 0xFF), double((expected >> shift) & 0xFF), 1.0)
                    << x << "," << y;
        }

    // A clip is drawn as the engine draws its node, at the player's supersampling factor: a slanted
    // edge of a drawn triangle shows it.
    SObject& node = nodeOf("0.c");
    GraphicsCommandList& list = node.ensureGraphics().commands();
    ASSERT_TRUE(list.beginSolidFill(0x0000FF, false, 100));
    // The corners are in twips, so 70 is 3.5 pixels before the matrix doubles it. The path returns
    // to its start to close the triangle.
    for (const SPOINT& corner : {SPOINT{0, 0}, SPOINT{70, 10}, SPOINT{10, 75}, SPOINT{0, 0}}) {
        // The origin appears twice in the list. The command count is 1 only right after the fill
        // begins, so the first corner becomes the moveTo and the last, equal one a lineTo.
        ASSERT_TRUE(corner.x == 0 && corner.y == 0 && list.commandCount() == 1 ? list.moveTo(corner.x, corner.y)
                                                                                 : list.lineTo(corner.x, corner.y));
    }
    ASSERT_TRUE(list.endFill());
    std::vector<std::vector<uint32_t>> byFactor;
    for (int32_t factor : {1, 4}) {
        // The factor is set on the player for the native, and the same value goes into the
        // reference's settings below. The start colour, matrix and clip also match, so the two
        // drawings must agree exactly.
        geometryRuntime().drawFactor = factor;
        ScriptObject* drawnClip = bitmap(8, 8, true, 0x40000000);
        EXPECT_EQ(answer(drawnClip, Method::kDraw, {text("c"), matrix}), "0");
        auto reference = std::make_shared<NativeBitmapData>(10, 8, 8, true, 0x40000000);
        SurfaceDrawSettings settings;
        ASSERT_TRUE(readMatrixValue(runtime(), matrix, &settings.matrix));
        settings.clip = SRECT{0, 8, 0, 8};
        settings.factor = factor;
        ASSERT_TRUE(drawIntoSurface(node, *reference->surface(), settings));
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                EXPECT_EQ(pixels(drawnClip).getPixel32(x, y), reference->getPixel32(x, y)) << factor << ": " << x << "," << y;
        byFactor.push_back(words(drawnClip));
    }
    // Agreement with the reference would also hold if the factor had no effect; this shows that 1
    // and 4 really give different edges.
    EXPECT_NE(byFactor[0], byFactor[1]);
}

TEST_F(LegacyBitmapDataNativesTest, FiltersApplyIntoTheDestinationAndReportTheirRectangle) {
    ScriptObject* blur = newObject();
    (void)callNative(1102, 0, objectValue(blur), {}, true);
    // filterRecordOfKind is asked for a blur record further down, so the constructor must first
    // have turned the plain object into a blur filter.
    ASSERT_EQ(blur->kind(), ScriptObjectKind::kBlurFilter);
    ScriptObject* source = bitmap(9, 9, true, 0);
    // A single white pixel in the middle of a clear bitmap: whatever alpha turns up around it in
    // the target can only have come from the blur.
    pixels(source).setPixel32(4, 4, 0xFFFFFFFF);
    const std::vector<uint32_t> sourceBefore = words(source);
    ScriptObject* target = bitmap(9, 9, true, 0);
    EXPECT_EQ(answer(target, Method::kApplyFilter, {objectValue(source), rect(0, 0, 9, 9), point(0, 0), objectValue(blur)}),
              "0");
    EXPECT_EQ(words(source), sourceBefore);
    // Only the alpha byte is looked at. The centre has to lose some of its 255 and the neighbour
    // to gain some, while the corner four pixels away stays out of reach.
    const uint32_t centre = pixels(target).getPixel32(4, 4) >> 24;
    const uint32_t beside = pixels(target).getPixel32(3, 4) >> 24;
    EXPECT_GT(centre, 0u);
    EXPECT_LT(centre, 255u) << "the white pixel is spread";
    EXPECT_GT(beside, 0u);
    EXPECT_EQ(pixels(target).getPixel32(0, 0), 0u);

    // The rectangle a filter affects, as the filter's own bounds give it; nothing for an empty area.
    const NativeBitmapFilter* record = filterRecordOfKind(*blur, ScriptObjectKind::kBlurFilter);
    ASSERT_NE(record, nullptr);
    SRECT grown;
    // The area x 2, y 2, 3 by 3 becomes the SRECT 2, 5, 2, 5. The result is turned back into x, y,
    // width and height to compare with the script's rectangle.
    ASSERT_TRUE(record->computeBounds(SRECT{0, 9, 0, 9}, SRECT{2, 5, 2, 5}, grown, 1, {}));
    EXPECT_EQ(recordedArgs(call(target, Method::kGenerateFilterRect, {rect(2, 2, 3, 3), objectValue(blur)})),
              std::to_string(grown.xmin) + "," + std::to_string(grown.ymin) + "," +
                  std::to_string(grown.xmax - grown.xmin) + "," + std::to_string(grown.ymax - grown.ymin));
    EXPECT_LT(grown.xmin, 2);
    // The area starts at 20 on a 9 by 9 bitmap, so nothing of it lies inside and the call answers
    // -1 instead of an object.
    EXPECT_EQ(answer(target, Method::kGenerateFilterRect, {rect(20, 20, 3, 3), objectValue(blur)}), "-1");
}

TEST_F(LegacyBitmapDataNativesTest, DrawingAClipWithAChildTheScriptMayNotReadIsRefused) {
    ScriptObject* target = bitmap(2, 2, true, 0x40FF0000);
    const std::vector<uint32_t> before = words(target);
    // The refusal is set on the child "0.a.b" and not on the drawn clip, so drawing "a" has to
    // check the nodes below it before any pixel changes.
    geometryRuntime().refusedObjects.push_back(object("0.a.b"));
    EXPECT_EQ(answer(target, Method::kDraw, {text("a")}), "-5");
    EXPECT_EQ(geometryRuntime().refusalsReported, 1);
    EXPECT_EQ(words(target), before);
    EXPECT_EQ(answer(target, Method::kDraw, {text("c")}), "0") << "a clip beside it";

    // A clip whose legacy object was never made is compared by its movie's context, and the check
    // makes no clip objects: one made by the draw would carry the caller's contexts.
    runtime().setCurrentSecurityContext(standInContext(1));
    ScriptThread* shown = loadLevel(3, clipsMovie(10));
    ASSERT_NE(shown, nullptr);
    SObject& child = nodeOf("3.a.b");
    // The check below depends on this child having no script object yet. Looking it up with
    // object() would make one, so the test goes through nodeOf.
    ASSERT_EQ(child.scriptObject(), nullptr);
    EXPECT_EQ(answer(target, Method::kDraw, {objectValue(object("3.a"))}), "0") << "a movie of no context";
    // The caller runs in context 1 and the movie now has context 2. Being different is not enough
    // to refuse; that happens once the runtime is told to refuse context 2.
    geometryRuntime().movieContexts[&shown->movie()] = standInContext(2);
    EXPECT_EQ(answer(target, Method::kDraw, {objectValue(object("3.a"))}), "0") << "a context the caller may read";
    geometryRuntime().refusedContext = standInContext(2);
    EXPECT_EQ(answer(target, Method::kDraw, {objectValue(object("3.a"))}), "-5");
    // One refusal for "a" and one for "3.a"; the draws that succeeded in between reported none.
    EXPECT_EQ(geometryRuntime().refusalsReported, 2);
    EXPECT_EQ(child.scriptObject(), nullptr);
    // Neither the refused draws nor the accepted ones have altered the target, whose half-clear
    // red would show any drawing on top of it.
    EXPECT_EQ(words(target), before);
}

// A mask's shapes clip what is drawn, so a masked node's mask is read wherever it lives; the drawn
// clip's own mask is not drawn, and a mask's own mask is not followed.
TEST_F(LegacyBitmapDataNativesTest, DrawingReadsTheMasksOfTheNodesBelowTheDrawnClip) {
    // The draws that succeed here are judged by their answer alone; the pixels are not compared.
    ScriptObject* target = bitmap(2, 2, true, 0x40FF0000);
    ScriptThread* other = loadLevel(3, clipsMovie(10));
    ASSERT_NE(other, nullptr);
    ScriptObject* refused = object("3.c");
    geometryRuntime().refusedObjects.push_back(refused);
    const auto drawn = [&](const char* path) { return answer(target, Method::kDraw, {text(path)}); };

    // Clip "b" lies inside the drawn "a", so its mask in level 3 has to be checked although it is
    // outside the drawn subtree. Drawing "c" does not meet that mask.
    ASSERT_TRUE(nodeOf("0.a.b").setMask(&nodeOf("3.c")));
    EXPECT_EQ(drawn("a"), "-5") << "b inside a is masked by an unreadable clip";
    EXPECT_EQ(drawn("c"), "0");
    // Taking the mask away makes "a" drawable again, which shows that the refusal came from the
    // mask and not from "a" or "b".
    ASSERT_TRUE(nodeOf("0.a.b").setMask(nullptr));
    EXPECT_EQ(drawn("a"), "0");

    ASSERT_TRUE(nodeOf("0.a").setMask(&nodeOf("3.c")));
    EXPECT_EQ(drawn("a"), "0") << "the drawn clip's own mask";
    ASSERT_TRUE(nodeOf("0.a").setMask(nullptr));

    // A chain of two: "b" is masked by the readable "0.c", which in turn is masked by the refused
    // clip. The check stops after the first link.
    ASSERT_TRUE(nodeOf("0.a.b").setMask(&nodeOf("0.c")));
    ASSERT_TRUE(nodeOf("0.c").setMask(&nodeOf("3.c")));
    EXPECT_EQ(drawn("a"), "0") << "the mask's mask";
    EXPECT_EQ(geometryRuntime().refusalsReported, 1);
}

TEST_F(LegacyBitmapDataNativesTest, LibraryBitmapsAreCopiesOfTheMoviesExportedPictures) {
    // The test keeps its pointer to the exported picture so that it can later tell whether a write
    // to the loaded bitmap reached it.
    auto shown = std::make_shared<NativeBitmapData>(10, 3, 2, true, 0x80FF0000);
    CharacterRecord picture;
    picture.kind = CharacterKind::BitmapObject;
    picture.bitmap = std::make_shared<BitmapRef>(shown, nullptr);
    level0_->movie().dictionary().exportCharacter(picture, "picture");
    // The native is called on the class object and takes the new bitmap's prototype from its
    // prototype member, so a subclass gets instances of its own kind.
    ScriptObject* classObject = newObject();
    ScriptObject* prototype = newObject();
    (void)classObject->setVariable(name("prototype"), objectValue(prototype), 0);
    const auto load = [&](ScriptAtom linkage) {
        return NativeCallRecord::objectOfValue(callNative(kBitmapDataClass, static_cast<int32_t>(Method::kLoadBitmap),
                                                          objectValue(classObject), {linkage}, false, level0_));
    };
    ScriptObject* loaded = load(text("picture"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getPrototype(), prototype);
    EXPECT_EQ(answer(loaded, Method::kGetWidth, {}), "3");
    // The expected text is the signed form of 0x80FF0000, which is -2130771968. Alpha 0x80 with
    // full red comes through premultiplied storage unchanged.
    EXPECT_EQ(answer(loaded, Method::kGetPixel32, {number(2), number(1)}), std::to_string(int32_t(0x80FF0000u)));
    // Writes reach the copy only.
    (void)call(loaded, Method::kSetPixel32, {number(0), number(0), number(0xFF0000FF)});
    EXPECT_EQ(shown->getPixel32(0, 0), 0x80FF0000u);
    // An unknown linkage name gives no object instead of an empty bitmap, and the call without
    // arguments below ends the same way.
    EXPECT_EQ(load(text("missing")), nullptr);
    EXPECT_EQ(NativeCallRecord::objectOfValue(callNative(kBitmapDataClass, static_cast<int32_t>(Method::kLoadBitmap),
                                                         objectValue(classObject), {}, false, level0_)),
              nullptr);
}

}  // namespace bitmap_data_natives_test
}  // namespace lumio::testing
