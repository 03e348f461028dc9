/*
 * Checks where heap settings get their values: built-in defaults, page limits read from the
 * environment during construction, and options passed through GCHeap::parseOption. An unusable
 * value leaves its setting as it was; the environment reports it with a message on standard error,
 * an option through its badValue result. Load factors and cutoffs form parallel tables, where each
 * factor applies up to the cutoff of the same index.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>

#include "HeapTestSupport.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"

namespace pelgc {
namespace {

using testing::cleanSettings;

TEST(GCHeapSettingsTest, DefaultsHaveNoLimits) {
    GCHeapSettings settings = cleanSettings();
    EXPECT_EQ(settings.startPages, 512u);
    EXPECT_EQ(settings.hardLimitPages, GCHeapSettings::kNoLimit);
    EXPECT_EQ(settings.softLimitPages, 0u);
    EXPECT_EQ(settings.abortExitCode, 0);
    EXPECT_TRUE(settings.releaseFreePages);
    EXPECT_DOUBLE_EQ(settings.loadFactors[0], 2.5);
    EXPECT_DOUBLE_EQ(settings.loadCutoffsMB[5], 300);
    // The last cutoff is above any heap size, so the seventh factor covers everything over 300 MB.
    EXPECT_EQ(settings.loadCutoffsMB[6], DBL_MAX);
    EXPECT_DOUBLE_EQ(settings.loadCeiling, 1.15);
    EXPECT_DOUBLE_EQ(settings.collectionWorkRatio, 0.25);
}

// A null string leaves the variable unset, which is silent. An empty string sets it to something
// unusable, which must give a message.
struct EnvironmentCase {
    const char* hard;
    const char* soft;
    size_t expectedHard;
    size_t expectedSoft;
    bool expectMessage;
};

class EnvironmentSettingsTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(EnvironmentSettingsTest, ReadsPageCountsAndIgnoresUnusableValues) {
    const EnvironmentCase& c = GetParam();
    (void)cleanSettings();
    if (c.hard) setenv("PELGC_HEAP_LIMIT", c.hard, 1);
    if (c.soft) setenv("PELGC_HEAP_SOFT_LIMIT", c.soft, 1);
    ::testing::internal::CaptureStderr();
    // The constructor reads the environment, so the variables must be set and the capture started
    // before this line.
    GCHeapSettings settings;
    const std::string messages = ::testing::internal::GetCapturedStderr();
    // The variables belong to the whole process, so they are removed before they can reach another
    // test's settings.
    unsetenv("PELGC_HEAP_LIMIT");
    unsetenv("PELGC_HEAP_SOFT_LIMIT");
    EXPECT_EQ(settings.hardLimitPages, c.expectedHard);
    EXPECT_EQ(settings.softLimitPages, c.expectedSoft);
    EXPECT_EQ(!messages.empty(), c.expectMessage) << messages;
    if (c.expectMessage) {
        EXPECT_NE(messages.find("PELGC_HEAP"), std::string::npos);
    }
}

// White space before the number is accepted, as strtol skips it. The 23-digit value overflows, and
// strtol would answer LONG_MAX for it, so the range error has to be noticed for the limit to stay
// at kNoLimit.
INSTANTIATE_TEST_SUITE_P(
    Values, EnvironmentSettingsTest,
    ::testing::Values(EnvironmentCase{"1000", "800", 1000, 800, false},
                      EnvironmentCase{" 2000", nullptr, 2000, 0, false},
                      EnvironmentCase{"300pages", nullptr, 300, 0, false},  // strtol stops at the unit
                      EnvironmentCase{"abc", nullptr, GCHeapSettings::kNoLimit, 0, true},
                      EnvironmentCase{"-5", nullptr, GCHeapSettings::kNoLimit, 0, true},
                      EnvironmentCase{"0", nullptr, GCHeapSettings::kNoLimit, 0, true},
                      EnvironmentCase{"99999999999999999999999", nullptr, GCHeapSettings::kNoLimit, 0, true},
                      EnvironmentCase{nullptr, "", GCHeapSettings::kNoLimit, 0, true}));

// The two answers are independent: "-memlimit=abc" is a known option with a bad value, so both are
// true.
struct OptionOutcome {
    bool recognised;
    bool badValue;
};

OptionOutcome apply(GCHeapSettings& settings, const char* option, const char* value = nullptr) {
    // Starts as true, so a test that expects a good value also proves that parseOption writes the
    // flag.
    bool badValue = true;
    const bool recognised = GCHeap::parseOption(&settings, option, badValue, value);
    return {recognised, badValue};
}

TEST(GCHeapOptionsTest, SwitchOptions) {
    GCHeapSettings settings = cleanSettings();
    EXPECT_TRUE(apply(settings, "-memstats").recognised);
    EXPECT_TRUE(settings.memoryStatistics);
    EXPECT_TRUE(settings.sweepStatistics);
    // Settings carry over from call to call here, so this must be checked before the verbose
    // option below turns the log on.
    EXPECT_FALSE(settings.verboseLog);
    EXPECT_FALSE(apply(settings, "-memstats-verbose").badValue);
    EXPECT_TRUE(settings.verboseLog);
    EXPECT_TRUE(apply(settings, "-eagersweep").recognised);
    EXPECT_TRUE(settings.sweepEagerly);
    // Switches match the whole text only.
    EXPECT_FALSE(apply(settings, "-memstatsX").recognised);
    EXPECT_FALSE(apply(settings, "-verbose").recognised);
    EXPECT_FALSE(apply(settings, "").recognised);
}

TEST(GCHeapOptionsTest, MemoryLimit) {
    // The value can be part of the option text or come as a separate string; a null value means no
    // separate string was given.
    struct Case {
        const char* option;
        const char* value;
        bool bad;
        size_t pages;
    };
    // Any run of equals signs and spaces before the number is skipped, so "-memlimit==  1000"
    // gives 1000 pages. Zero and negative counts are refused.
    const Case cases[] = {
        {"-memlimit", nullptr, true, GCHeapSettings::kNoLimit},  // as the configuration file passes it
        {"-memlimit=1000", nullptr, false, 1000},
        {"-memlimit 1000", nullptr, false, 1000},
        {"-memlimit==  1000", nullptr, false, 1000},
        {"-memlimit", "1000", false, 1000},
        {"-memlimit=", nullptr, true, GCHeapSettings::kNoLimit},
        {"-memlimit=abc", nullptr, true, GCHeapSettings::kNoLimit},
        {"-memlimit=-20", nullptr, true, GCHeapSettings::kNoLimit},
        {"-memlimit=0", nullptr, true, GCHeapSettings::kNoLimit},
    };
    for (const Case& c : cases) {
        // Fresh settings for each row, or a limit accepted by an earlier row would still be there
        // when a refused value is checked.
        GCHeapSettings settings = cleanSettings();
        const OptionOutcome outcome = apply(settings, c.option, c.value);
        EXPECT_TRUE(outcome.recognised) << c.option;
        EXPECT_EQ(outcome.badValue, c.bad) << c.option;
        EXPECT_EQ(settings.hardLimitPages, c.pages) << c.option;
    }
}

TEST(GCHeapOptionsTest, CeilingAndWorkRatio) {
    struct Case {
        const char* option;
        bool bad;
        double ceiling;
        double ratio;
    };
    // The ceiling must be finite and at least 1, and the work ratio above 0 and at most 1. Unlike
    // the environment's "300pages", trailing text as in "2.5x" is refused. Each row also checks
    // that the other setting keeps its default.
    const Case cases[] = {
        {"-loadCeiling=0.9", true, 1.15, 0.25},  {"-loadCeiling=1", false, 1, 0.25},
        {"-loadCeiling=2.5x", true, 1.15, 0.25}, {"-loadCeiling=inf", true, 1.15, 0.25},
        {"-gcwork=0", true, 1.15, 0.25},         {"-gcwork=1", false, 1.15, 1},
        {"-gcwork=0.5", false, 1.15, 0.5},       {"-gcwork=1.01", true, 1.15, 0.25},
        {"-gcwork=nan", true, 1.15, 0.25},       {"-gcwork", true, 1.15, 0.25},
    };
    for (const Case& c : cases) {
        GCHeapSettings settings = cleanSettings();
        const OptionOutcome outcome = apply(settings, c.option);
        EXPECT_TRUE(outcome.recognised) << c.option;
        EXPECT_EQ(outcome.badValue, c.bad) << c.option;
        EXPECT_DOUBLE_EQ(settings.loadCeiling, c.ceiling) << c.option;
        EXPECT_DOUBLE_EQ(settings.collectionWorkRatio, c.ratio) << c.option;
    }
}

TEST(GCHeapOptionsTest, LoadLoneFactorAppliesToEveryHeapSize) {
    GCHeapSettings settings = cleanSettings();
    EXPECT_FALSE(apply(settings, "-load=3").badValue);
    EXPECT_DOUBLE_EQ(settings.loadFactors[0], 3);
    // With DBL_MAX as its cutoff the first entry matches any heap size, so the entries after it no
    // longer matter.
    EXPECT_EQ(settings.loadCutoffsMB[0], DBL_MAX);
    EXPECT_DOUBLE_EQ(settings.loadFactors[1], 2.0);  // later entries keep their values
}

TEST(GCHeapOptionsTest, LoadPairsEndWithTheLargestCutoff) {
    GCHeapSettings settings = cleanSettings();
    EXPECT_FALSE(apply(settings, "-load", "3,20,2,40").badValue);
    EXPECT_DOUBLE_EQ(settings.loadFactors[0], 3);
    EXPECT_DOUBLE_EQ(settings.loadCutoffsMB[0], 20);
    EXPECT_DOUBLE_EQ(settings.loadFactors[1], 2);
    // The 40 given for the last pair is replaced: factor 3 applies up to 20 MB and factor 2 to
    // everything above, so no heap size is left without a factor.
    EXPECT_EQ(settings.loadCutoffsMB[1], DBL_MAX);
}

TEST(GCHeapOptionsTest, MalformedLoadListsChangeNothing) {
    const char* rejected[] = {
        "-load=1.5,10,1",                        // last factor not above 1
        "-load=2,1,2,1,2,1,2,1,2,1,2,1,2,1,2,1",  // eight pairs
        "-load=2,1,2,1,2,1,2,1,2,1,2,1,2,1,",     // a comma after the seventh pair
        "-load=1,10",                            // factor not above 1
        "-load=2,-1",                            // negative cutoff
        "-load=2,10,",                           // empty entry
        "-load=abc",
        "-load",
    };
    for (const char* option : rejected) {
        GCHeapSettings settings = cleanSettings();
        // The whole tables are compared with this copy because some lists start well:
        // "-load=1.5,10,1" has a valid first pair, and a parser that stored entries as it read
        // them would leave 1.5 behind.
        const GCHeapSettings before = settings;
        const OptionOutcome outcome = apply(settings, option);
        EXPECT_TRUE(outcome.recognised) << option;
        EXPECT_TRUE(outcome.badValue) << option;
        for (int i = 0; i < GCHeapSettings::kLoadTableSize; ++i) {
            EXPECT_EQ(settings.loadFactors[i], before.loadFactors[i]) << option;
            EXPECT_EQ(settings.loadCutoffsMB[i], before.loadCutoffsMB[i]) << option;
        }
    }
}

TEST(GCHeapOptionsTest, SevenPairsAreAccepted) {
    GCHeapSettings settings = cleanSettings();
    // Fourteen numbers fill all seven entries. The sixth cutoff stays 6, while the seventh, given
    // as 7, becomes DBL_MAX.
    EXPECT_FALSE(apply(settings, "-load=9,1,8,2,7,3,6,4,5,5,4,6,3,7").badValue);
    EXPECT_DOUBLE_EQ(settings.loadFactors[6], 3);
    EXPECT_DOUBLE_EQ(settings.loadCutoffsMB[5], 6);
    EXPECT_EQ(settings.loadCutoffsMB[6], DBL_MAX);
}

}  // namespace
}  // namespace pelgc
