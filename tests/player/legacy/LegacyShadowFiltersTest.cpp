/*
 * Checks the drop shadow, blur, glow and bevel filter classes through their numbered native
 * methods: 0 constructs, an odd number reads a property and the even number above it writes the
 * same one. Values go in as script atoms through the fixture's construct, set and call, and come
 * back either through a getter or from the native filter that the script object holds. The native
 * record is examined where a getter cannot show the stored form, such as alpha packed above a
 * colour or strength in fixed point. Table rows build their own object, so no row sees what
 * another one wrote.
 */
#include <cmath>
#include <string>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/ShadowKinds.h"
#include "tests/player/legacy/LegacyFilterFixture.h"

namespace lumio {
namespace {

using testing::kBevelClass;
using testing::kBlurClass;
using testing::kDropShadowClass;
using testing::kGlowClass;

class LegacyShadowFiltersTest : public testing::LegacyFilterFixture {};

// A fresh object's property, read through its getter.
struct DefaultCase {
    uint32_t classId;
    // The odd method number of the property's getter; its setter, where a test needs it, is this
    // number plus one.
    int64_t getter;
    double expected;  // booleans as 0 and 1
};

TEST_F(LegacyShadowFiltersTest, FreshObjectsReadTheirClassDefaults) {
    // EXPECT_EQ compares doubles exactly, so a plain 45 would fail here: the default angle falls
    // short of it by about 2.3e-8 degrees.
    const double angle = 44.99999997722789;  // 0.785398163 radians, not a quarter of pi
    const DefaultCase cases[] = {
        {kDropShadowClass, 1, 4},  {kDropShadowClass, 3, angle}, {kDropShadowClass, 5, 0},  {kDropShadowClass, 7, 1},
        {kDropShadowClass, 9, 1},  {kDropShadowClass, 11, 0},    {kDropShadowClass, 13, 0}, {kDropShadowClass, 15, 4},
        {kDropShadowClass, 17, 4}, {kDropShadowClass, 19, 1},    {kDropShadowClass, 21, 0},
        {kBlurClass, 1, 4},        {kBlurClass, 3, 4},           {kBlurClass, 5, 1},
        {kGlowClass, 1, 0xff0000}, {kGlowClass, 3, 1},           {kGlowClass, 5, 1},        {kGlowClass, 7, 0},
        {kGlowClass, 9, 0},        {kGlowClass, 11, 6},          {kGlowClass, 13, 6},       {kGlowClass, 15, 2},
        {kBevelClass, 1, 4},       {kBevelClass, 3, angle},      {kBevelClass, 5, 0xffffff}, {kBevelClass, 7, 1},
        {kBevelClass, 9, 0},       {kBevelClass, 11, 1},         {kBevelClass, 13, 1},      {kBevelClass, 15, 1},
        {kBevelClass, 17, 0},      {kBevelClass, 19, 4},         {kBevelClass, 21, 4},
    };
    for (const DefaultCase& c : cases) {
        ScriptObject* object = construct(c.classId, {});
        EXPECT_EQ(numberOf(get(c.classId, object, c.getter)), c.expected) << c.classId << " getter " << c.getter;
    }
    // The bevel's type is text, so it has no place in the table of doubles and is checked apart.
    EXPECT_EQ(textOf(get(kBevelClass, construct(kBevelClass, {}), 23)), "inner");
    EXPECT_EQ(construct(kGlowClass, {})->kind(), ScriptObjectKind::kGlowFilter);
    // The runtime counts through nativeInstanceCreated. This asks for at least one report and
    // leaves the exact number open, so adding rows above does not disturb it.
    EXPECT_GT(runtime().nativeInstancesCreated, 0);
}

// A value written through a setter and read back through its getter.
struct WriteCase {
    uint32_t classId;
    int64_t setter;
    double value;
    // What the getter answers after clamping and rounding, compared exactly; it must be the stored
    // value converted back, not the value written.
    double expected;
};

TEST_F(LegacyShadowFiltersTest, SettersConvertAndClampAsTheGettersReadBack) {
    // Worked rows: 405 less one turn of 360 is 45; 0.5 * 255 is 127.5, cut to 127; 1.999 * 256 is
    // 511.744, cut to 511, and 511 / 256 reads 1.99609375; 4294967299 is 2^32 + 3, which wraps to
    // 3; 305419896 is 0x12345678, whose low 24 bits 0x345678 are 3430008. The -30 row differs in
    // its last digits because the angle passes through another unit and back.
    const WriteCase cases[] = {
        // Angles in degrees, the remainder after whole turns keeping its sign.
        {kDropShadowClass, 4, 405, 45},
        {kDropShadowClass, 4, -30, -29.999999999999996},
        {kBevelClass, 4, 90, 90},
        // Alphas stored as bytes: 0.5 is 127.
        {kDropShadowClass, 8, 0.5, 127 / 255.0},
        {kDropShadowClass, 8, 2, 1},
        {kDropShadowClass, 8, -1, 0},
        {kDropShadowClass, 8, NAN, 0},
        {kBevelClass, 12, 0.5, 127 / 255.0},
        // Strength in 8.8 fixed point within 0..255.
        {kDropShadowClass, 20, 300, 255},
        {kDropShadowClass, 20, 1.999, 1.99609375},
        {kGlowClass, 16, -2, 0},
        // Quality within 0..15 after the integer conversion.
        {kDropShadowClass, 10, 20, 15},
        {kDropShadowClass, 10, -3, 0},
        {kBlurClass, 6, 7.9, 7},
        {kBevelClass, 14, 4294967299.0, 3},
        // Blur amounts within 0..255; distances unclamped.
        {kDropShadowClass, 16, -5, 0},
        {kBlurClass, 2, 300, 255},
        {kBlurClass, 4, 2.5, 2.5},
        {kBevelClass, 22, 1000, 255},
        {kDropShadowClass, 2, -1e6, -1e6},
        // Colours keep their low 24 bits.
        {kGlowClass, 2, 305419896, 3430008},
        {kBevelClass, 10, -1, 0xffffff},
        // Truth values.
        {kDropShadowClass, 12, 1, 1},
        {kGlowClass, 10, 0, 0},
    };
    for (const WriteCase& c : cases) {
        ScriptObject* object = construct(c.classId, {});
        // A setter answers undefined even when it clamps or wraps its argument, so the effect can
        // be seen only by reading back.
        EXPECT_TRUE(set(c.classId, object, c.setter, number(c.value)).isUndefined());
        // Relies on the numbering: the getter sits directly below its setter, so setter 4 is read
        // through getter 3.
        const double read = numberOf(get(c.classId, object, c.setter - 1));
        EXPECT_EQ(read, c.expected) << c.classId << " setter " << c.setter << " value " << c.value;
    }
}

TEST_F(LegacyShadowFiltersTest, ColoursKeepTheirAlphaAndTheBevelTypeIsCaseSensitive) {
    ScriptObject* glow = construct(kGlowClass, {number(0x123456), number(0.5)});
    (void)set(kGlowClass, glow, 2, number(305419896));
    // The constructor stored alpha 0.5 as the byte 0x7f. Writing 0x12345678 as the colour replaces
    // the low 24 bits and drops its own top byte 0x12, which leaves 0x7f345678.
    EXPECT_EQ(filterOf<NativeGlowFilter>(glow)->record().color, 0x7f345678u);

    // A fresh bevel reads "inner", so the "Inner" row shows that unmatched text is stored as
    // "full" and does not leave the old type in place.
    const std::pair<const char*, const char*> types[] = {
        {"inner", "inner"}, {"outer", "outer"}, {"full", "full"}, {"Inner", "full"}, {"", "full"}};
    for (const auto& [written, read] : types) {
        ScriptObject* bevel = construct(kBevelClass, {});
        (void)set(kBevelClass, bevel, 24, text(written));
        EXPECT_EQ(textOf(get(kBevelClass, bevel, 23)), read) << written;
    }
    ScriptObject* shadow = construct(kDropShadowClass, {});
    (void)set(kDropShadowClass, shadow, 22, ScriptAtom::boolean(true));
    EXPECT_TRUE(get(kDropShadowClass, shadow, 21).booleanValue());
    // Hiding the object is kept inverted in the record: the property reads true while
    // compositeSource is false.
    EXPECT_FALSE(filterOf<NativeDropShadowFilter>(shadow)->record().compositeSource);
}

TEST_F(LegacyShadowFiltersTest, ConstructorsApplyTheirArgumentsInTheirOrder) {
    ScriptObject* shadow = construct(kDropShadowClass, {number(7), number(90), number(0x112233), number(0.5), number(300),
                                                        number(3), number(2.5), number(20), ScriptAtom::boolean(true),
                                                        ScriptAtom::boolean(true), ScriptAtom::boolean(true)});
    // The expected filter is filled through the native setters, with the out-of-range arguments
    // already clamped: blur 300 is given as 255 and quality 20 as 15.
    NativeDropShadowFilter expectedShadow;
    expectedShadow.setDistance(7);
    expectedShadow.setAngleDegrees(90);
    expectedShadow.setColor(0x112233);
    expectedShadow.setAlpha(0.5);
    expectedShadow.setBlurX(255);
    expectedShadow.setBlurY(3);
    expectedShadow.setStrength(2.5);
    expectedShadow.setQuality(15);
    expectedShadow.setInner(true);
    expectedShadow.setKnockout(true);
    expectedShadow.setHideObject(true);
    // Has to be an assertion that ends the test, because the next lines dereference this pointer.
    ASSERT_NE(filterOf<NativeDropShadowFilter>(shadow), nullptr);
    EXPECT_TRUE(filterOf<NativeDropShadowFilter>(shadow)->equals(expectedShadow));
    EXPECT_EQ(filterOf<NativeDropShadowFilter>(shadow)->record(), expectedShadow.record());

    ScriptObject* bevel = construct(kBevelClass, {number(2), number(-45), number(0xabcdef), number(0.25), number(0x010203),
                                                  number(0.75), number(1), number(2), number(3), number(4), text("outer"),
                                                  ScriptAtom::boolean(true)});
    const ShadowRecord& record = filterOf<NativeBevelFilter>(bevel)->record();
    // The top byte is the alpha: 0.25 * 255 is 63.75, cut to 63 or 0x3f. The second colour gets
    // 0.75 * 255 = 191.25, cut to 191 or 0xbf.
    EXPECT_EQ(record.color, 0x3fabcdefu);
    EXPECT_EQ(record.color2, 0xbf010203u);
    EXPECT_EQ(record.distance, 2);
    EXPECT_EQ(record.blurX, 1);
    EXPECT_EQ(record.blurY, 2);
    // Strength 3 in 8.8 fixed point is 3 * 256 = 768.
    EXPECT_EQ(record.strength, 768);
    EXPECT_EQ(record.quality, 4);
    // The type is stored as two flags, and "outer" leaves both of them clear.
    EXPECT_FALSE(record.inner);
    EXPECT_FALSE(record.full);
    EXPECT_TRUE(record.knockout);
    EXPECT_TRUE(record.twoSided);

    ScriptObject* glow = construct(kGlowClass, {number(0xff), number(0), number(8), number(9), number(0.5), number(2),
                                                ScriptAtom::boolean(true)});
    const ShadowRecord& glowRecord = filterOf<NativeGlowFilter>(glow)->record();
    // Alpha 0 clears the top byte but keeps the colour below it.
    EXPECT_EQ(glowRecord.color, 0x000000ffu);
    EXPECT_EQ(glowRecord.blurX, 8);
    // 0.5 * 256 = 128 in 8.8 fixed point.
    EXPECT_EQ(glowRecord.strength, 128);
    EXPECT_EQ(glowRecord.quality, 2);
    EXPECT_TRUE(glowRecord.inner);
    // A glow takes no distance argument, yet shares the record type with the other shadows, so the
    // field has to stay 0.
    EXPECT_EQ(glowRecord.distance, 0);

    // Trailing arguments keep their defaults.
    NativeBlurFilter* blur = filterOf<NativeBlurFilter>(construct(kBlurClass, {number(-1)}));
    // The one argument given, -1, is raised to the lower bound 0.
    EXPECT_EQ(blur->blurX(), 0);
    EXPECT_EQ(blur->blurY(), 4);
    EXPECT_EQ(blur->quality(), 1);
}

TEST_F(LegacyShadowFiltersTest, EachSetterWritesTheFieldItsConstructorArgumentFills) {
    const ScriptAtom yes = ScriptAtom::boolean(true);
    // The setters are listed in the order of the constructor's arguments, which is not their
    // numeric order: horizontal blur is the fifth argument but setter 16, and quality is the
    // eighth but setter 10. The numeric arguments all differ, so two exchanged fields do not hold
    // the same values.
    EXPECT_TRUE(settersMatchConstructor(
        kDropShadowClass,
        {number(7), number(30), number(0x123456), number(0.25), number(3), number(5), number(2), number(4), yes, yes, yes},
        {{2, number(7)}, {4, number(30)}, {6, number(0x123456)}, {8, number(0.25)}, {16, number(3)}, {18, number(5)},
         {20, number(2)}, {10, number(4)}, {12, yes}, {14, yes}, {22, yes}}));
    EXPECT_TRUE(settersMatchConstructor(
        kGlowClass, {number(0x123456), number(0.25), number(3), number(5), number(2), number(4), yes, yes},
        {{2, number(0x123456)}, {4, number(0.25)}, {12, number(3)}, {14, number(5)}, {16, number(2)}, {6, number(4)},
         {8, yes}, {10, yes}}));
    // Here strength comes before quality among the arguments, though its setter 16 is the higher
    // number, and the type, setter 24, comes before knockout, setter 18.
    EXPECT_TRUE(settersMatchConstructor(
        kBevelClass,
        {number(7), number(30), number(0x123456), number(0.25), number(0x654321), number(0.75), number(3), number(5),
         number(2), number(4), text("full"), yes},
        {{2, number(7)}, {4, number(30)}, {6, number(0x123456)}, {8, number(0.25)}, {10, number(0x654321)},
         {12, number(0.75)}, {20, number(3)}, {22, number(5)}, {16, number(2)}, {14, number(4)}, {24, text("full")},
         {18, yes}}));
    EXPECT_TRUE(settersMatchConstructor(kBlurClass, {number(3), number(5), number(4)},
                                        {{2, number(3)}, {4, number(5)}, {6, number(4)}}));
}

TEST_F(LegacyShadowFiltersTest, ObjectArgumentsAreReadThroughTheirValueOf) {
    // The value 12 differs from the default 4 of both properties read below, so an argument that
    // was ignored would show.
    ScriptObject* boxed = newObject();
    (void)boxed->setVariable(name("valueOf"), objectValue(native([this](NativeCallRecord& c) { c.result = number(12); })), 0);
    ScriptObject* shadow = construct(kDropShadowClass, {objectValue(boxed)});
    EXPECT_EQ(numberOf(get(kDropShadowClass, shadow, 1)), 12);
    (void)set(kDropShadowClass, shadow, 16, objectValue(boxed));
    EXPECT_EQ(numberOf(get(kDropShadowClass, shadow, 15)), 12);
}

TEST_F(LegacyShadowFiltersTest, CallsOnTheWrongObjectOrIndexChangeNothing) {
    ScriptObject* glow = construct(kGlowClass, {});
    ScriptObject* blur = construct(kBlurClass, {});
    // Another class's getter and setter, on an object of another kind.
    EXPECT_TRUE(get(kBlurClass, glow, 1).isUndefined());
    EXPECT_TRUE(set(kBlurClass, glow, 2, number(99)).isUndefined());
    // 6 is the glow's default blur: the blur class's setter 2 must not have written its 99 into a
    // filter of another class.
    EXPECT_EQ(numberOf(get(kGlowClass, glow, 11)), 6);
    // Indices outside the tables, a setter without its argument, a this that is no object.
    EXPECT_TRUE(get(kGlowClass, glow, 17).isUndefined());
    // The blur class's highest setter is 6, so 7 is the first number past its methods, as 17 is
    // for the glow.
    EXPECT_TRUE(get(kBlurClass, blur, 7).isUndefined());
    EXPECT_TRUE(get(kDropShadowClass, construct(kDropShadowClass, {}), -1).isUndefined());
    EXPECT_TRUE(call(kGlowClass, 12, objectValue(glow), {}).isUndefined());
    // Setter 12 was called with no argument; the default 6 survives, so a missing argument is not
    // taken as a zero.
    EXPECT_EQ(numberOf(get(kGlowClass, glow, 11)), 6);
    EXPECT_TRUE(call(kGlowClass, 1, number(3), {}).isUndefined());
    // The last argument marks a call made with new; even so, the constructor needs an object as
    // its this.
    EXPECT_TRUE(call(kGlowClass, 0, ScriptAtom::undefined(), {}, true).isUndefined());
    // The constructor without new, and on an object that already is a filter.
    ScriptObject* plain = newObject();
    (void)call(kGlowClass, 0, objectValue(plain), {});
    // Without new the object gets neither the filter's kind nor native data.
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kObject);
    EXPECT_EQ(plain->getNativeData(), nullptr);
    // Kept as an address so that the check after the constructor call can tell the same native
    // filter from a new one with equal values.
    NativeBitmapFilter* before = filterOf<NativeBlurFilter>(blur);
    (void)call(kGlowClass, 0, objectValue(blur), {}, true);
    EXPECT_EQ(blur->kind(), ScriptObjectKind::kBlurFilter);
    EXPECT_EQ(filterOf<NativeBlurFilter>(blur), before);
}

}  // namespace
}  // namespace lumio
