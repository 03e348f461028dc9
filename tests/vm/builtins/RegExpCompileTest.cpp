/*
 * Follows a pattern and its flags text through compilation: which options the letters set, how
 * those options change matching, and what becomes of patterns that are rejected. Further tests
 * drive the guard that runs while nested groups are compiled, using the core's stack limit and
 * interrupt requests, and read back what the core recorded. The last fixture checks when two
 * compilations share one result. Matches are compared as text: "start,end" for the whole match and
 * then for the groups, with an exclusive end and "-1,-1" for an unset group.
 */
#include <string>

#include "tests/vm/builtins/RegExpTestSupport.h"
#include "vm/builtins/RegExpFlags.h"
#include "vm/builtins/RegExpMatcher.h"
#include "vm/builtins/RegExpReplacer.h"

namespace vexcore::testing {
namespace {

TEST_F(RegExpTest, FlagLettersChooseOptions) {
    struct Case {
        const char* source;
        const char* flags;  // null: no flags text
        uint32_t options;
        bool global;
        bool named;
    };
    // Repeated and unknown letters change nothing, so "yugggz" equals "g". A null flags text and
    // an empty one differ: "/ab/gi" yields its trailing letters for null and no flags for "". In
    // "/a\\/b/m" the escaped slash is passed over, so the letter is m. A bare "(?P" does not count
    // as a named group.
    const Case cases[] = {
        {"", nullptr, RegExpFlags::kUtf, false, false},
        {"ab", "", RegExpFlags::kUtf, false, false},
        {"ab", "g", RegExpFlags::kUtf, true, false},
        {"ab", "i", RegExpFlags::kUtf | 0x8, false, false},
        {"ab", "m", RegExpFlags::kUtf | 0x401, false, false},
        {"ab", "s", RegExpFlags::kUtf | 0x20, false, false},
        {"ab", "x", RegExpFlags::kUtf | 0x80, false, false},
        {"ab", "yugggz", RegExpFlags::kUtf, true, false},
        {"ab", "gimsx", RegExpFlags::kUtf | 0x8 | 0x401 | 0x20 | 0x80, true, false},
        // Without a flags text the letters after the second unescaped slash count.
        {"/ab/gi", nullptr, RegExpFlags::kUtf | 0x8, true, false},
        {"/ab/gi", "", RegExpFlags::kUtf, false, false},
        {"/a\\/b/m", nullptr, RegExpFlags::kUtf | 0x401, false, false},
        {"a/b", nullptr, RegExpFlags::kUtf, false, false},
        {"(?P<year>\\d+)", "", RegExpFlags::kUtf, false, true},
        {"(?P", "", RegExpFlags::kUtf, false, false},
        {"(?<year>\\d+)", "", RegExpFlags::kUtf, false, false},
    };
    for (const Case& c : cases) {
        // A null pointer must not be appended to a std::string, so the trace shows "(none)" in its
        // place.
        SCOPED_TRACE(std::string(c.source) + " / " + (c.flags != nullptr ? c.flags : "(none)"));
        // Null has to reach read() as null and not as an empty text, because it is what makes the
        // letters after the slashes count.
        const RegExpFlags flags = RegExpFlags::read(text(c.source), c.flags != nullptr ? text(c.flags) : nullptr);
        EXPECT_EQ(flags.options, c.options);
        EXPECT_EQ(flags.global, c.global);
        EXPECT_EQ(flags.hasNamedGroups, c.named);
    }
    const RegExpFlags multiline = RegExpFlags::read(text("a"), text("m"));
    EXPECT_TRUE(multiline.multiline());
    EXPECT_FALSE(multiline.ignoreCase() || multiline.dotall() || multiline.extended());
}

TEST_F(RegExpTest, SlashFormKeepsTheSlashesInThePattern) {
    // The letters are read, but the pattern is compiled as written.
    CompiledRegExp* regexp = compile("/ab/gi", nullptr);
    // Both slashes and the trailing letters must be present in the subject. In "x/AB/GI" the match
    // is the six characters from index 1, found because the letter i read from the pattern itself
    // makes case irrelevant.
    EXPECT_TRUE(regexp->flags().global);
    EXPECT_TRUE(regexp->flags().ignoreCase());
    EXPECT_EQ(exec(regexp, text("ab")), "null");
    EXPECT_EQ(exec(regexp, text("x/AB/GI")), "1,7");
}

TEST_F(RegExpTest, FlagsChangeMatching) {
    EXPECT_EQ(exec("abc", "ABC", "i"), "0,3");
    EXPECT_EQ(exec("^b", "a\nb", ""), "null");
    EXPECT_EQ(exec("^b", "a\nb", "m"), "2,3");
    EXPECT_EQ(exec("a.b", "a\nb", ""), "null");
    EXPECT_EQ(exec("a.b", "a\nb", "s"), "0,3");
    // With x, the blanks and the comment drop out of the pattern, which leaves "ab".
    EXPECT_EQ(exec("a b # comment", "ab", "x"), "0,2");
    // Any Unicode newline ends a line; backslash-R matches CR, LF and CRLF only.
    EXPECT_EQ(exec("^b", "a\xE2\x80\xA8" "b", "m"), "2,3");
    EXPECT_EQ(exec("a\\Rb", "a\r\nb"), "0,4");
    EXPECT_EQ(exec("a\\Rb", "a\xC2\x85" "b"), "null");
    // Always on: Unicode classes, unset back-references match empty, empty classes, \u escapes.
    EXPECT_EQ(exec("\\w+", "\xC3\xA9t\xC3\xA9"), "0,3");
    // Group 1 takes no part, so \1 matches empty and the b alone gives 0,1.
    EXPECT_EQ(exec("(a)?\\1b", "b"), "0,1 -1,-1");
    // An empty class matches no character, so the first alternative cannot succeed and z is found
    // by the second.
    EXPECT_EQ(exec("x[]y|z", "z"), "0,1");
    // Spans count UTF-16 units: the last character takes two bytes but gives 3,4.
    EXPECT_EQ(exec("\\u00e9", "caf\xC3\xA9"), "3,4");
}

TEST_F(RegExpTest, RejectedPatternsNeverMatchAndThrowNothing) {
    const char* rejected[] = {"(", "a)", "[a", "a{2,1}", "*a", "(?P<x>a)(?P<x>b)", "\\", "(?<=a+)b", "a**"};
    for (const char* source : rejected) {
        SCOPED_TRACE(source);
        // Compiling a faulty pattern still returns an object, which carries an error code and a
        // message. Callers can go on using it, and the calls below give the same answers as an
        // expression that finds nothing.
        CompiledRegExp* regexp = compile(source, "g");
        EXPECT_FALSE(regexp->isValid());
        EXPECT_NE(regexp->pattern().compileErrorCode(), 0);
        EXPECT_FALSE(regexp->pattern().compileErrorMessage().empty());
        RegExpSubject subject(text("a)(b{2,1}"));
        RegExpMatcher matcher(*regexp, subject);
        EXPECT_FALSE(matcher.exec(0).match.matched());
        EXPECT_EQ(matcher.search(), -1);
        EXPECT_TRUE(matcher.matchAll(0).matches.empty());
        const auto pieces = matcher.split(0xFFFFFFFF);
        // Without a match, split yields one piece that reaches the end of the subject. The size is
        // asserted because the next line reads that piece.
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].end, subject.length());
        EXPECT_TRUE(RegExpReplacer::replaceWithText(&core(), *regexp, subject, text("-"))->equals(subject.string()));
    }
}

