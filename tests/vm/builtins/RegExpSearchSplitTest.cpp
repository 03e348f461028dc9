/*
 * Runs compiled patterns over short subjects and checks how RegExpMatcher splits, searches and
 * collects global matches. The fixture flattens the captures of a split into one string, so a
 * table row can state its pieces as text. A matcher works on a RegExpSubject, and the offsets it
 * reports count the subject's code units rather than UTF-8 bytes, which the subjects with accented
 * letters pin down.
 */
#include <string>

#include "tests/vm/builtins/RegExpTestSupport.h"
#include "vm/builtins/RegExpMatcher.h"

namespace vexcore::testing {
namespace {

class RegExpSearchSplitTest : public RegExpTest {
protected:
    // The pieces of a split, "|"-joined, "<u>" for an unset group.
    std::string split(CompiledRegExp* regexp, String* subject, uint32_t limit = 0xFFFFFFFF) {
        RegExpSubject input(subject);
        RegExpMatcher matcher(*regexp, input);
        std::string out;
        bool first = true;
        for (const RegExpCapture& piece : matcher.split(limit)) {
            // A flag is needed because testing out for emptiness would drop the separator after an
            // empty first piece: "," split on "," gives two empty pieces, written "|".
            if (!first) out += '|';
            first = false;
            out += piece.isSet() ? RecordingErrorClass::toUtf8(subject->substring(piece.start, piece.end)) : "<u>";
        }
        return out;
    }
    std::string split(const char* source, const char* subject, uint32_t limit = 0xFFFFFFFF) {
        return split(compile(source), text(subject), limit);
    }
};

TEST_F(RegExpSearchSplitTest, SplitTable) {
    struct Case {
        const char* source;
        const char* subject;
        uint32_t limit;
        const char* pieces;
    };
    // For "x*" on "xxab" the match from 0 to 2 leaves an empty first piece, then the empty match
    // at "a" ends the splitting and "ab" stays whole, giving "|ab".
    const Case cases[] = {
        {",", "a,b,,c", 0xFFFFFFFF, "a|b||c"},
        {",", "a,b,,c", 2, "a|b"},
        {",", "a,b,,c", 1, "a"},
        {",", "", 0xFFFFFFFF, ""},
        {",", ",", 0xFFFFFFFF, "|"},
        {"x", "abc", 0xFFFFFFFF, "abc"},
        // An empty source splits into characters; any other expression stops at an empty match.
        {"", "abc", 0xFFFFFFFF, "a|b|c"},
        {"", "abc", 2, "a|b"},
        {"x*", "abc", 0xFFFFFFFF, "abc"},
        {"x*", "axxbc", 0xFFFFFFFF, "axxbc"},
        {"x*", "xxab", 0xFFFFFFFF, "|ab"},
        // Groups follow their piece and count toward the limit, also in the middle of one match.
        {"(-)(\\+)?", "a-b-+c", 0xFFFFFFFF, "a|-|<u>|b|-|+|c"},
        {"(-)(\\+)?", "a-b-+c", 5, "a|-|<u>|b|-"},
        {"(-)(\\+)?", "a-b-+c", 2, "a|-"},
        {"(-)(\\+)?", "a-b-+c", 3, "a|-|<u>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " on " + c.subject + " limit " + std::to_string(c.limit));
        EXPECT_EQ(split(c.source, c.subject, c.limit), c.pieces);
    }
}

TEST_F(RegExpSearchSplitTest, SplitKeepsCharactersWhole) {
    // An empty source cuts a surrogate pair as one character.
    String* subject = text("a\xF0\x9F\x98\x80\xC3\xA9");
    RegExpSubject input(subject);
    RegExpMatcher matcher(*compile(""), input);
    const auto pieces = matcher.split(0xFFFFFFFF);
    // The subject is four units long, so the pieces span 0 to 1, 1 to 3 and 3 to 4. The assertion
    // stops the test before it indexes a shorter list.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].start, 1);
    EXPECT_EQ(pieces[1].end, 3);
    EXPECT_EQ(pieces[2].end, 4);
    EXPECT_EQ(split(compile("\xC3\xA9"), text("x\xC3\xA9y\xC3\xA9z")), "x|y|z");
}

TEST_F(RegExpSearchSplitTest, SearchIgnoresGlobalAndLastIndex) {
    CompiledRegExp* regexp = compile("b", "g");
    // The literal is broken before b because b is a hex digit and would otherwise be read into the
    // escape before it.
    RegExpSubject subject(text("\xC3\xA9\xC3\xA9" "b"));
    RegExpMatcher matcher(*regexp, subject);
    EXPECT_EQ(matcher.search(), 2);
    // The same matcher is asked twice: had the first call moved on past the b, this one would
    // report -1.
    EXPECT_EQ(matcher.search(), 2);
    RegExpSubject none(text("aaa"));
    EXPECT_EQ(RegExpMatcher(*regexp, none).search(), -1);
}

TEST_F(RegExpSearchSplitTest, GlobalMatchCollectsEveryMatch) {
    struct Case {
        const char* source;
        const char* subject;
        int32_t lastIndexBefore;
        const char* spans;
        int32_t lastIndexAfter;
    };
    // Matching starts at 0 whatever lastIndex was, as "baac a" with 7 shows. Without a match the
    // loop ends at 0: that differs from a previous 3 and stays 0, but equals a previous 0 and
    // becomes 1.
    const Case cases[] = {
        {"a+", "baac a", 7, "1,3 5,6", 0},
        // Ending where the call began moves lastIndex one further.
        {"a+", "bcd", 0, "", 1},
        {"a+", "bcd", 3, "", 0},
        // An empty match where the search began stops the loop.
        {"a*", "aab", 5, "0,2", 2},
        {"a*", "baa", 0, "", 1},
        {"x", "", 0, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " on " + c.subject);
        RegExpSubject subject(text(c.subject));
        RegExpMatcher matcher(*compile(c.source, "g"), subject);
        const RegExpMatcher::GlobalMatches result = matcher.matchAll(c.lastIndexBefore);
        std::string spans;
        for (const RegExpCapture& match : result.matches) {
            spans += (spans.empty() ? "" : " ") + std::to_string(match.start) + ',' + std::to_string(match.end);
        }
        EXPECT_EQ(spans, c.spans);
        EXPECT_EQ(result.lastIndex, c.lastIndexAfter);
    }
}

}  // namespace
}  // namespace vexcore::testing
