/*
 * Checks the conversions that lend a string's text out as zero-terminated UTF-8 or UTF-16, and the
 * indexer that translates between unit indexes and UTF-8 byte offsets. Strings come from the
 * fixture's collector in both widths. The expected bytes are spelled out, so a change in how
 * surrogates, terminators or out-of-range positions are treated shows up here.
 */
#include "vm/core/StringUtf8Buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/runtime/StringUtf16Buffer.h"
#include "vm/runtime/StringUtf8Indexer.h"

namespace vexcore {
namespace {

using testing::StringTest;

std::string bytesOf(const StringUtf8Buffer& buffer) { return {buffer.data(), static_cast<std::size_t>(buffer.length())}; }

TEST_F(StringTest, Utf8BufferOfLatin1Text) {
    String* accented = latin1("caf\xE9");
    StringUtf8Buffer buffer(accented);
    EXPECT_EQ(bytesOf(buffer), "caf\xC3\xA9");
    EXPECT_EQ(buffer.c_str()[buffer.length()], '\0');
    EXPECT_FALSE(accented->isKnown7Bit());

    String* ascii = latin1("plain");
    // The check must come before the conversion: creation leaves the 7-bit mark unset, and
    // building the buffer sets it on the string itself.
    ASSERT_FALSE(ascii->isKnown7Bit());
    StringUtf8Buffer asciiBuffer(ascii);
    EXPECT_EQ(bytesOf(asciiBuffer), "plain");
    EXPECT_TRUE(ascii->isKnown7Bit());
}

TEST_F(StringTest, Utf8BufferOfUtf16Text) {
    StringUtf8Buffer pair(wide(u"a\xD83D\xDE00"));
    EXPECT_EQ(bytesOf(pair), "a\xF0\x9F\x98\x80");
    StringUtf8Buffer loneHigh(wide(u"\xD800"));
    EXPECT_EQ(bytesOf(loneHigh), "\xEF\xBF\xBD");
    // The lone surrogate became U+FFFD, which takes three bytes, so the terminator is at index 3.
    EXPECT_EQ(loneHigh.c_str()[3], '\0');
    // A view reads through its master.
    StringUtf8Buffer view(wide(u"xx\u20ACyy")->substring(2, 3));
    // The second argument of substring is an end index: 2 to 3 covers just the euro sign, where a
    // count of 3 would also bring in "yy".
    EXPECT_EQ(bytesOf(view), "\xE2\x82\xAC");
}

TEST_F(StringTest, EmptyAndNullStringsShareOneEmptyBuffer) {
    StringUtf8Buffer none(nullptr);
    StringUtf8Buffer empty(core()->emptyString());
    EXPECT_EQ(none.length(), 0);
    EXPECT_EQ(none.data(), empty.data());
    EXPECT_STREQ(none.c_str(), "");

    StringUtf16Buffer noUnits(nullptr);
    EXPECT_EQ(noUnits.length(), 0);
    EXPECT_EQ(noUnits.data()[0], 0);
}

TEST_F(StringTest, Utf16BufferWidensAndTerminates) {
    StringUtf16Buffer narrow(latin1("caf\xE9"));
    EXPECT_EQ(std::u16string(narrow.data(), narrow.length()), u"caf\u00E9");
    EXPECT_EQ(narrow.data()[4], 0);
    StringUtf16Buffer wideText(wide(u"\u0416\xD800"));
    // Unlike the UTF-8 buffer, this one keeps a lone surrogate as it is.
    EXPECT_EQ(std::u16string(wideText.data(), wideText.length()), u"\u0416\xD800");
    EXPECT_EQ(wideText.data()[2], 0);
}

TEST_F(StringTest, IndexerMapsStringIndexesToByteOffsets) {
    // Units: a(0) é(1) €(2) pair(3,4) b(5). Bytes: a(0) é(1-2) €(3-5) pair(6-9) b(10).
    StringUtf8Indexer indexer(wide(u"a\u00E9\u20AC\xD83D\xDE00" u"b"));
    EXPECT_FALSE(indexer.isAscii());
    EXPECT_EQ(indexer.length(), 11);
    // Indexes outside the text, such as -4 and 99, come back unchanged.
    const std::pair<int32_t, int32_t> indexToOffset[] = {{0, 0}, {1, 1}, {2, 3}, {3, 6}, {5, 10}, {-4, -4}, {99, 99}};
    for (const auto& [index, offset] : indexToOffset) EXPECT_EQ(indexer.byteOffsetOf(index), offset) << index;
    // Walking backwards restarts from the start.
    EXPECT_EQ(indexer.byteOffsetOf(2), 3);
    EXPECT_EQ(indexer.byteOffsetOf(1), 1);

    // Offset 4 lies inside the euro sign's bytes 3 to 5 and maps to the next character, index 3.
    // Offset 11, the end of the bytes, maps to 6, the string's length.
    const std::pair<int32_t, int32_t> offsetToIndex[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {10, 5}, {11, 6}, {4, 3}, {-1, -1}};
    for (const auto& [offset, index] : offsetToIndex) EXPECT_EQ(indexer.charIndexOf(offset), index) << offset;
}

TEST_F(StringTest, IndexerOfAsciiTextIsTheIdentity) {
    StringUtf8Indexer indexer(latin1("plain text"));
    EXPECT_TRUE(indexer.isAscii());
    EXPECT_EQ(indexer.byteOffsetOf(4), 4);
    EXPECT_EQ(indexer.charIndexOf(7), 7);
}

}  // namespace
}  // namespace vexcore
