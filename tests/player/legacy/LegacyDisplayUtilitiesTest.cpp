/*
 * Tests the free functions that legacy display natives share: blend mode names and parsing,
 * arguments that name a clip or hold a bitmap, colour transform conversion and the copy of a
 * load's target path. Most tests run a table of labelled values through one function and print the
 * label when a row fails. Clips come from the geometry fixture's stage, where "0.a" to the helpers
 * is "_level0.a" to scripts. Several cases check what must stay untouched, such as an output byte
 * after a refusal or the number of owners of a bitmap.
 */
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/geom/ColorTransform.h"
#include "display/list/SObject.h"
#include "player/legacy/natives/LegacyBitmapHold.h"
#include "player/legacy/natives/LegacyColorTransform.h"
#include "player/legacy/natives/LegacyDisplayUtilities.h"
#include "player/legacy/natives/LegacyPendingRequest.h"
#include "player/movie/CharacterRecord.h"
#include "render/bitmap/BitmapRef.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SBitmapCore.h"
#include "tests/player/legacy/LegacyGeometryFixture.h"

namespace lumio::testing {
namespace display_utilities_test {

// Used as input only: NaN compares unequal to itself, so it could not serve as an expected value
// with EXPECT_EQ.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

class LegacyDisplayUtilitiesTest : public LegacyGeometryFixture {
protected:
    // "refused" or the mode parseBlendMode gives; a refusal must leave the byte alone.
    std::string parsed(ScriptAtom value) {
        // 77 lies outside the accepted modes 0 to 15, so finding it again after a refusal proves
        // that nothing was written.
        uint8_t mode = 77;
        if (!parseBlendMode(runtime(), value, &mode)) return mode == 77 ? "refused" : "refused, byte changed";
        return std::to_string(mode);
    }
    // The dot path of the clip a value stands for, "null" for null, "?" for other kinds.
    std::string clipShown(ScriptAtom value) {
        if (value.kind() == ScriptAtom::Kind::kNull) return "null";
        // Other kinds are shown as "kind " and their number, so a table can state that an integer
        // stayed "kind 0" and undefined stayed "kind 2".
        if (value.kind() != ScriptAtom::Kind::kMovieClip) return "kind " + std::to_string(int(value.kind()));
        return pathOf(runtime().legacyObjectOf(*value.toScriptThread()));
    }
};

TEST_F(LegacyDisplayUtilitiesTest, BlendModeNamesFollowTheDisplayListTableWithoutShader) {
    // A name's position is its mode number, so multiply is 3 and screen is 4. Moving an entry
    // changes what the test expects.
    const std::vector<std::string> expected = {"opaque", "normal",     "layer",  "multiply", "screen",
                                               "lighten", "darken",    "difference", "add",  "subtract",
                                               "invert", "alpha",      "erase",  "overlay",  "hardlight"};
    for (size_t mode = 0; mode < expected.size(); ++mode) {
        // Stops the test on a null name, since comparing a null char pointer with a std::string is
        // undefined behaviour.
        ASSERT_NE(legacyBlendModeName(static_cast<uint8_t>(mode)), nullptr);
        EXPECT_EQ(legacyBlendModeName(static_cast<uint8_t>(mode)), expected[mode]);
        // Every name parses back to its own number.
        EXPECT_EQ(parsed(text(expected[mode].c_str())), std::to_string(mode));
    }
    // 15 is the shader mode: it can be set by number but has no name. The values above it are no
    // modes at all.
    EXPECT_EQ(legacyBlendModeName(15), nullptr);
    EXPECT_EQ(legacyBlendModeName(16), nullptr);
    EXPECT_EQ(legacyBlendModeName(255), nullptr);
}

TEST_F(LegacyDisplayUtilitiesTest, ParseBlendModeByKind) {
    // The object offers a perfectly good mode name, yet its row expects a refusal: objects are not
    // turned into text here.
    ScriptObject* object = newObject();
    (void)object->setStringVariable("toString", "multiply");
    // Numbers are cut to whole ones before the range check, so 15.9 passes as 15 while 0.9 becomes
    // 0 and is refused. Mode 0 is reached through the name "opaque" alone. 4294967297 is 2^32 + 1,
    // and keeping just its low 32 bits would let it through as mode 1.
    const struct {
        const char* label;
        ScriptAtom value;
        const char* expected;
    } cases[] = {
        {"undefined", ScriptAtom::undefined(), "1"},
        {"null", ScriptAtom::null(), "1"},
        {"integer 1", integer(1), "1"},
        {"integer 15", integer(15), "15"},
        {"2.9 truncates", number(2.9), "2"},
        {"15.9 truncates", number(15.9), "15"},
        {"0", integer(0), "refused"},
        {"0.9 truncates to 0", number(0.9), "refused"},
        {"-1", integer(-1), "refused"},
        {"-0.5", number(-0.5), "refused"},
        {"16", integer(16), "refused"},
        {"NaN", number(kNaN), "refused"},
        {"infinity", number(kInfinity), "refused"},
        {"huge", number(4294967297.0), "refused"},
        {"name atom", name("screen"), "4"},
        {"opaque", text("opaque"), "0"},
        {"case differs", text("Normal"), "refused"},
        {"upper case", text("MULTIPLY"), "refused"},
        {"shader by name", text("shader"), "refused"},
        {"empty", text(""), "refused"},
        {"number text", text("3"), "refused"},
        {"true", ScriptAtom::boolean(true), "refused"},
        {"object", objectValue(object), "refused"},
    };
    for (const auto& c : cases) EXPECT_EQ(parsed(c.value), c.expected) << c.label;
    ScriptAtom clipValue;
    clipValue.makeMovieClip(runtime(), clip("0.a"));
    EXPECT_EQ(parsed(clipValue), "refused");
}

TEST_F(LegacyDisplayUtilitiesTest, BlendModeGetterAndSetterOnAClip) {
    SObject& node = nodeOf("0.a");
    // Reads the mode the way a script would on every use, so the tests see both the stored number
    // and the name made from it.
    const auto shownMode = [&] { return LegacyNativeCallFixture::textOf(legacyBlendModeValue(runtime(), node)); };
    EXPECT_EQ(shownMode(), "normal");
    EXPECT_TRUE(setLegacyBlendMode(runtime(), node, text("multiply")));
    EXPECT_EQ(node.auxiliary().blendMode, 3);
    EXPECT_EQ(shownMode(), "multiply");
    // A refused value keeps the mode.
    EXPECT_FALSE(setLegacyBlendMode(runtime(), node, text("Multiply")));
    EXPECT_EQ(node.auxiliary().blendMode, 3);
    // Undefined resets to normal.
    EXPECT_TRUE(setLegacyBlendMode(runtime(), node, ScriptAtom::undefined()));
    EXPECT_EQ(node.auxiliary().blendMode, 1);
    // The shader mode has no name: undefined before LMV 6, the empty string from 6 on.
    EXPECT_TRUE(setLegacyBlendMode(runtime(), node, integer(15)));
    // The stored mode stays 15 across both version changes; the version affects just how a
    // nameless mode is read.
    runtime().version = 5;
    EXPECT_TRUE(legacyBlendModeValue(runtime(), node).isUndefined());
    runtime().version = 6;
    const ScriptAtom empty = legacyBlendModeValue(runtime(), node);
    EXPECT_EQ(empty.kind(), ScriptAtom::Kind::kString);
    EXPECT_EQ(LegacyNativeCallFixture::textOf(empty), "");
    // "opaque" is accepted as mode 0, which reads back as undefined.
    EXPECT_TRUE(setLegacyBlendMode(runtime(), node, text("opaque")));
    EXPECT_EQ(node.auxiliary().blendMode, 0);
    // The version is still 6 here, so mode 0 reads as undefined where mode 15 gave the empty
    // string.
    EXPECT_TRUE(legacyBlendModeValue(runtime(), node).isUndefined());
}

TEST_F(LegacyDisplayUtilitiesTest, TargetPathArgumentsNameClipsOrNothing) {
    ScriptAtom clipA;
    clipA.makeMovieClip(runtime(), clip("0.a"));
    const struct {
        const char* label;
        ScriptAtom value;
        // The clip whose code makes the call. Relative paths start from it, which is why "b" is
        // found from "0.a" and missed from the level.
        ScriptThread* from;
        const char* clipOut;
        const char* nodePath;
    } cases[] = {
        {"absolute dot path", text("_level0.a.b"), level0_, "_level0.a.b", "0.a.b"},
        {"relative to the caller", text("b"), clip("0.a"), "_level0.a.b", "0.a.b"},
        {"slash path", text("/c"), level0_, "_level0.c", "0.c"},
        {"name value", name("a"), level0_, "_level0.a", "0.a"},
        {"no such clip", text("_level0.missing"), level0_, "null", ""},
        {"relative miss", text("b"), level0_, "null", ""},
        {"empty path", text(""), clip("0.c"), "null", ""},
        {"clip value", clipA, level0_, "_level0.a", "0.a"},
        {"number stays", integer(3), level0_, "kind 0", ""},
        {"undefined stays", ScriptAtom::undefined(), level0_, "kind 2", ""},
    };
    for (const auto& c : cases) {
        std::vector<ScriptAtom> args = {c.value};
        NativeCallRecord call = callRecord(args, c.from);
        // Must run before targetPathArgToClip, which overwrites the argument in place. Taking
        // c.value keeps the original text for the lookup.
        SObject* node = targetPathArgToNode(call, c.value);
        // An empty nodePath stands for "no node expected". Otherwise the node is found through the
        // fixture, independently of the function under test.
        SObject* expectedNode = *c.nodePath != '\0' ? clip(c.nodePath)->rootObject() : nullptr;
        EXPECT_EQ(node, expectedNode) << c.label;
        // Text is replaced by the clip it names, or by null when it names none. Numbers and
        // undefined are left as they are, so a caller has to look at the kind afterwards.
        targetPathArgToClip(call, &args[0]);
        EXPECT_EQ(clipShown(args[0]), c.clipOut) << c.label;
    }
}

TEST_F(LegacyDisplayUtilitiesTest, BitmapArgumentsByObjectKindAndByClipPath) {
    auto bitmap = std::make_shared<NativeBitmapData>(10, 4, 3, true, 0xff336699u);
    ASSERT_TRUE(bitmap->isValid());
    ScriptObject* bitmapObject = newObject();
    attachLegacyBitmap(*bitmapObject, bitmap);
    EXPECT_EQ(bitmapObject->kind(), ScriptObjectKind::kBitmapData);
    // A plain object with the same properties is no bitmap.
    ScriptObject* lookalike = numbers({{"width", 4}, {"height", 3}});

    // Clip c's node shows a bitmap object's record for this test (its node kind stays a clip's, so
    // that paths still find it).
    SObject& shown = nodeOf("0.c");
    // Kept so that the node can be given its own record back. The replacement is a local variable,
    // and a node still pointing at it after the test would read dead memory.
    const CharacterRecord* original = shown.character();
    const int32_t originalKind = shown.kind();
    CharacterRecord picture;
    picture.kind = CharacterKind::BitmapObject;
    picture.bitmap = std::make_shared<BitmapRef>(bitmap, nullptr);
    shown.setCharacter(&picture, originalKind);

    const struct {
        const char* label;
        ScriptAtom value;
        // Plain pointers, so that the table adds no owners to the count checked at the end.
        NativeBitmapData* expected;
    } cases[] = {
        {"BitmapData object", objectValue(bitmapObject), bitmap.get()},
        {"plain object", objectValue(lookalike), nullptr},
        {"path of a bitmap node", text("_level0.c"), bitmap.get()},
        {"path of a clip", text("_level0.a"), nullptr},
        {"path of nothing", text("_level0.nothing"), nullptr},
        {"number", integer(27), nullptr},
        {"null", ScriptAtom::null(), nullptr},
    };
    for (const auto& c : cases) {
        std::vector<ScriptAtom> args = {c.value};
        NativeCallRecord call = callRecord(args);
        // Asked without and then with a refresh: the flag may change how the bitmap stores its
        // pixels but not which bitmap is found.
        EXPECT_EQ(resolveBitmapArg(call, c.value, false).get(), c.expected) << c.label;
        EXPECT_EQ(resolveBitmapArg(call, c.value, true).get(), c.expected) << c.label << " (refreshed)";
    }
    // A bitmap found through a node holds the bitmap only: the node's picture (a listener that tells
    // its owner of every change) goes when the node lets go of it.
    std::vector<ScriptAtom> pathArgs = {text("_level0.c")};
    NativeCallRecord pathCall = callRecord(pathArgs);
    const std::shared_ptr<NativeBitmapData> held = resolveBitmapArg(pathCall, pathArgs[0], false);
    // Watches the node's picture without owning it. Once the record lets go it must expire at
    // once, even though the resolved bitmap is still held.
    const std::weak_ptr<BitmapRef> pictureLeft = picture.bitmap;
    picture.bitmap.reset();
    EXPECT_TRUE(pictureLeft.expired());
    EXPECT_EQ(held, bitmap);
    // Put back before picture goes out of scope and before the count below.
    shown.setCharacter(original, originalKind);
    // The object lets go of its bitmap when it goes: the test holds the last reference.
    bitmapObject->clear();
    // The picture and the object have both let go by now, so a higher count would mean that one of
    // the calls above left a reference behind.
    EXPECT_EQ(bitmap.use_count(), 2);  // the test's and the one held above
}

TEST_F(LegacyDisplayUtilitiesTest, RefreshMakesASharedImageTheBitmapsOwn) {
    auto image = std::make_shared<SBitmapCore>();
    ASSERT_TRUE(image->initialize(SBitmapFormat::Argb32, 2, 1, nullptr, false, true));
    // Built around an existing image, so the bitmap starts out sharing pixels it does not own
    // alone.
    auto bitmap = std::make_shared<NativeBitmapData>(image);
    ScriptObject* bitmapObject = newObject();
    attachLegacyBitmap(*bitmapObject, bitmap);
    std::vector<ScriptAtom> args = {objectValue(bitmapObject)};
    NativeCallRecord call = callRecord(args);
    // Without a refresh the bitmap is handed out still sharing its image, as the next line checks.
    EXPECT_EQ(resolveBitmapArg(call, args[0], false).get(), bitmap.get());
    EXPECT_TRUE(bitmap->hasSharedImage());
    EXPECT_EQ(resolveBitmapArg(call, args[0], true).get(), bitmap.get());
    // The refresh swaps the storage inside the same bitmap object, so those who already hold it
    // see its own surface from now on.
    EXPECT_FALSE(bitmap->hasSharedImage());
    EXPECT_TRUE(bitmap->hasSurface());
}

TEST_F(LegacyDisplayUtilitiesTest, ColourTransformRecordToEngineForm) {
    const double huge = 1e10;
    // Multipliers are scaled by 256 and cut, so 1.5 gives 384 and 0.999 (255.744) gives 255;
    // offsets are cut without scaling. Each result then goes through 32 bits and keeps the low 16,
    // so 70000 becomes 70000 - 65536 = 4464. 1e10 stops at 0x7fffffff, whose low half 0xffff reads
    // as -1, and -1e10 stops at 0x80000000, whose low half is 0.
    const struct {
        const char* label;
        double multiplier;
        double offset;
        int16_t multiply;
        int16_t add;
    } cases[] = {
        {"identity", 1, 0, 256, 0},
        {"1.5 and an offset truncated toward zero", 1.5, -20.7, 384, -20},
        {"offsets are not scaled", 0.5, 300.9, 128, 300},
        {"0.999", 0.999, 0.999, 255, 0},
        {"NaN is 0", kNaN, kNaN, 0, 0},
        {"low 16 bits of a wide value", 1, 70000, 256, 4464},
        {"negative multiplier", -1, -255, -256, -255},
        {"saturated high: low bits of 0x7fffffff", huge, huge, -1, -1},
        {"saturated low: low bits of 0x80000000", -huge, -huge, 0, 0},
        {"infinity saturates", kInfinity, -kInfinity, -1, 0},
    };
    for (const auto& c : cases) {
        LegacyColorTransformRecord record;
        // Green alone is changed; red keeps the record's identity of 256 and 0, which shows that
        // the channels are not mixed up.
        record.greenMultiplier = c.multiplier;
        record.greenOffset = c.offset;
        ColorTransform out;
        out.channels.red = {7, 7};  // overwritten with the record's identity
        const ColorTransform& engine = toEngineColorTransform(record, out);
        // The function answers its own output argument, so callers may use the result directly for
        // as long as out lives.
        EXPECT_EQ(&engine, &out);
        EXPECT_EQ(out.channels.green.multiply, c.multiply) << c.label;
        EXPECT_EQ(out.channels.green.add, c.add) << c.label;
        EXPECT_EQ(out.channels.red.multiply, 256) << c.label;
        EXPECT_EQ(out.channels.red.add, 0) << c.label;
    }
    // The flags word follows the fields.
    const struct {
        double alphaMultiplier;
        double blueOffset;
        // Decided by the converted values, not by the record's: 1.001 becomes 256 and 0.5 becomes
        // 0, both identity, so no bit is set. Alpha carries the multiplier and blue the offset, so
        // a change in one channel is enough for its bit.
        int32_t flags;
    } flagCases[] = {{1, 0, 0}, {0.5, 0, ColorTransform::kMultiplierBit}, {1, 3, ColorTransform::kOffsetBit},
                     {0, -1, ColorTransform::kMultiplierBit | ColorTransform::kOffsetBit},
                     {1.001, 0.5, 0}};
    for (const auto& c : flagCases) {
        LegacyColorTransformRecord record;
        record.alphaMultiplier = c.alphaMultiplier;
        record.blueOffset = c.blueOffset;
        ColorTransform out;
        // Stale bits that must vanish: the word is written whole, and adding bits to the old value
        // would fail the rows that expect 0.
        out.flags = 0x55;
        EXPECT_EQ(toEngineColorTransform(record, out).flags, c.flags) << c.alphaMultiplier << " " << c.blueOffset;
    }
}

TEST_F(LegacyDisplayUtilitiesTest, LoadTargetIsCopied) {
    auto load = std::make_unique<LoadListenerRecord>(runtime());
    load->targetPath = "/a/b";
    // Taken before the record's path changes. The copy must own its text, or it would follow the
    // record to "_level2" or point at storage the record has given up.
    const LumioString copy = copyLoadTarget(*load);
    load->targetPath = "_level2";
    EXPECT_STREQ(copy.c_str(), "/a/b");
}

}  // namespace display_utilities_test
}  // namespace lumio::testing
