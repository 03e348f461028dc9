#include <gtest/gtest.h>

#include <string>

#include "vm/core/RegexPattern.h"

namespace vexcore {
namespace {

TEST(RegexPatternTest, MatchRecordKeepsOffsetsOfTheLastMatch) {
    RegexPattern pattern;
    ASSERT_TRUE(pattern.compileText("(a)(b)?(c)?", RegexPattern::kDefaultOptions));
    EXPECT_EQ(pattern.captureCount(), 3);
    RegexMatch m;
    // Every group is counted, also trailing ones that took no part.
    EXPECT_EQ(pattern.match("xab", 0, 0, m), 4);
    EXPECT_EQ(m.start(0), 1u);
    EXPECT_EQ(m.end(2), 3u);
    EXPECT_FALSE(m.isSet(3));
    // A failed match leaves the record as it was.
    EXPECT_EQ(pattern.match("zzz", 0, 0, m), RegexPattern::kNoMatch);
    EXPECT_EQ(m.pairCount(), 4);
    EXPECT_EQ(m.start(0), 1u);
}

TEST(RegexPatternTest, FailedCompilationKeepsTheLibraryVerdict) {
    RegexPattern pattern;
    EXPECT_FALSE(pattern.compileText("ab(c", RegexPattern::kDefaultOptions));
    EXPECT_FALSE(pattern.hasCode());
    EXPECT_NE(pattern.compileErrorCode(), 0);
    EXPECT_EQ(pattern.compileErrorOffset(), 4u);
    EXPECT_FALSE(pattern.compileErrorMessage().empty());
    EXPECT_FALSE(pattern.stoppedByNestingGuard());
    RegexMatch m;
    EXPECT_EQ(pattern.match("abc", 0, 0, m), RegexPattern::kNoCode);
    EXPECT_EQ(pattern.captureCount(), 0);
    // Invalid UTF-8 in a pattern is rejected, not read.
    EXPECT_FALSE(pattern.compileText("a\xFF", RegexPattern::kDefaultOptions));
}

TEST(RegexPatternTest, LimitsStopRunawayMatches) {
    RegexPattern::Limits limits;
    limits.match = 10'000;
    RegexPattern pattern(limits);
    ASSERT_TRUE(pattern.compileText("(a+)+$", RegexPattern::kDefaultOptions));
    RegexMatch m;
    EXPECT_EQ(pattern.match("aaaaaaaaaaaaaaaaaaaaaaaa!", 0, 0, m), RegexPattern::kMatchLimitExceeded);

    RegexPattern::Limits shallow;
    shallow.depth = 10;
    RegexPattern deep(shallow);
    ASSERT_TRUE(deep.compileText("(a)*", RegexPattern::kDefaultOptions));
    EXPECT_EQ(deep.match(std::string(100, 'a'), 0, 0, m), RegexPattern::kDepthLimitExceeded);

    RegexPattern::Limits nesting;
    nesting.parenthesesNesting = 2;
    RegexPattern nested(nesting);
    EXPECT_TRUE(nested.compileText("((a))", RegexPattern::kDefaultOptions));
    EXPECT_FALSE(nested.compileText("(((a)))", RegexPattern::kDefaultOptions));
}

TEST(RegexPatternTest, NestingGuardCanStopACompilation) {
    struct CountingGuard final : RegexNestingGuard {
        bool allowDeeperNesting() noexcept override { return ++calls < 3; }
        int calls = 0;
    } guard;
    RegexPattern pattern;
    EXPECT_FALSE(pattern.compileText("((((((a))))))", RegexPattern::kDefaultOptions, &guard));
    EXPECT_TRUE(pattern.stoppedByNestingGuard());
    EXPECT_EQ(guard.calls, 3);
    // Without the guard the same pattern compiles, and the verdict is reset.
    EXPECT_TRUE(pattern.compileText("((((((a))))))", RegexPattern::kDefaultOptions));
    EXPECT_FALSE(pattern.stoppedByNestingGuard());
    EXPECT_EQ(pattern.compileErrorCode(), 0);
}

// A guard that stops the first compilations and may then ask for another try: compileText compiles
// again exactly as often as the guard asks, and the last compilation's verdict stands.
TEST(RegexPatternTest, NestingGuardDecidesWhetherAStoppedCompilationRunsAgain) {
    struct RetryingGuard final : RegexNestingGuard {
        explicit RetryingGuard(int retries) : retriesLeft(retries) {}
        bool allowDeeperNesting() noexcept override { return !stopping; }
        bool retryAfterStop() override {
            ++retryQuestions;
            if (retriesLeft == 0) return false;
            // The last try runs unhindered.
            if (--retriesLeft == 0) stopping = false;
            return true;
        }
        int retriesLeft;
        bool stopping = true;
        int retryQuestions = 0;
    };
    struct Case {
        int retries;
        bool compiled;
        int retryQuestions;
    };
    const Case cases[] = {
        {0, false, 1},  // gives up at once
        {1, true, 1},   // one more try, unhindered
        {3, true, 3},   // stopped twice more, then unhindered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.retries);
        RetryingGuard guard(c.retries);
        RegexPattern pattern;
        EXPECT_EQ(pattern.compileText("((a))", RegexPattern::kDefaultOptions, &guard), c.compiled);
        EXPECT_EQ(pattern.hasCode(), c.compiled);
        EXPECT_EQ(pattern.stoppedByNestingGuard(), !c.compiled);
        EXPECT_EQ(guard.retryQuestions, c.retryQuestions);
    }
}

// A pattern allowed machine code matches as the interpreted code does, before and after it is
// compiled to it (the first kMatchesBeforeJit matches run interpreted): the same results and
// offsets, also from later start offsets, for unset groups and in UTF-8 text; and a runaway match
// still stops at the match limit, whose verdict the interpreted code gives.
TEST(RegexPatternTest, MachineCodeMatchesAsTheInterpretedCode) {
    struct Case {
        const char* pattern;
        std::string subject;
        std::size_t start;
    };
    const Case cases[] = {
        {"[aeiou]+", "user12@example3.org", 5},
        {"user(\\d+)@example(\\d+)\\.org", "x user12@example3.org user7@example1.org", 3},
        {"(a)(b)?(c)?", "xxac", 0},
        {"\\bw\\w*", "one two w\xC3\xA9ird", 2},
        {"^$", "", 0},
        {"z", "aaaa", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        RegexPattern interpreted;
        RegexPattern machine;
        machine.allowMachineCode();
        ASSERT_TRUE(interpreted.compileText(c.pattern, RegexPattern::kDefaultOptions));
        ASSERT_TRUE(machine.compileText(c.pattern, RegexPattern::kDefaultOptions));
        RegexMatch expected;
        RegexMatch got;
        for (uint32_t round = 0; round < 2 * RegexPattern::kMatchesBeforeJit; ++round) {
            SCOPED_TRACE(round);
            const int32_t pairs = interpreted.match(c.subject, c.start, 0, expected);
            ASSERT_EQ(machine.match(c.subject, c.start, 0, got), pairs);
            for (int32_t group = 0; group < pairs; ++group) {
                ASSERT_EQ(got.isSet(group), expected.isSet(group));
                if (!got.isSet(group)) continue;
                EXPECT_EQ(got.start(group), expected.start(group));
                EXPECT_EQ(got.end(group), expected.end(group));
            }
        }
    }

    RegexPattern::Limits limits;
    limits.match = 10'000;
    RegexPattern runaway(limits);
    runaway.allowMachineCode();
    ASSERT_TRUE(runaway.compileText("(a+)+$", RegexPattern::kDefaultOptions));
    RegexMatch m;
    for (uint32_t round = 0; round < 2 * RegexPattern::kMatchesBeforeJit; ++round) {
        EXPECT_EQ(runaway.match("aaaaaaaaaaaaaaaaaaaaaaaa!", 0, 0, m), RegexPattern::kMatchLimitExceeded);
        EXPECT_EQ(runaway.match("aaaa", 0, 0, m), 2);
    }
}

TEST(RegexPatternTest, GroupNamesInTableOrder) {
    RegexPattern pattern;
    ASSERT_TRUE(pattern.compileText("(?P<b>x)(y)(?P<a>z)", RegexPattern::kDefaultOptions));
    const auto names = pattern.groupNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].name, "a");
    EXPECT_EQ(names[0].group, 3);
    EXPECT_EQ(names[1].name, "b");
    EXPECT_EQ(names[1].group, 1);
}

TEST(RegexPatternTest, EngineInternalPatternsReportTheirError) {
    std::string error;
    EXPECT_EQ(RegexPattern::compile("[", RegexPattern::kDefaultOptions, error), nullptr);
    EXPECT_FALSE(error.empty());
    const auto pattern = RegexPattern::compile("get.*Name", RegexPattern::kDefaultOptions, error);
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(pattern->matchesAnywhere("Foo/getDisplayName"));
    EXPECT_FALSE(pattern->matchesAnywhere("setName"));
}

}  // namespace
}  // namespace vexcore
