#include "player/core/LumioKey.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace lumio::testing {
namespace {

// No independent tool knows this engine's special-key identifiers; the cases are the translation
// table itself, a row or two per rule and every boundary of the ranges.
struct KeyTranslationCase {
    int32_t key;
    bool isSpecial;
    bool numPad;
    int32_t expected;
};

constexpr KeyTranslationCase kKeyTranslationCases[] = {
    // Special identifiers.
    {1, true, false, 37},          // left
    {2, true, false, 39},          // right
    {6, true, false, 46},          // delete
    {7, true, false, 12},          // clear
    {13, true, false, 13},         // enter
    {15, true, false, 40},         // down
    {18, true, false, 9},          // tab
    {19, true, false, 27},         // escape
    {22, true, false, 19},         // pause
    {25, true, false, 145},        // scroll lock
    {32, true, false, 32},         // space
    {41, true, false, 112},        // F1
    {55, true, false, 126},        // F15
    {56, true, false, 91},         // left system key
    {58, true, false, 93},         // menu
    {59, true, false, 0x1000000},  // RED
    {90, true, false, 0x100001f},  // SEARCH
    {101, true, false, 16},        // shift
    {103, true, false, 15},        // command
    {104, true, false, 18},        // alternate
    {5, true, true, 45},           // the keypad flag does not matter for special keys
    // Unknown identifiers.
    {9, true, false, -1},
    {40, true, false, -1},
    {91, true, false, -1},
    {100, true, false, -1},
    {105, true, false, -1},
    {0, true, false, -1},
    // The numeric keypad.
    {'0', false, true, 96},
    {'5', false, true, 101},
    {'9', false, true, 105},
    {'*', false, true, 106},
    {'+', false, true, 107},
    {'/', false, true, 111},
    {'=', false, true, 0},
    {'a', false, true, 0},
    {13, false, true, 0},
    // Characters.
    {'q', false, false, 81},
    {'Q', false, false, 81},
    {'a', false, false, 65},
    {'z', false, false, 90},
    {'0', false, false, 48},
    {'9', false, false, 57},
    {'!', false, false, 49},
    {'@', false, false, 50},
    {')', false, false, 48},
    {'(', false, false, 57},
    {':', false, false, 186},
    {';', false, false, 186},
    {'=', false, false, 187},
    {'<', false, false, 188},
    {'_', false, false, 189},
    {'.', false, false, 190},
    {'?', false, false, 191},
    {'~', false, false, 192},
    {'`', false, false, 192},
    {'[', false, false, 219},
    {'|', false, false, 220},
    {'\\', false, false, 220},
    {'}', false, false, 221},
    {'"', false, false, 222},
    {'\'', false, false, 222},
    // Everything outside 33..126 is its own code.
    {' ', false, false, 32},
    {13, false, false, 13},
    {19, false, false, 19},
    {127, false, false, 127},
    {233, false, false, 233},
    {0x4e2d, false, false, 0x4e2d},
};

TEST(LumioKeyTest, TranslatesEveryRuleOfTheTable) {
    for (const auto& c : kKeyTranslationCases) {
        LumioKey key(c.key, c.isSpecial, false, false, false, false, c.numPad, 0);
        EXPECT_EQ(key.keyCode(), c.expected)
            << "key " << c.key << (c.isSpecial ? " special" : "") << (c.numPad ? " keypad" : "");
        EXPECT_EQ(translateKeyCode(c.key, c.isSpecial, c.numPad), c.expected) << "key " << c.key;
    }
}

TEST(LumioKeyTest, CachesEveryTranslationButAnUnknownIdentifier) {
    // An unknown identifier is never cached.
    LumioKey unknown(9, true, false, false, false, false, false, 0);
    EXPECT_EQ(unknown.keyCode(), -1);
    EXPECT_EQ(unknown.keyCode(), -1);
    EXPECT_EQ(unknown.cachedKeyCode, -1);
    // A keypad '=' translates to 0 and keeps it: changing the character afterwards changes nothing.
    LumioKey equals('=', false, false, false, false, false, true, 0);
    EXPECT_EQ(equals.keyCode(), 0);
    EXPECT_EQ(equals.cachedKeyCode, 0);
    equals.key = '5';
    EXPECT_EQ(equals.keyCode(), 0);
}

TEST(LumioKeyTest, ConstructorUnpacksTheLastWord) {
    const uint64_t packed = (uint64_t{0xfffffffe} << 32) | (uint64_t{1} << 8);
    const LumioKey key(65, false, true, false, true, false, false, packed);
    EXPECT_FALSE(key.flag7);
    EXPECT_TRUE(key.flag8);
    EXPECT_EQ(key.extra, -2);
    EXPECT_TRUE(key.flag2);
    EXPECT_TRUE(key.flag4);
    EXPECT_EQ(key.cachedKeyCode, -1);
    EXPECT_EQ(key.securityContext, nullptr);

    const LumioKey shell = LumioKey::shellSpecial(18);
    EXPECT_TRUE(shell.isSpecial);
    EXPECT_TRUE(shell.flag8);
    EXPECT_FALSE(shell.flag7 || shell.flag2 || shell.flag5 || shell.numPad);
    EXPECT_EQ(shell.extra, 0);
}

}  // namespace
}  // namespace lumio::testing
