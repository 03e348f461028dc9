#include <cmath>
#include <vector>

#include "player/legacy/ScriptObjectKind.h"
#include "player/legacy/natives/LegacyGradientFilters.h"
#include "render/filters/NativeGradientFilter.h"
#include "tests/player/legacy/LegacyFilterFixture.h"

namespace lumio {
namespace {

using testing::kGradientClass;
using testing::sameNumbers;

constexpr int64_t kColors = 5;
constexpr int64_t kAlphas = 7;
constexpr int64_t kRatios = 9;

class LegacyGradientFiltersTest : public testing::LegacyFilterFixture {
protected:
    // A gradient glow made with the arguments distance, angle, colors, alphas, ratios, ...
    ScriptObject* gradient(const std::vector<ScriptAtom>& args, int64_t constructor = kGradientGlowConstructor) {
        return construct(kGradientClass, args, constructor);
    }
    std::vector<double> read(ScriptObject* object, int64_t getter) { return numbersOf(get(kGradientClass, object, getter)); }
    const GradientStops& stops(ScriptObject* object) { return filterOf<NativeGradientFilter>(object)->stops(); }
};

TEST_F(LegacyGradientFiltersTest, BothKindsShareTheClassAndItsDefaults) {
    ScriptObject* glow = gradient({});
    ScriptObject* bevel = gradient({}, kGradientBevelConstructor);
    EXPECT_EQ(glow->kind(), ScriptObjectKind::kGradientGlowFilter);
    EXPECT_EQ(bevel->kind(), ScriptObjectKind::kGradientBevelFilter);
    EXPECT_FALSE(filterOf<NativeGradientFilter>(glow)->isBevel());
    EXPECT_TRUE(filterOf<NativeGradientFilter>(bevel)->isBevel());
    // distance, angle, blurX, blurY, quality, strength, knockout; type "inner"; no stops.
    const std::pair<int64_t, double> defaults[] = {{1, 4}, {3, 44.99999997722789}, {11, 4}, {13, 4},
                                                   {15, 1}, {17, 1}, {19, 0}};
    for (ScriptObject* object : {glow, bevel}) {
        for (const auto& [getter, expected] : defaults) EXPECT_EQ(numberOf(get(kGradientClass, object, getter)), expected) << getter;
        EXPECT_EQ(textOf(get(kGradientClass, object, 21)), "inner");
        EXPECT_TRUE(read(object, kColors).empty());
    }
    // The shared properties write through either kind.
    (void)set(kGradientClass, bevel, 18, number(300));
    (void)set(kGradientClass, bevel, 22, text("outer"));
    EXPECT_EQ(numberOf(get(kGradientClass, bevel, 17)), 255);
    EXPECT_EQ(textOf(get(kGradientClass, bevel, 21)), "outer");
    (void)set(kGradientClass, glow, 4, number(405));
    EXPECT_EQ(numberOf(get(kGradientClass, glow, 3)), 45);
}

TEST_F(LegacyGradientFiltersTest, ConstructorArraysFollowTheColours) {
    const double undefinedAlpha = 0;  // an alpha copied past the array's end reads as undefined: 0
    struct Case {
        const char* what;
        std::vector<ScriptAtom> args;
        std::vector<double> colors, alphas, ratios;
    };
    const std::vector<double> twenty(20, 0x010203);
    const Case cases[] = {
        {"twenty colours keep sixteen",
         {number(4), number(45), numbers(twenty), numbers(std::vector<double>(20, 1)), numbers(std::vector<double>(20, 9))},
         std::vector<double>(16, 0x010203), std::vector<double>(16, 1), std::vector<double>(16, 9)},
        {"three ratios for five colours: the last two ratios 0",
         {number(4), number(45), numbers({1, 2, 3, 4, 5}), numbers({1, 1, 1, 1, 1}), numbers({10, 20, 300})},
         {1, 2, 3, 4, 5}, {1, 1, 1, 1, 1}, {10, 20, 255, 0, 0}},
        {"no alphas: every alpha 0",
         {number(4), number(45), numbers({0xff0000, 0x00ff00}), ScriptAtom::undefined(), numbers({0, 255})},
         {0xff0000, 0x00ff00}, {0, 0}, {0, 255}},
        {"a shorter alphas array: the missing alphas 0, and 0.5 rounds to 128",
         {number(4), number(45), numbers({1, 2, 3}), numbers({0.5}), numbers({0, 1, 2})},
         {1, 2, 3}, {128 / 255.0, undefinedAlpha, undefinedAlpha}, {0, 1, 2}},
        {"null alphas: every stop opaque",
         {number(4), number(45), numbers({1, 2}), ScriptAtom::null(), numbers({0, 1})}, {1, 2}, {1, 1}, {0, 1}},
        {"colours with alpha bits and clamped alphas",
         {number(4), number(45), numbers({-1, 305419896}), numbers({2, -1}), numbers({-5, 1000})},
         {0xffffff, 0x345678}, {1, 0}, {0, 255}},
        {"no colours array: no stops", {number(4), number(45), number(7), numbers({1}), numbers({1})}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        ScriptObject* object = gradient(c.args);
        EXPECT_TRUE(sameNumbers(read(object, kColors), c.colors)) << c.what;
        EXPECT_TRUE(sameNumbers(read(object, kAlphas), c.alphas)) << c.what;
        EXPECT_TRUE(sameNumbers(read(object, kRatios), c.ratios)) << c.what;
    }
}

TEST_F(LegacyGradientFiltersTest, ArraySettersChangeTheStopsAndRebuildTheRamp) {
    ScriptObject* object = gradient({number(4), number(45), numbers({0xff0000, 0x00ff00, 0x0000ff, 0, 0xffffff}),
                                     numbers({1, 1, 1, 1, 1}), numbers({0, 64, 128, 192, 255})});
    ASSERT_EQ(stops(object).count, 5);
    // Three ratios cut the stops to three.
    (void)set(kGradientClass, object, kRatios + 1, numbers({0, 100, 255}));
    EXPECT_TRUE(sameNumbers(read(object, kRatios), {0, 100, 255}));
    EXPECT_EQ(read(object, kColors).size(), 3u);
    // A shorter alphas array makes the rest opaque; 0.5 rounds to 128.
    (void)set(kGradientClass, object, kAlphas + 1, numbers({0.5}));
    EXPECT_TRUE(sameNumbers(read(object, kAlphas), {128 / 255.0, 1, 1}));
    const uint32_t rampEnd = filterOf<NativeGradientFilter>(object)->ramp()[255];
    // New colours keep the alphas; the ramp follows.
    (void)set(kGradientClass, object, kColors + 1, numbers({0x123456, 0x654321, 305419896}));
    EXPECT_TRUE(sameNumbers(read(object, kColors), {0x123456, 0x654321, 0x345678}));
    EXPECT_TRUE(sameNumbers(read(object, kAlphas), {128 / 255.0, 1, 1}));
    EXPECT_NE(filterOf<NativeGradientFilter>(object)->ramp()[255], rampEnd);
    // Null alphas make every stop opaque; null colours and ratios, and values that are no arrays,
    // change no stop.
    (void)set(kGradientClass, object, kAlphas + 1, ScriptAtom::null());
    EXPECT_TRUE(sameNumbers(read(object, kAlphas), {1, 1, 1}));
    (void)set(kGradientClass, object, kColors + 1, ScriptAtom::null());
    (void)set(kGradientClass, object, kRatios + 1, ScriptAtom::null());
    (void)set(kGradientClass, object, kRatios + 1, ScriptAtom::undefined());
    EXPECT_TRUE(sameNumbers(read(object, kColors), {0x123456, 0x654321, 0x345678}));
    EXPECT_TRUE(sameNumbers(read(object, kRatios), {0, 100, 255}));
    // More than sixteen colours keep sixteen.
    (void)set(kGradientClass, object, kColors + 1, numbers(std::vector<double>(30, 5)));
    EXPECT_EQ(read(object, kColors).size(), 16u);
}

TEST_F(LegacyGradientFiltersTest, EachSetterWritesTheFieldItsConstructorArgumentFills) {
    for (const int64_t constructor : {kGradientGlowConstructor, kGradientBevelConstructor}) {
        EXPECT_TRUE(settersMatchConstructor(
            kGradientClass,
            {number(7), number(30), numbers({0xff0000, 0x00ff00}), numbers({0.5, 1}), numbers({0, 255}), number(3),
             number(5), number(2), number(4), text("outer"), ScriptAtom::boolean(true)},
            {{2, number(7)}, {4, number(30)}, {6, numbers({0xff0000, 0x00ff00})}, {8, numbers({0.5, 1})},
             {10, numbers({0, 255})}, {12, number(3)}, {14, number(5)}, {18, number(2)}, {16, number(4)},
             {22, text("outer")}, {20, ScriptAtom::boolean(true)}},
            constructor))
            << constructor;
    }
}

TEST_F(LegacyGradientFiltersTest, OtherObjectsAreLeftAlone) {
    ScriptObject* shadow = construct(testing::kDropShadowClass, {});
    EXPECT_TRUE(get(kGradientClass, shadow, 1).isUndefined());
    EXPECT_TRUE(get(kGradientClass, gradient({}), 23).isUndefined());
    ScriptObject* plain = newObject();
    (void)call(kGradientClass, 2, objectValue(plain), {}, true);
    EXPECT_EQ(plain->kind(), ScriptObjectKind::kObject);
}

}  // namespace
}  // namespace lumio
