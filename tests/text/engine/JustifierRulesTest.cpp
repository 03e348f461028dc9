// The justifiers' rules: the one script-number-to-composer conversion (rounding, saturation, NaN),
// the space records a script justifier writes, the locale-dependent defaults, and failed
// allocations reported as the composer's out-of-memory status.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/engine/ComposerStatus.h"
#include "text/engine/JustifierRules.h"

namespace lumio::text {
namespace {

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

class JustifierRulesTest : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(memory_.live(), 0); }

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
    const auto expectRule = [](const SpacingRule& rule, SpacingRule want) {
        EXPECT_EQ(rule.shrinkPriority, want.shrinkPriority);
        EXPECT_EQ(rule.minimum, want.minimum);
        EXPECT_EQ(rule.optimum, want.optimum);
        EXPECT_EQ(rule.maximum, want.maximum);
        EXPECT_EQ(rule.stretchPriority, want.stretchPriority);
        EXPECT_EQ(rule.distributionPriority, want.distributionPriority);
    };
    expectRule(rules->fixedSpace(), {1, 2048, 2048, 2048, 1, 1});
    expectRule(rules->ordinarySpace(), {0, 1536, 2048, 3072, 0, 0});
    expectRule(rules->frenchSpace(), {1, 1024, 1024, 1024, 1, 1});
    expectRule(rules->letterSpacing(), {2, 0, 0, 0, 2, 2});

    // Only class 1, the ordinary space, takes a script justifier's spacings.
    rules->setSpacing(2, 1, 2, 3);
    expectRule(rules->ordinarySpace(), {0, 1536, 2048, 3072, 0, 0});
    rules->setSpacing(1, composerFixed(0.5), composerFixed(1.0), composerFixed(10000000.0));
    expectRule(rules->ordinarySpace(), {0, 1024, 2048, INT32_MAX, 0, 0});
    rules->setLetterSpacing(0, 0, 2048);
    expectRule(rules->letterSpacing(), {2, 0, 0, 2048, 2, 2});
    rules->release();
}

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
    allocator_.setOption(1, 1);
    fonts::FontStatus status = 0;
    JustifierRules* rules = JustifierRules::createEastAsian(allocator_, &status, fonts::parseLocale("ja", 2));
    ASSERT_NE(rules, nullptr);
    EXPECT_EQ(rules->kind(), JustifierKind::EastAsian);
    EXPECT_EQ(rules->justificationStyle(), 0);
    EXPECT_TRUE(rules->trailingIdeographicSpacesHang());
    EXPECT_EQ(rules->allocatorOption(), 1);
    rules->setJustificationStyle(2);
    rules->setTrailingIdeographicSpacesHang(false);
    rules->setLineJustification(3);
    EXPECT_EQ(rules->justificationStyle(), 2);
    EXPECT_FALSE(rules->trailingIdeographicSpacesHang());
    EXPECT_EQ(rules->lineJustification(), 3);
    rules->release();
}

TEST_F(JustifierRulesTest, AFailedAllocationIsTheOutOfMemoryError) {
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

}  // namespace
}  // namespace lumio::text