TEST_F(RegExpTest, NestingDeeperThanTheLimitIsRejected) {
    const auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
    // The limit is inclusive: 1000 nested groups compile and 1001 do not.
    EXPECT_TRUE(compile(nested(1000).c_str())->isValid());
    EXPECT_FALSE(compile(nested(1001).c_str())->isValid());
    // Three groups around one character give four equal spans, the whole match first.
    EXPECT_EQ(exec(compile(nested(3).c_str()), text("xa")), "1,2 1,2 1,2 1,2");
}

TEST_F(RegExpTest, NestingGuardRaisesStackOverflowOutsideTheLibrary) {
    // A stack limit above the current stack makes every check fire: compiling a nested pattern
    // throws the stack-overflow error through the core, after the library has returned.
    core().setStackLimit(~uintptr_t{0});
    ScriptException* thrown = catchThrow([&] { (void)compile("((a))"); });
    // The limit must be put back before the assertion: a failing ASSERT returns at once, and the
    // high limit would stay in force.
    core().setStackLimit(0);
    ASSERT_NE(thrown, nullptr);
    // The overflow is raised once for the whole compilation, although the pattern has two nested
    // groups.
    EXPECT_EQ(core().overflows, 1);
}

TEST_F(RegExpTest, NestingGuardDeliversAPendingInterrupt) {
    core().requestInterrupt(VmCore::kScriptTimeout);
    // The request is already pending when compilation starts, so it surfaces as a throw from
    // compile, and the core lists the timeout as its one delivered interrupt.
    EXPECT_NE(catchThrow([&] { (void)compile("(a)(b)"); }), nullptr);
    EXPECT_EQ(core().interruptsDelivered, std::vector<int32_t>{VmCore::kScriptTimeout});
}

TEST_F(RegExpTest, NestingGuardCompilesAgainAfterAnInterruptThatWaits) {
    // A safepoint poll with nothing deferred behind it is taken without a throw.
    core().requestInterrupt(VmCore::kSafepointPoll);
    // Stays null if the lambda throws before assigning, which the checks below would report.
    CompiledRegExp* regexp = nullptr;
    EXPECT_EQ(catchThrow([&] { regexp = compile("(a)(b)"); }), nullptr);
    ASSERT_NE(regexp, nullptr);
    EXPECT_TRUE(regexp->isValid());
    // The poll has been consumed, and the caller received a complete expression instead of one cut
    // short.
    EXPECT_FALSE(core().interruptPending());
}

// The cache knows string objects by identity; collections empty it, so this fixture keeps the
// collector quiet.
class RegExpCacheTest : public RegExpTest {
protected:
    bool collectsOnItsOwn() const override { return false; }
};

// The lookup depends on both string objects. A new String with the same text misses, and so does
// the same source with null flags in place of the "g" object.
TEST_F(RegExpCacheTest, SameStringObjectsShareOneCompilation) {
    String* source = text("a+b");
    String* flags = text("g");
    CompiledRegExp* first = CompiledRegExp::compile(core(), nullptr, source, flags);
    EXPECT_EQ(CompiledRegExp::compile(core(), nullptr, source, flags), first);
    EXPECT_NE(CompiledRegExp::compile(core(), nullptr, text("a+b"), flags), first);
    EXPECT_NE(CompiledRegExp::compile(core(), nullptr, source, nullptr), first);
    EXPECT_TRUE(first->flags().global);
}

}  // namespace
}  // namespace vexcore::testing
