/*
 * Drives the lexer over small sources and checks token kinds, decoded values, line-break flags and
 * locations. Most tests use Lexed, which reads the whole input up front and keeps the tokens for
 * indexing. The regular expression test steps the lexer by hand, because a slash has to be
 * rescanned before the next token is read. The last test goes through the parser to see literal
 * values arrive in the tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/tools/lsc/syntax/ParseTestSupport.h"
#include "tools/lsc/syntax/Lexer.h"

namespace lsc::testing {
namespace {

// Members are initialised in the order they are declared, so files must stay above diagnostics,
// which is built from it. The end of file is stored as a token too, so a source with one token
// gives a vector of size two.
struct Lexed {
    SourceFiles files;
    Diagnostics diagnostics{files};
    std::vector<Token> tokens;  // up to and including the end of file

    explicit Lexed(std::string_view source) {
        uint32_t id = files.add("test.ls", std::string(source));
        Lexer lexer(files.text(id), id, diagnostics);
        // The token is stored before its kind is tested, so tokens is never empty, even for an
        // empty source.
        do {
            tokens.push_back(lexer.next());
        } while (tokens.back().kind != TokenKind::EndOfFile);
    }
};

TEST(Lexer, NumberLiterals) {
    struct Row {
        const char* source;
        double value;
    };
    // The values are compared exactly, without a tolerance. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it rounds to the even neighbour ending in 2. 1e400 is too large and
    // becomes infinity without an error.
    const Row rows[] = {
        {"0", 0},         {"42", 42},         {"0x1F", 31},     {"0XfF", 255},       {"0xFFFFFFFF", 4294967295.0},
        {"1e3", 1000},    {"1.5E-2", 0.015},  {".5", 0.5},      {"5.", 5},           {"007", 7},
        {"1e+2", 100},    {"0.1", 0.1},       {"1e400", std::numeric_limits<double>::infinity()},
        {"9007199254740993", 9007199254740992.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        Lexed lexed(row.source);
        // One literal plus the end of file. A literal split in two, such as 5. read as 5 and a
        // dot, would give three tokens.
        ASSERT_EQ(lexed.tokens.size(), 2u);
        EXPECT_EQ(lexed.tokens[0].kind, TokenKind::NumberLiteral);
        EXPECT_EQ(lexed.tokens[0].number, row.value);
        EXPECT_FALSE(lexed.diagnostics.hasErrors());
    }
}

TEST(Lexer, StringEscapes) {
    // The raw strings pass their backslashes on to the lexer, while the two continuation rows
    // contain real line breaks, which vanish together with the backslash. Results are UTF-8. The
    // surrogate pair D83D DE00 joins into one character: 0x3D shifted left by 10 is 0xF400, plus
    // 0x200 and 0x10000 gives 0x1F600, which takes four bytes. An unknown escape such as \q drops
    // only its backslash.
    const Case rows[] = {
        {R"('a\n\t\r\b\f\v')", "a\n\t\r\b\f\v"},
        {R"("\'\"\\")", "'\"\\"},
        {R"("\x41\x7e")", "A~"},
        {R"("\u00e9\u20AC")", "\xC3\xA9\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\q\%")", "q%"},
        {"\"line\\\ncontinued\"", "linecontinued"},
        {"\"crlf\\\r\ncontinued\"", "crlfcontinued"},
        {"'\xC3\xA9'", "\xC3\xA9"},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.source);
        Lexed lexed(row.source);
        ASSERT_EQ(lexed.tokens.size(), 2u);
        EXPECT_EQ(lexed.tokens[0].kind, TokenKind::StringLiteral);
        EXPECT_EQ(lexed.tokens[0].text, row.expected);
        EXPECT_FALSE(lexed.diagnostics.hasErrors());
    }
    // Kept out of the table because a Case holds C strings, which would end at the zero byte. The
    // explicit length 3 keeps the byte in the expected text.
    Lexed nul(R"("a\0b")");
    EXPECT_EQ(nul.tokens[0].text, std::string("a\0b", 3));
}

TEST(Lexer, LongestPunctuatorWins) {
    // Longer forms come before their own prefixes, so a lexer that stopped early on >>>= would
    // give >>> and = and shift the rest of the list.
    Lexed lexed(">>>= >>> >>= >> >= > === !== == != = ... .. . :: : &&= && &= & ||= || |= | ^= ^ ++ += + -- -= - @");
    std::vector<TokenKind> kinds;
    for (const Token& token : lexed.tokens) kinds.push_back(token.kind);
    using K = TokenKind;
    EXPECT_EQ(kinds, (std::vector<K>{K::ShiftRightUnsignedAssign, K::ShiftRightUnsigned, K::ShiftRightAssign,
                                     K::ShiftRight, K::GreaterEqual, K::Greater, K::StrictEqual, K::StrictNotEqual,
                                     K::Equal, K::NotEqual, K::Assign, K::Ellipsis, K::DotDot, K::Dot, K::ColonColon,
                                     K::Colon, K::LogicalAndAssign, K::LogicalAnd, K::BitAndAssign, K::BitAnd,
                                     K::LogicalOrAssign, K::LogicalOr, K::BitOrAssign, K::BitOr, K::BitXorAssign,
                                     K::BitXor, K::PlusPlus, K::PlusAssign, K::Plus, K::MinusMinus, K::MinusAssign,
                                     K::Minus, K::At, K::EndOfFile}));
}

TEST(Lexer, KeywordsAndNames) {
    // The word each comes out as an Identifier, so the lexer does not reserve it and it stays
    // usable as a name. Letters outside ASCII are accepted in names and kept as UTF-8 bytes.
    Lexed lexed("class klass $x _y \xC3\xA9t\xC3\xA9 each instanceof");
    ASSERT_EQ(lexed.tokens.size(), 8u);
    EXPECT_EQ(lexed.tokens[0].kind, TokenKind::Class);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(lexed.tokens[i].kind, TokenKind::Identifier) << i;
    EXPECT_EQ(lexed.tokens[4].text, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(lexed.tokens[6].kind, TokenKind::Instanceof);
}

TEST(Lexer, CommentsAndLineBreaks) {
    // Whether a line break came before each token: comments holding one count as one.
    Lexed lexed("a /* x */ b /* x\n y */ c // d\n e\r\nf\rg");
    std::vector<bool> breaks;
    std::vector<std::string> names;
    for (const Token& token : lexed.tokens) {
        breaks.push_back(token.newlineBefore);
        names.push_back(token.text);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "e", "f", "g", ""}));
    EXPECT_EQ(breaks, (std::vector<bool>{false, false, true, true, true, true, false}));
    EXPECT_FALSE(lexed.diagnostics.hasErrors());
}

