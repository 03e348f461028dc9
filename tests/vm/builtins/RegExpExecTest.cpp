#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestPaths.h"
#include "tests/vm/builtins/RegExpTestSupport.h"
#include "vm/builtins/RegExpMatcher.h"

namespace vexcore::testing {
namespace {

// The units of a fixture field, with its \uXXXX escapes read back.
std::u16string unescape(const std::string& field) {
    std::u16string units;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 5 < field.size() && field[i + 1] == 'u') {
            units.push_back(static_cast<char16_t>(std::stoul(field.substr(i + 2, 4), nullptr, 16)));
            i += 5;
        } else {
            units.push_back(static_cast<unsigned char>(field[i]));
        }
    }
    return units;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
    while (fields.size() < 4) fields.emplace_back();
    return fields;
}

// Every row of the table node produced: the same spans from an 8-bit subject (when its units fit)
// and from a 16-bit one.
TEST_F(RegExpTest, MatchesAgreeWithAnIndependentEngine) {
    std::ifstream table(lumio::testing::sourcePath(__FILE__).parent_path() / "fixtures" / "regexp_exec_table.txt");
    ASSERT_TRUE(table.good());
    int rows = 0;
    for (std::string line; std::getline(table, line);) {
        const std::vector<std::string> fields = splitTabs(line);
        SCOPED_TRACE(line);
        const std::u16string pattern = unescape(fields[0]);
        const std::u16string subject = unescape(fields[2]);
        CompiledRegExp* regexp = CompiledRegExp::compile(core(), nullptr, core().newStringUTF16(pattern.data(),
                                                         static_cast<int32_t>(pattern.size())), text(fields[1].c_str()));
        ASSERT_TRUE(regexp->isValid());
        EXPECT_EQ(exec(regexp, wide(subject)), fields[3]);
        String* narrow = core().newStringUTF16(subject.data(), static_cast<int32_t>(subject.size()));
        if (narrow->is8Bit()) {
            EXPECT_EQ(exec(regexp, narrow), fields[3]);
        }
        ++rows;
    }
    EXPECT_GT(rows, 30);
}

TEST_F(RegExpTest, GroupsThatTookNoPartAreUnset) {
    RegExpSubject subject(text("zac"));
    const RegExpMatch match = compile("(a)(b)?(c)")->execAt(subject, 0);
    ASSERT_EQ(match.groupCount(), 4);
    EXPECT_FALSE(match.captures[2].isSet());
    EXPECT_EQ(match.groupText(subject.string(), 2), nullptr);
    EXPECT_TRUE(match.groupText(subject.string(), 0)->equalsLatin1("ac"));
    // Trailing groups that took no part are still listed.
    EXPECT_EQ(exec("(a)|(b)", "a"), "0,1 0,1 -1,-1");
}

TEST_F(RegExpTest, PositionsAreUtf16IndexesAndBytesAreKept) {
    // U+00E9 takes two bytes, U+1F600 four bytes and two units.
    RegExpSubject subject(text("\xC3\xA9\xF0\x9F\x98\x80(x)"));
    const RegExpMatch match = compile("\\((.)\\)")->execAt(subject, 0);
    ASSERT_TRUE(match.matched());
    EXPECT_EQ(match.whole().start, 3);
    EXPECT_EQ(match.whole().byteStart, 6);
    EXPECT_EQ(match.captures[1].start, 4);
    EXPECT_EQ(match.captures[1].byteEnd, 8);
    // A lone surrogate is matched as one character and keeps its unit in the group text.
    String* lone = wide(u"a\xD800" "b");
    RegExpSubject loneSubject(lone);
    const RegExpMatch loneMatch = compile("a(.)b")->execAt(loneSubject, 0);
    ASSERT_TRUE(loneMatch.matched());
    EXPECT_EQ(loneMatch.groupText(lone, 1)->codeUnitAt(0), 0xD800);
}

TEST_F(RegExpTest, StartOutsideTheSubjectMatchesNothing) {
    CompiledRegExp* regexp = compile("x*");
    EXPECT_EQ(exec(regexp, text("ab"), 2), "2,2");
    EXPECT_EQ(exec(regexp, text("ab"), 3), "null");
    EXPECT_EQ(exec(regexp, text("ab"), -1), "null");
}

TEST_F(RegExpTest, NamedGroupsOfTheNamedForm) {
    RegExpSubject subject(text("2024-"));
    const RegExpMatch match = compile("(?P<year>\\d+)-(?P<month>\\d+)?")->execAt(subject, 0);
    ASSERT_TRUE(match.matched());
    ASSERT_EQ(match.names.size(), 2u);
    EXPECT_EQ(match.names[0].name, "month");  // the library's table is in name order
    EXPECT_EQ(match.names[0].group, 2);
    EXPECT_EQ(match.names[1].name, "year");
    EXPECT_FALSE(match.captures[2].isSet());
    // The other named form matches the same but lists no names.
    RegExpSubject other(text("2024-"));
    EXPECT_TRUE(compile("(?<year>\\d+)")->execAt(other, 0).names.empty());
}

TEST_F(RegExpTest, NamedGroupAboveTheHighestHonouredNumberGivesNoMatch) {
    std::string source;
    for (int group = 1; group < CompiledRegExp::kHighestNamedGroup; ++group) source += "(x)?";
    CompiledRegExp* highest = compile((source + "(?P<last>a)").c_str());
    CompiledRegExp* beyond = compile((source + "(x)?(?P<last>a)").c_str());
    EXPECT_NE(exec(highest, text("a")), "null");
    EXPECT_EQ(exec(beyond, text("a")), "null");
}

TEST_F(RegExpTest, ExceededMatchLimitIsNoMatch) {
    // Catastrophic backtracking runs into the match limit and reads as no match.
    EXPECT_EQ(exec("(a+)+$", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!"), "null");
}

TEST_F(RegExpTest, ExecOfAGlobalExpressionFollowsLastIndex) {
    CompiledRegExp* global = compile("a", "g");
    RegExpSubject subject(text("a-a"));
    RegExpMatcher matcher(*global, subject);
    struct Step {
        int32_t lastIndex;
        const char* spans;
        int32_t next;
    };
    const Step steps[] = {{0, "0,1", 1}, {1, "2,3", 3}, {3, "null", 0}, {4, "null", 0}, {-1, "null", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.lastIndex);
        const RegExpMatcher::ExecResult result = matcher.exec(step.lastIndex);
        EXPECT_EQ(spans(result.match), step.spans);
        EXPECT_EQ(result.lastIndex, step.next);
    }
    // Not global: starts at 0 and leaves lastIndex alone.
    CompiledRegExp* once = compile("a");
    RegExpMatcher onceMatcher(*once, subject);
    const RegExpMatcher::ExecResult result = onceMatcher.exec(2);
    EXPECT_EQ(spans(result.match), "0,1");
    EXPECT_EQ(result.lastIndex, 2);
}

TEST_F(RegExpTest, LastIndexIsAUtf16IndexInNonAsciiText) {
    // Two units, five bytes: a lastIndex past the units never starts inside a character.
    CompiledRegExp* global = compile("x*", "g");
    RegExpSubject subject(text("\xC3\xA9\xE4\xB8\xAD"));
    RegExpMatcher matcher(*global, subject);
    EXPECT_EQ(spans(matcher.exec(1).match), "1,1");
    EXPECT_EQ(spans(matcher.exec(2).match), "2,2");
    EXPECT_EQ(spans(matcher.exec(3).match), "null");
    EXPECT_EQ(matcher.exec(3).lastIndex, 0);
}

}  // namespace
}  // namespace vexcore::testing
