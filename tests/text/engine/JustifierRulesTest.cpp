// The justifiers' rules: the one script-number-to-composer conversion (rounding, saturation, NaN),
// the space records a script justifier writes, the locale-dependent defaults, and failed
// allocations reported as the composer's out-of-memory status.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/JustifierClasses.h"
#include "text/engine/JustifierRules.h"

namespace lumio::text {
namespace {

// The expected units agree with multiplying by 2048, adding a half and dropping the fraction
// towards zero: 0.1 gives 204.8, then 205.3, so 205, while -0.1 gives -204.8, then -204.3, so
// -204. 0.00024 gives 0.49 and stays 0. NaN has no place in the range and becomes 0.
TEST(ComposerFixed, RoundsHalfUpAndSaturates) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t units;
    } cases[] = {
        {0.5, 1024},       {1.0, 2048},         {1.5, 3072},         {0.1, 205},
        {0.00024, 0},      {0.0, 0},            {-0.1, -204},        {10000000.0, INT32_MAX},
        {-1.0e9, INT32_MIN}, {kInfinity, INT32_MAX}, {-kInfinity, INT32_MIN}, {kNaN, 0},
        // Just below the top of the range stays exact; one unit past it saturates.
        {(2147483646.0 - 0.5) / 2048.0, 2147483646}, {2147483648.0 / 2048.0, INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(composerFixed(c.value), c.units) << c.value;
}

// GoogleTest builds a new fixture for each test, so an allocator option or a forced failure set in
// one test does not reach the next.
class JustifierRulesTest : public ::testing::Test {
protected:
    // Runs after the test body but before the members are destroyed, so a test has to release its
    // rules itself. Anything still held then, including by allocator_, counts as live.
    void TearDown() override { EXPECT_EQ(memory_.live(), 0); }

    // Declared before allocator_, which is constructed from it; members are initialised in this
    // order and destroyed in reverse.
    fonts::testing::TestAllocator memory_;
    ComposerAllocator allocator_{memory_};
};

TEST_F(JustifierRulesTest, SpaceRulesStartWithTheDefaultRecordsAndTakeTheOrdinarySpacing) {
    fonts::FontStatus status = 0;
    JustifierRules* rules = JustifierRules::createSpace(allocator_, &status, fonts::parseLocale("en", 2));
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->kind(), JustifierKind::Space);
    EXPECT_EQ(rules->lineJustification(), 1);
    EXPECT_FALSE(rules->french());
    // Compares field by field, so a failure names the field that differs but reports a line in
    // this lambda, not the call that led to it.
    const auto expectRule = [](const SpacingRule& rule, SpacingRule want) {
        EXPECT_EQ(rule.shrinkPriority, want.shrinkPriority);
        EXPECT_EQ(rule.minimum, want.minimum);
        EXPECT_EQ(rule.optimum, want.optimum);
        EXPECT_EQ(rule.maximum, want.maximum);
        EXPECT_EQ(rule.stretchPriority, want.stretchPriority);
        EXPECT_EQ(rule.distributionPriority, want.distributionPriority);
    };
    expectRule(rules->fixedSpace(), {1, 2048, 2048, 2048, 1, 1});
    // 2048 stands for the space's own width: an ordinary space may shrink to three quarters (1536)
    // and stretch to one and a half (3072). Equal minimum, optimum and maximum, as in the fixed
    // and French records, leave no room to adjust.
    expectRule(rules->ordinarySpace(), {0, 1536, 2048, 3072, 0, 0});
    expectRule(rules->frenchSpace(), {1, 1024, 1024, 1024, 1, 1});
    expectRule(rules->letterSpacing(), {2, 0, 0, 0, 2, 2});

    // Only class 1, the ordinary space, takes a script justifier's spacings.
    rules->setSpacing(2, 1, 2, 3);
    expectRule(rules->ordinarySpace(), {0, 1536, 2048, 3072, 0, 0});
    // The arguments are minimum, optimum and maximum; the priorities stay as they were. The huge
    // maximum saturates to INT32_MAX, which line justification has to accept as a space that grows
    // without bound.
    rules->setSpacing(1, composerFixed(0.5), composerFixed(1.0), composerFixed(10000000.0));
    expectRule(rules->ordinarySpace(), {0, 1024, 2048, INT32_MAX, 0, 0});
    rules->setLetterSpacing(0, 0, 2048);
    expectRule(rules->letterSpacing(), {2, 0, 0, 2048, 2, 2});
    rules->release();
}

// French spacing follows the language even when a region is given (fr_CA). Thai and Lao let letter
// gaps grow up to 2048 units, one em, where the other locales allow nothing.
TEST_F(JustifierRulesTest, LocalesSetFrenchSpacesAndThaiLetterSpacing) {
    const struct {
        const char* locale;
        bool french;
        int32_t letterMaximum;
    } cases[] = {{"fr_CA", true, 0}, {"th", false, 2048}, {"lo", false, 2048}, {"de", false, 0}};
    for (const auto& c : cases) {
        fonts::FontStatus status = 0;
        JustifierRules* rules = JustifierRules::createSpace(
            allocator_, &status, fonts::parseLocale(c.locale, static_cast<int32_t>(std::strlen(c.locale))));
        ASSERT_NE(rules, nullptr) << c.locale;
        EXPECT_EQ(rules->french(), c.french) << c.locale;
        EXPECT_EQ(rules->letterSpacing().maximum, c.letterMaximum) << c.locale;
        rules->release();
    }
}

TEST_F(JustifierRulesTest, EastAsianRulesKeepStyleTrailingSpacesAndTheAllocatorOption) {
    // Set before the rules are created, since the test expects them to report this value
    // afterwards.
    allocator_.setOption(1, 1);
    fonts::FontStatus status = 0;
    JustifierRules* rules = JustifierRules::createEastAsian(allocator_, &status, fonts::parseLocale("ja", 2));
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->kind(), JustifierKind::EastAsian);
    EXPECT_EQ(rules->justificationStyle(), 0);
    EXPECT_TRUE(rules->trailingIdeographicSpacesHang());
    EXPECT_EQ(rules->allocatorOption(), 1);
    // The new style and hanging flag differ from the defaults checked above, so a setter that did
    // nothing would be noticed.
    rules->setJustificationStyle(2);
    rules->setTrailingIdeographicSpacesHang(false);
    rules->setLineJustification(3);
    EXPECT_EQ(rules->justificationStyle(), 2);
    EXPECT_FALSE(rules->trailingIdeographicSpacesHang());
    EXPECT_EQ(rules->lineJustification(), 3);
    rules->release();
}

