#include <string>

#include "tests/vm/builtins/RegExpTestSupport.h"
#include "vm/builtins/RegExpReplacePattern.h"
#include "vm/builtins/RegExpReplacer.h"

namespace vexcore::testing {
namespace {

class RegExpReplaceTest : public RegExpTest {
protected:
    // Takes String objects so that a test can choose 8-bit or 16-bit storage and embed zero units.
    // The overload below turns plain literals into strings and ends up here.
    std::string replace(const char* source, const char* flags, String* subject, String* replacement) {
        RegExpSubject input(subject);
        return utf8(RegExpReplacer::replaceWithText(&core(), *compile(source, flags), input, replacement));
    }
    std::string replace(const char* source, const char* flags, const char* subject, const char* replacement) {
        return replace(source, flags, text(subject), text(replacement));
    }
};

TEST_F(RegExpReplaceTest, ExpansionTable) {
    // Five groups, the fourth unset, matched in "<abcef>".
    struct Case {
        const char* replacement;
        const char* result;
    };
    // The outer < and > come from the subject, since the match covers only "abcef". That makes
    // them the text before and after the match, so "[$`|$']" expands to "[<|>]" between them. In
    // "$$1" the first two characters are consumed together as one dollar sign, which leaves the 1
    // as plain text. "$6" names no group and is copied unchanged, unlike "$4", whose group exists
    // but is unset.
    const Case cases[] = {
        {"[$&]", "<[abcef]>"},
        {"[$`|$']", "<[<|>]>"},
        {"$$", "<$>"},
        {"$$1", "<$1>"},
        {"[$1$2$3$4$5]", "<[abce]>"},
        {"$0", "<$0>"},
        {"$6", "<$6>"},
        {"$12", "<a2>"},   // 12 is no group: group 1, then the digit
        {"$01", "<a1>"},   // 01 names group 1, but only "$0" is consumed
        {"$05", "<e5>"},   // likewise: group 5, then the digit
        {"$00", "<$00>"},
        {"$", "<$>"},
        {"$x$", "<$x$>"},
        {"a$", "<a$>"},
        {"$4|", "<|>"},    // an unset group gives nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        EXPECT_EQ(replace("(a)(b)(c)(d)?(e)f", "", "<abcef>", c.replacement), c.result);
    }
}

TEST_F(RegExpReplaceTest, TwoDigitGroups) {
    std::string source;
    // Builds "(a)(b)" and so on up to "(k)", eleven groups. With that many, "$10" and "$11" are
    // read as two-digit groups, and "$111" is group 11 followed by the digit 1, giving "k1".
    for (int group = 0; group < 11; ++group) source += "(" + std::string(1, static_cast<char>('a' + group)) + ")";
    EXPECT_EQ(replace(source.c_str(), "", "abcdefghijk", "$10|$11|$111|$1"), "j|k|k1|a");
}

TEST_F(RegExpReplaceTest, FirstOrEveryMatch) {
    EXPECT_EQ(replace("o", "", "foo boo", "0"), "f0o boo");
    EXPECT_EQ(replace("o", "g", "foo boo", "0"), "f00 b00");
    EXPECT_EQ(replace("q", "g", "foo", "0"), "foo");
    EXPECT_EQ(replace("(\\w+) (\\w+)", "", "hello world", "$2 $1"), "world hello");
}

TEST_F(RegExpReplaceTest, GlobalEmptyMatchesCopyACharacterAndReachTheEnd) {
    // An empty match does not move the position forward, so one character is copied before the
    // next attempt; otherwise the search would stay at the same place. "abc" has empty matches at
    // 0, 1, 2 and 3, the last one at its end.
    EXPECT_EQ(replace("x*", "g", "abc", "-"), "-a-b-c-");
    // The empty match before b gives the first dash and "aaa" the second. The search then finds an
    // empty match directly before c, hence the two dashes in a row, and a final one at the end.
    EXPECT_EQ(replace("a*", "g", "baaac", "-"), "-b--c-");
    EXPECT_EQ(replace("x*", "g", "", "-"), "-");
    // Without g, the work stops after the empty match at 0 and the rest is copied.
    EXPECT_EQ(replace("x*", "", "abc", "-"), "-abc");
    // Characters are copied whole, surrogate pairs included.
    EXPECT_EQ(replace("x*", "g", "\xF0\x9F\x98\x80\xC3\xA9", "-"), "-\\u55357\\u56832-\\u233-");
}

// The last case passes explicit lengths, since a literal with a zero unit would otherwise be cut
// there. The subject is a, b, zero, c, so $' expands to zero and c. The eight units are a, [,
// zero, zero, c, ], zero, c.
TEST_F(RegExpReplaceTest, NonAsciiAndSixteenBitTextIsKept) {
    EXPECT_EQ(replace("\xC3\xA9", "g", wideUtf8("caf\xC3\xA9 \xC3\xA9t\xC3\xA9"), text("e")), "cafe ete");
    // A lone surrogate outside the match keeps its unit.
    EXPECT_EQ(replace("b", "", wide(u"\xDC00" "b"), text("[$`]")), "\\u56320[\\u56320]");
    // A zero unit in the replacement or the subject is text like any other.
    EXPECT_EQ(replace("b", "", wide(std::u16string(u"ab\0c", 4)), wide(std::u16string(u"[\0$']", 5))),
              std::string("a[\0\0c]\0c", 8));
}

TEST_F(RegExpReplaceTest, ResultTakesTheNarrowestWidthWhateverThePiecesWidths) {
    // Subject and replacement of either width, units of 128 to 255 among them: the text, and 8 bits
    // unless a unit needs 16 (a wide piece met after narrow ones, or before them).
    struct Case {
        const char* name;
        String* subject;
        String* replacement;
        const char* result;
        // Whether the result is stored in 8 bits, which depends on its units and not on how the
        // subject was stored.
        bool eightBit;
    };
    // Literals are split after a hex escape because a following letter from a to f would be read
    // as part of it. The wide subject with units E9, 61 and FF comes back in 8 bits since its
    // result still fits. With 20AC after the matches, the need for 16 bits shows up after narrow
    // text has already been produced.
    const Case cases[] = {
        {"narrow, units above 127", text("\xC3\xA9" "a\xC3\xA9" "a\xC3\xBF"), text("\xC3\xA0"), "\\u233\\u224\\u233\\u224\\u255", true},
        {"wide replacement", text("\xC3\xA9" "a\xC3\xA9" "a"), wideUtf8("\xE2\x82\xAC"), "\\u233\\u8364\\u233\\u8364", false},
        {"wide replacement with $&", text("xa\xC3\xA9"), wideUtf8("$&\xE2\x82\xAC"), "xa\\u8364\\u233", false},
        {"wide subject of narrow units", wide(u"\x00E9" u"a\x00FF"), text("b"), "\\u233b\\u255", true},
        {"wide subject, wide unit after the matches", wide(u"aa\x00E9\x20AC"), text("b"), "bb\\u233\\u8364", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RegExpSubject input(c.subject);
        String* result = RegExpReplacer::replaceWithText(&core(), *compile("a", "g"), input, c.replacement);
        EXPECT_EQ(utf8(result), c.result);
        EXPECT_EQ(result->is8Bit(), c.eightBit);
    }
    // A producer's wide piece between narrow text.
    RegExpSubject subject(text("\xC3\xA9" "ab\xC3\xBF"));
    int calls = 0;
    String* result = RegExpReplacer::replaceWith(&core(), *compile("[ab]", "g"), subject, [&](const RegExpMatch&) {
        // The first match gets a narrow piece and the second one a unit that needs 16 bits, so the
        // narrow text before it must survive the change of width.
        return ++calls == 1 ? text("\xC3\xA0") : wideUtf8("\xE2\x82\xAC");
    });
    EXPECT_EQ(utf8(result), "\\u233\\u224\\u8364\\u255");
    EXPECT_FALSE(result->is8Bit());
}

TEST_F(RegExpReplaceTest, ProducerFormSkipsAMatchAtTheEnd) {
    RegExpSubject subject(text("abc"));
    std::string offered;
    String* result = RegExpReplacer::replaceWith(&core(), *compile("x*", "g"), subject, [&](const RegExpMatch& match) {
        offered += std::to_string(match.whole().byteStart) + ' ';
        return text("-");
    });
    // The text form gives "-a-b-c-" for the same expression and subject. Here the empty match at
    // byte 3 is left out, and the callback sees 0, 1 and 2.
    EXPECT_EQ(utf8(result), "-a-b-c");
    EXPECT_EQ(offered, "0 1 2 ");

    RegExpSubject empty(text(""));
    int calls = 0;
    (void)RegExpReplacer::replaceWith(&core(), *compile("x*", "g"), empty, [&](const RegExpMatch&) {
        ++calls;
        return nullptr;
    });
    // In an empty subject, position 0 is also the end, so the one possible match is skipped.
    EXPECT_EQ(calls, 0);
}

TEST_F(RegExpReplaceTest, ProducerSeesByteAndUnitPositions) {
    RegExpSubject subject(text("\xC3\xA9" "ab"));
    std::string offered;
    String* result = RegExpReplacer::replaceWith(&core(), *compile("(a)(x)?", "g"), subject,
                                                 [&](const RegExpMatch& match) {
                                                     // The first character takes two bytes but one unit,
                                                     // so the a starts at byte 2 and unit 1. The group
                                                     // count includes the whole match and the unset
                                                     // second group, which makes 3.
                                                     offered = std::to_string(match.whole().byteStart) + ' ' +
                                                               std::to_string(match.whole().start) + ' ' +
                                                               std::to_string(match.groupCount());
                                                     return static_cast<String*>(nullptr);
                                                 });
    // A null String from a callback adds nothing, so the a disappears. This differs from a script
    // function that returns null, whose answer becomes the text "null" in RegExpClassTest.
    EXPECT_EQ(utf8(result), "\\u233b");
    EXPECT_EQ(offered, "2 1 3");
}

}  // namespace
}  // namespace vexcore::testing
