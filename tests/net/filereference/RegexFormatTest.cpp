#include "net/filereference/RegexFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lumio {
namespace {

TEST(RegexFormatTest, EscapeLiteral) {
    std::string out = "kept";
    EXPECT_EQ(regexEscapeLiteral("a.b-c\n_9", 8, &out), 1);
    EXPECT_EQ(out, "a\\.b\\-c\\x0A_9");
    EXPECT_EQ(regexEscapeLiteral("x", 0, &out), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(regexEscapeLiteral(nullptr, 1, &out), -1);
}

TEST(RegexFormatTest, Split) {
    const struct {
        const char* subject;
        const char* format;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a--b--c", "--", {"a", "b", "c"}},
        {"a--b--", "--", {"a", "b", ""}},
        {"", "--", {""}},
        {"abc", "x", {"abc"}},
        // A pattern that matches nothing still moves on.
        {"ab", "x*", {"", "a", "b", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        std::vector<std::string> pieces;
        EXPECT_EQ(regexSplitFormat(c.subject, std::strlen(c.subject), c.format, "", &pieces),
                  static_cast<int32_t>(c.pieces.size()));
        EXPECT_EQ(pieces, c.pieces);
    }
}

TEST(RegexFormatTest, ReplaceJoinsFoldedHeaderLines) {
    const char folded[] = "Subject: one\r\n  two\r\n\tthree";
    std::string out;
    EXPECT_EQ(regexReplaceFormat(folded, std::strlen(folded), " \\r\\n [\\ \\t]+ ", "x", " ", 1, &out), 2);
    EXPECT_EQ(out, "Subject: one two three");
    out = "old";
    EXPECT_EQ(regexReplaceFormat("", 0, "x", "", "y", 1, &out), 0);
    EXPECT_EQ(out, "");
}

TEST(RegexFormatTest, MatchAndCaptureAFormattedPattern) {
    std::string boundary;
    ASSERT_EQ(regexEscapeLiteral("b.1", 3, &boundary), 1);
    const char body[] = "--b.1 \t Content\r\n";
    vexcore::RegexPattern pattern;
    RegexMatchResult result;
    EXPECT_EQ(regexMatchFormat(body, std::strlen(body), " -- %s [\\ \\t]* ([^\\x0D\\x0A\\ \\t]+) ", "sx", pattern,
                               &result, boundary.c_str()),
              2);
    std::string group;
    EXPECT_EQ(regexCaptureGroup(body, &result, 1, &group), 7);
    EXPECT_EQ(group, "Content");
    EXPECT_EQ(regexCaptureGroup(body, &result, 2, &group), -1);
    EXPECT_EQ(regexMatchFormat("--bx1", 5, " -- %s ", "x", pattern, &result, boundary.c_str()), 0);
    EXPECT_EQ(regexCaptureGroup(body, &result, 0, &group), -1);
    EXPECT_EQ(regexMatchFormat(body, 0, "x", "", pattern, &result), 0);
    EXPECT_EQ(regexMatchFormat(body, 3, "", "", pattern, &result), -1);
    EXPECT_EQ(regexMatchFormat(body, 3, "(", "", pattern, &result), -1);
}

TEST(RegexFormatTest, OptionLetters) {
    vexcore::RegexPattern pattern;
    EXPECT_TRUE(regexCompileFormat(" a b ", pattern, "ix"));
    EXPECT_EQ(pattern.match("xAB"), 1);
    EXPECT_FALSE(regexCompileFormat("a", pattern, "iq"));
    EXPECT_TRUE(regexCompileFormat("^b", pattern, "m"));
    EXPECT_EQ(pattern.match("a\nb"), 1);
    EXPECT_TRUE(regexCompileFormat("a.b", pattern, "s"));
    EXPECT_EQ(pattern.match("a\nb"), 1);
}

}  // namespace
}  // namespace lumio
