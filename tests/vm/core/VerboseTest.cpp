/*
 * Covers the verbose settings from configuration text down to the check made for a single method.
 * Known words become flag bits or heap settings, and the words left over are gathered into a rule
 * list, which MethodFilter parses into ranges of ids, exact names or patterns. The last test joins
 * the steps: flags and rules are set on a core, and isVerbose then combines them. The core parses
 * the rules late and prints a line for each one when it does.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gc/GCHeap.h"
#include "tests/vm/core/CoreTestSupport.h"
#include "vm/core/MethodFilter.h"
#include "vm/core/TextBuilder.h"

namespace vexcore {
namespace {

using testing::CapturingStream;
using testing::CoreTest;

TEST(VerboseFlags, WordsSelectBitsAndOtherWordsBecomeRules) {
    const struct {
        const char* text;
        uint32_t flags;
        const char* rules;
    } cases[] = {
        {"traits,verify", 0x24000000, ""},
        {"parse,interp,builtins,execpolicy", 0xD2000000, ""},
        {"foo", 0, "foo"},
        {"verify,10,foo", 0x20000000, "10,foo"},
        {"verify\ntraits", 0x24000000, ""},
        {",,interp,", 0x10000000, ""},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        // Made anew for each row, so that rules from one row cannot show up in the next.
        std::string rules;
        EXPECT_EQ(VmCore::parseVerboseFlags(c.text, rules), c.flags) << c.text;
        EXPECT_EQ(rules, c.rules) << c.text;
    }
    std::string rules;
    // The values yes, true and 1 mean every bit. Other text goes through the word list, and here
    // it leaves no rules over.
    EXPECT_EQ(VmCore::verboseFlagsFromConfig("yes", rules), 0xFFFFFFFFu);
    EXPECT_EQ(VmCore::verboseFlagsFromConfig("true", rules), 0xFFFFFFFFu);
    EXPECT_EQ(VmCore::verboseFlagsFromConfig("1", rules), 0xFFFFFFFFu);
    EXPECT_EQ(VmCore::verboseFlagsFromConfig("traits,verify", rules), 0x24000000u);
    EXPECT_EQ(rules, "");
}

TEST_F(CoreTest, HeapReportWordsSwitchOnTheHeapSettings) {
    pelgc::GCHeapSettings& settings = heap().settings();
    // A copy, while settings refers to the heap's own structure. The last line of the test writes
    // the copy back, so the switches do not stay on.
    const pelgc::GCHeapSettings saved = settings;
    settings.memoryStatistics = settings.sweepStatistics = settings.verboseLog = false;
    std::string rules;
    // These words give no flag bits and are not kept as rules either; their whole effect is on the
    // heap settings.
    EXPECT_EQ(VmCore::parseVerboseFlags("memstats,sweep,occupancy", rules), 0u);
    EXPECT_TRUE(settings.memoryStatistics);
    EXPECT_TRUE(settings.sweepStatistics);
    EXPECT_TRUE(settings.verboseLog);
    EXPECT_EQ(rules, "");
    settings = saved;
}

TEST(ExecutionMode, FromTheConfigurationValue) {
    // The numbering is not the same on both sides: 2 becomes 1 and 0 becomes 2. The other values
    // tried, 1 and -5, both give 0.
    EXPECT_EQ(VmCore::executionModeFromConfig(2), 1);
    EXPECT_EQ(VmCore::executionModeFromConfig(0), 2);
    EXPECT_EQ(VmCore::executionModeFromConfig(1), 0);
    EXPECT_EQ(VmCore::executionModeFromConfig(-5), 0);
}

// Which of the ids 0..20 and names a rule list selects.
class MethodFilterTest : public CoreTest {
protected:
    std::vector<std::unique_ptr<MethodFilter>> parseAll(std::string_view text) {
        std::vector<std::unique_ptr<MethodFilter>> filters;
        std::size_t cursor = 0;
        while (cursor < text.size()) {
            filters.push_back(MethodFilter::parse(text, cursor, ','));
            // parse stops at the separator, and this steps over it. At the end of the text there
            // is nothing to step over, so a trailing comma adds no further filter.
            if (cursor < text.size()) ++cursor;
        }
        return filters;
    }
    bool selects(std::string_view rules, uint32_t id, std::string_view name = "Main/run") {
        // Rules add up: one match is enough, and an empty list selects nothing.
        for (const auto& filter : parseAll(rules)) {
            if (filter->matches({id, name})) return true;
        }
        return false;
    }
    std::string description(std::string_view rule) {
        // Only the first rule of the text is parsed, so the callers pass a single rule.
        std::size_t cursor = 0;
        auto filter = MethodFilter::parse(rule, cursor, ',');
        TextBuilder out(&core());
        out.writeMethodFilter(filter.get());
        return std::string(out.text());
    }
};

TEST_F(MethodFilterTest, RangesOfIds) {
    EXPECT_FALSE(selects("10", 9));
    EXPECT_TRUE(selects("10", 10));
    // A lone number as the last rule is open upwards, so "10" means 10 and everything above it.
    // When another rule follows, as in "10,foo", the same number stands for 10 alone, which is why
    // 11 is not selected below.
    EXPECT_TRUE(selects("10", 4000000000u));
    EXPECT_TRUE(selects("10,foo", 10));
    EXPECT_FALSE(selects("10,foo", 11));
    EXPECT_TRUE(selects("10,foo", 11, "foo"));
    EXPECT_TRUE(selects("-5", 0));
    EXPECT_TRUE(selects("-5", 5));
    EXPECT_FALSE(selects("-5", 6));
    EXPECT_FALSE(selects("3-7", 2));
    EXPECT_TRUE(selects("3-7", 3));
    EXPECT_TRUE(selects("3-7", 7));
    EXPECT_FALSE(selects("3-7", 8));
    EXPECT_TRUE(selects("0,x", 0));
    // The closed reading holds for 0 as well: with a rule after it, the range is 0 to 0.
    EXPECT_FALSE(selects("0,x", 1));
    EXPECT_EQ(description("3-7"), "methods processed in the range 3-7");
    EXPECT_EQ(description("-5"), "methods processed in the range -5");
    EXPECT_EQ(description("10"), "methods processed in the range 10-");
}

TEST_F(MethodFilterTest, NamesAndPatterns) {
    EXPECT_TRUE(selects("Main/run", 1, "Main/run"));
    EXPECT_FALSE(selects("Main/run", 1, "Main/runs"));
    EXPECT_TRUE(selects("%get%", 1, "Sprite/get x"));
    // Text between percent signs is a regular expression that may match anywhere in the name, so
    // "budget" counts. A rule without them has to equal the whole name.
    EXPECT_TRUE(selects("%get%", 1, "budget"));
    EXPECT_FALSE(selects("%get%", 1, "Sprite/set x"));
    EXPECT_TRUE(selects("%^Main/%", 1, "Main/run"));
    EXPECT_FALSE(selects("%^Main/%", 1, "NotMain/run"));
    EXPECT_EQ(description("Main/run"), "methods with a name that exactly matches 'Main/run'");
    EXPECT_EQ(description("%get%"), "methods with names matching 'get'");
}

TEST_F(MethodFilterTest, BrokenPatternsSelectNothingAndSayWhy) {
    // The unclosed bracket is not taken as literal text instead: even the name "[" is not
    // selected.
    EXPECT_FALSE(selects("%[%", 1, "["));
    EXPECT_FALSE(selects("%[%", 1, "anything"));
    const std::string text = description("%[%");
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix
    // without fixing the rest of the message.
    EXPECT_EQ(text.rfind("methods with names matching '*** REGULAR EXPRESSION PARSE ERROR *** : ", 0), 0u) << text;
    EXPECT_NE(text.find(" in ["), std::string::npos) << text;
}

TEST_F(CoreTest, IsVerboseAppliesRulesToMethodsOnly) {
    CapturingStream console;
    core().setConsoleStream(&console);
    // No flags have been set yet, so the answer is false before any rule comes into play.
    EXPECT_FALSE(core().isVerbose(VmCore::kVerboseVerify));

    std::string rules;
    core().setVerboseFlags(VmCore::parseVerboseFlags("verify,12,%get%", rules));
    core().setVerboseOnlyRules(rules);
    // Without a method only the flag bit decides. The rules narrow the answer when a method is
    // given.
    EXPECT_TRUE(core().isVerbose(VmCore::kVerboseVerify));
    EXPECT_FALSE(core().isVerbose(VmCore::kVerboseInterp));
    EXPECT_EQ(console.captured, "");  // the rules are read on the first per-method check

    const MethodSubject chosen{12, "A/run"};
    const MethodSubject getter{3, "A/get x"};
    // Chosen by the pattern, not by its id: 3 lies outside 12-12, but the name contains "get".
    const MethodSubject other{4, "A/run"};
    EXPECT_TRUE(core().isVerbose(VmCore::kVerboseVerify, &chosen));
    EXPECT_TRUE(core().isVerbose(VmCore::kVerboseVerify, &getter));
    // The name equals that of the chosen method, but id 4 is outside the range and the name does
    // not match the pattern.
    EXPECT_FALSE(core().isVerbose(VmCore::kVerboseVerify, &other));
    EXPECT_EQ(console.captured,
              "verbose only for methods processed in the range 12-12\n"
              "verbose only for methods with names matching 'get'\n");

    // Quotes and empty rules are skipped.
    console.captured.clear();
    // New rules replace the old ones and are again read and reported on the next check with a
    // method. The verify flag set earlier stays on.
    core().setVerboseOnlyRules("\"7,,run");
    const MethodSubject seventh{7, "B/seven"};
    const MethodSubject named{1, "run"};
    EXPECT_TRUE(core().isVerbose(VmCore::kVerboseVerify, &seventh));
    EXPECT_TRUE(core().isVerbose(VmCore::kVerboseVerify, &named));
    EXPECT_EQ(console.captured,
              "verbose only for methods processed in the range 7-7\n"
              "verbose only for methods with a name that exactly matches 'run'\n");
    EXPECT_FALSE(core().isVerbose(VmCore::kVerboseVerify, &other));
}

}  // namespace
}  // namespace vexcore