TEST_F(JustifierRulesTest, AFailedAllocationIsTheOutOfMemoryError) {
    // Comes after the fixture has built allocator_, so the failure falls on creating the rules.
    // Nothing is released below because both results are null, and TearDown also checks that a
    // failed creation leaves no memory behind.
    memory_.failFrom(0);
    for (bool space : {true, false}) {
        fonts::FontStatus status = 0;
        const fonts::LocaleRow* locale = fonts::parseLocale("en", 2);
        JustifierRules* rules = space ? JustifierRules::createSpace(allocator_, &status, locale)
                                      : JustifierRules::createEastAsian(allocator_, &status, locale);
        EXPECT_EQ(rules, nullptr);
        EXPECT_EQ(composerErrorId(static_cast<uint32_t>(status)), kComposerOutOfMemoryError);
    }
}

// The classifier gets the whole text as well as the cluster, because the French cases depend on a
// neighbour: the same space in "a ; b" is class 7 with French rules and 5 without.
TEST(JustifierClasses, SpaceRulesClassifyClustersAndFrenchSpaces) {
    const struct {
        std::u32string text;
        int32_t at, length;
        bool french;
        int justifyClass;
        bool noBreakAfter;
    } cases[] = {
        {U"a b", 1, 1, false, 5, false},
        {U"a\tb", 1, 1, false, 1, false},
        {U"a\r\nb", 1, 2, false, 2, false},
        {U"a\u00A0b", 1, 1, false, 6, false},
        // A space with a combining mark is a cluster of two: a letter.
        {U"a \u0301b", 1, 2, false, 0, false},
        // French: a narrow space before ";", a fixed one after U+00AB and before ":"; none breaks.
        {U"a ; b", 1, 1, true, 7, true},
        {U"a ; b", 1, 1, false, 5, false},
        {U"\u00AB a", 1, 1, true, 6, true},
        {U"a : b", 1, 1, true, 6, true},
        {U"a b", 1, 1, true, 5, false},
    };
    for (const auto& c : cases) {
        const std::vector<int32_t> text(c.text.begin(), c.text.end());
        // Reset for each case, so a true from the previous one cannot pass for this result.
        bool noBreak = false;
        EXPECT_EQ(spaceJustifierClass(text.data(), static_cast<int32_t>(text.size()), c.at, c.length, c.french, &noBreak),
                  c.justifyClass)
            << c.at << " of " << text.size() << (c.french ? " french" : "");
        EXPECT_EQ(noBreak, c.noBreakAfter) << c.at << " of " << text.size();
    }
    EXPECT_TRUE(spaceClassHangs(5));
    EXPECT_FALSE(spaceClassHangs(0));
    // Classes as in the table above: a fixed space (6) beside a letter does not adjust, nor does a
    // letter beside a line break (2), but an ordinary space (5) does.
    EXPECT_FALSE(spacePairAdjustable(6, 0));
    EXPECT_FALSE(spacePairAdjustable(0, 2));
    EXPECT_TRUE(spacePairAdjustable(5, 0));
}

