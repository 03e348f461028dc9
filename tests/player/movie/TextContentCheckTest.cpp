/*
 * Feeds byte chunks to a text detector and compares its running verdict with the one it gives at
 * the end of the data. In these cases valid input shorter than kBytesChecked stays Undecided until
 * the end settles it as Text, while invalid bytes give NotText at once.
 */
#include "player/movie/TextContentCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumio {
namespace {

using Verdict = TextContentCheck::Verdict;

TEST(TextContentCheckTest, VerdictsOverChunks) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        Verdict verdict;  // after the chunks
        Verdict atEnd;
    };
    // Exactly the checked length, so the verdict is already Text before the end is asked for.
    const std::string plain(TextContentCheck::kBytesChecked, 'a');
    const Case cases[] = {
        {"4096 ASCII bytes", {plain}, Verdict::Text, Verdict::Text},
        {"short valid text", {"CWS\x0a", "h\xC3\xA9llo"}, Verdict::Undecided, Verdict::Text},
        {"a sequence across chunks", {"x\xE2\x82", "\xAC y"}, Verdict::Undecided, Verdict::Text},
        {"zlib data", {"CWS\x0a\x10\x00\x00\x00", "\x78\x9C"}, Verdict::NotText, Verdict::NotText},
        {"a stray continuation byte", {"ab\x80"}, Verdict::NotText, Verdict::NotText},
        {"FE", {"\xFE"}, Verdict::NotText, Verdict::NotText},
        {"a lead byte cut by a non-continuation", {"\xC3" "a"}, Verdict::NotText, Verdict::NotText},
        {"a six-byte sequence", {"\xFC\x80\x80\x80\x80\x80"}, Verdict::Undecided, Verdict::Text},
    };
    for (const Case& c : cases) {
        TextContentCheck check;
        // One checker takes all chunks of a case, since a sequence may span them: E2 82 ends one
        // chunk and AC completes it in the next.
        for (const std::string& chunk : c.chunks)
            check.feed(reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<int64_t>(chunk.size()));
        EXPECT_EQ(check.verdict(), c.verdict) << c.name;
        EXPECT_EQ(check.atEnd(), c.atEnd) << c.name;
    }
}

TEST(TextContentCheckTest, OnlyTheFirst4096BytesCount) {
    TextContentCheck check;
    // One byte short of the limit: 4095 valid bytes leave the verdict open, and 'b' then completes
    // the count.
    const std::string text(TextContentCheck::kBytesChecked - 1, 'a');
    check.feed(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()));
    EXPECT_EQ(check.verdict(), Verdict::Undecided);
    const uint8_t tail[] = {'b', 0xFF};  // the invalid byte comes after the 4096th
    EXPECT_EQ(check.feed(tail, 2), Verdict::Text);
}

}  // namespace
}  // namespace lumio