TEST(Lexer, LocationsCountLinesAndCharacters) {
    Lexed lexed("x\n  \"\xC3\xA9\" y\r\n\tz /*\n*/ w");
    ASSERT_EQ(lexed.tokens.size(), 6u);
    auto at = [&](size_t i) {
        return std::to_string(lexed.tokens[i].location.line) + ":" + std::to_string(lexed.tokens[i].location.column);
    };
    EXPECT_EQ(at(0), "1:1");
    EXPECT_EQ(at(1), "2:3");
    EXPECT_EQ(at(2), "2:7");  // the accented letter is one column
    EXPECT_EQ(at(3), "3:2");
    EXPECT_EQ(at(4), "4:4");
    EXPECT_EQ(at(5), "4:5");
}

TEST(Lexer, ByteOrderMarkAndUnicodeSpaces) {
    // The leading byte order mark yields no token. U+00A0 separates names like a space, and U+2028
    // counts as a line break.
    Lexed lexed("\xEF\xBB\xBFx\xC2\xA0y\xE2\x80\xA8z");
    ASSERT_EQ(lexed.tokens.size(), 4u);
    EXPECT_EQ(lexed.tokens[0].text, "x");
    EXPECT_EQ(lexed.tokens[1].text, "y");
    EXPECT_EQ(lexed.tokens[2].text, "z");
    EXPECT_TRUE(lexed.tokens[2].newlineBefore);
}

TEST(Lexer, RegExpRescanReadsPatternAndFlags) {
    SourceFiles files;
    Diagnostics diagnostics(files);
    uint32_t id = files.add("test.ls", "/a[/]\\/b/gi.x");
    Lexer lexer(files.text(id), id, diagnostics);
    Token slash = lexer.next();
    ASSERT_EQ(slash.kind, TokenKind::Slash);
    // Scanning starts over from the slash token. The slash in brackets and the escaped one do not
    // end the pattern, and the backslash stays in the text. Afterwards next() continues behind the
    // flags, at the dot.
    Token regExp = lexer.rescanAsRegExp(slash);
    EXPECT_EQ(regExp.kind, TokenKind::RegExpLiteral);
    EXPECT_EQ(regExp.text, "a[/]\\/b");
    EXPECT_EQ(regExp.regExpFlags, "gi");
    EXPECT_EQ(lexer.next().kind, TokenKind::Dot);
    EXPECT_EQ(lexer.next().text, "x");
    EXPECT_FALSE(diagnostics.hasErrors());
}

TEST(Lexer, LiteralsInTheTree) {
    // Numbers print by value, so 0x10 becomes 16. The tab is decoded by the lexer and escaped
    // again by the printer, which uses double quotes whichever quotes the source had.
    EXPECT_EQ(dumpExpression("[0x10, 1e3, .5, 'a\\tb', \"\\u0041\"]"),
              "(Array (Number 16) (Number 1000) (Number 0.5) (String \"a\\tb\") (String \"A\"))");
}

}  // namespace
}  // namespace lsc::testing