// The cluster length matters as well as the character: a lone space is class 38, but a space in a
// cluster of two counts as a Western letter, 37.
TEST(JustifierClasses, EastAsianClassesGapsAndPunctuation) {
    const struct {
        int32_t c;
        int32_t length;
        bool odd;
        int justifyClass;
    } classes[] = {
        {0x0000, 1, false, 0},  {'\t', 1, false, 1},   {0x2028, 1, false, 2}, {0x300C, 1, false, 5},
        {0x300D, 1, false, 8},  {0x3001, 1, false, 11}, {0x3002, 1, false, 13}, {0x3000, 1, false, 24},
        {0x3041, 1, false, 27}, {0x3042, 1, false, 28}, {0x30A2, 1, false, 29}, {0x6F22, 1, false, 30},
        {'7', 1, false, 36},    {'A', 1, false, 37},    {' ', 1, false, 38},   {0x00A0, 1, false, 38},
        // Western classes apply to upright glyphs only; vertical forms to turned ones only.
        {'A', 1, true, 30},     {0xFE35, 1, true, 6},   {0xFE35, 1, false, 30}, {0xFF1A, 1, false, 18},
        {0xFF1A, 1, true, 30},  {0x2013, 1, false, 37}, {0x2013, 1, true, 30}, {' ', 2, false, 37},
        {0x10FFFF, 1, false, 37}, {0x20000, 1, false, 30},
    };
    for (const auto& c : classes) {
        EXPECT_EQ(eastAsianJustifierClass(c.c, c.length, c.odd), c.justifyClass) << std::hex << c.c << " " << c.odd;
    }
    // After an ideographic comma (row 5) before an ideograph (row 2), side 0: a half-width space that may
    // shrink to nothing; the ideograph's side 1 of that gap takes no rule.
    const SpacingRule* afterComma = eastAsianGapRule(11, 30, 0);
    ASSERT_NE(afterComma, nullptr);
    EXPECT_EQ(afterComma->shrinkPriority, 2);
    // In units of 1/2048 em, so for a 20-pixel character the gap is 10 pixels at its optimum.
    // Maximum equals optimum, so it can shrink but not grow.
    EXPECT_EQ(afterComma->minimum, 0);
    EXPECT_EQ(afterComma->optimum, 1024);
    EXPECT_EQ(afterComma->maximum, 1024);
    EXPECT_EQ(afterComma->distributionPriority, 2);
    // The first class is the character asked about, the second its neighbour; side 0 is the gap
    // after it, side 1 the gap before. Only the comma answers for this gap, so its width is not
    // added twice.
    EXPECT_EQ(eastAsianGapRule(30, 11, 1), nullptr);
    // An ideograph after a Western letter (row 1 before row 2) takes a quarter em that may grow.
    const SpacingRule* afterLetter = eastAsianGapRule(30, 37, 1);
    ASSERT_NE(afterLetter, nullptr);
    // An eighth, a quarter and half of an em: 2.5, 5 and 10 pixels for a 20-pixel character.
    EXPECT_EQ(afterLetter->minimum, 256);
    EXPECT_EQ(afterLetter->optimum, 512);
    EXPECT_EQ(afterLetter->maximum, 1024);
    EXPECT_EQ(eastAsianGapRule(0, 30, 0), nullptr);
    EXPECT_EQ(eastAsianBaseSpacing().maximum, 256);
    // The flag selects the vertical column: U+FE35 is punctuation there and class 3, which keeps
    // its full width, in the horizontal one. Class 2 loses the right half of its cell and class 1
    // a quarter on each side.
    EXPECT_EQ(punctuationWidthClass(0xFE35, true), 0);
    EXPECT_EQ(punctuationWidthClass(0xFE35, false), 3);
    EXPECT_EQ(punctuationWidthClass(0x3001, false), 2);
    EXPECT_EQ(punctuationWidthClass(0x30FB, true), 1);
    EXPECT_EQ(punctuationWidthClass('A', false), 3);
    // Class 24 is the ideographic space, which hangs only when the flag allows it.
    EXPECT_TRUE(eastAsianClassHangs(24, true));
    EXPECT_FALSE(eastAsianClassHangs(24, false));
    EXPECT_FALSE(eastAsianPairAdjustable(30, 2));
}

}  // namespace
}  // namespace lumio::text
