/*
 * Conversions between UTF-8, UTF-16 and 8-bit code pages are checked here in two ways: fixed
 * expected bytes for the edge cases, and a comparison with iconv for whole ranges of characters.
 * The converters return blocks that the caller must free, so the helpers take ownership, copy the
 * result into a standard string and let the block go. Byte results are mostly compared as hex
 * text, which keeps a failure readable when the bytes do not print. The tests share no state and
 * can run in any order.
 */
#include "base/text/TextEncoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gc/SystemAlloc.h"

namespace lumio {
namespace {

// The converted blocks go back through pelgc::systemFree. The default deleter of unique_ptr would
// call delete on them, which does not match. Taking void* lets one deleter serve both char and
// char16_t blocks.
struct EncodingTestFree {
    void operator()(void* block) const { pelgc::systemFree(block); }
};
using EncodingOwnedText = std::unique_ptr<char, EncodingTestFree>;
using EncodingOwnedUnits = std::unique_ptr<char16_t, EncodingTestFree>;

std::string hexOf(const std::string& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // The loop variable is unsigned because a plain char of 0xE9 is negative where char is signed,
    // and the shift would then index before the digits. Here 0xE9 gives 14 and 9, so "e9".
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// glibc's iconv, the independent oracle of these conversions; nothing when it refuses the input.
std::optional<std::string> iconvConvert(const char* from, const char* to, const std::string& input) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // Four bytes of room for one byte of input is ample: a code-page byte or a two-byte UTF-16
    // unit takes at most three bytes in UTF-8.
    std::string output(input.size() * 4 + 8, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) return std::nullopt;
    // iconv lowers outLeft by what it writes, so the difference is the length of the result. One
    // input byte makes a buffer of 12; if two bytes are written, outLeft is 10 and the string is
    // cut to 2.
    output.resize(output.size() - outLeft);
    return output;
}

std::string utf8Of(std::u16string_view units) {
    // A view need not end in a zero, and the converter receives just a pointer, so the copy
    // supplies the terminator.
    const std::u16string text(units);
    EncodingOwnedText converted(utf16ToUtf8(text.c_str(), false));
    // A null result turns into visible text, since building a std::string from a null pointer is
    // undefined.
    return converted ? std::string(converted.get()) : std::string("(null)");
}

std::u16string unitsOf(const char* utf8) {
    EncodingOwnedUnits converted(utf8ToUtf16(utf8));
    return converted ? std::u16string(converted.get()) : u"(null)";
}

TEST(TextEncodingTest, ByteOrderMarksChooseTheEncoding) {
    const struct {
        const char* bytes;
        int32_t encoding;
    } cases[] = {
        {"\xFE\xFF\x00", kTextUtf16Swapped}, {"\xFF\xFEz", kTextUtf16Native}, {"\xEF\xBB\xBFx", kTextUtf8},
        {"\xEF\xBB", kTextSystemCodePage},   {"ab", kTextSystemCodePage},     {"a", kTextSystemCodePage},
        {"", kTextSystemCodePage},
    };
    // The UTF-8 mark needs its three bytes: EF BB alone is taken as system code-page text, as are
    // one-byte, empty and null inputs.
    for (const auto& c : cases) EXPECT_EQ(detectTextEncoding(c.bytes), c.encoding) << hexOf(c.bytes);
    EXPECT_EQ(detectTextEncoding(nullptr), kTextSystemCodePage);
}

// The pair D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = U+1F600, which takes the four bytes f0 9f
// 98 80.
TEST(TextEncodingTest, Utf16ToUtf8Surrogates) {
    const struct {
        std::u16string units;
        const char* utf8;
    } cases[] = {
        {u"\u20AC", "e282ac"},
        {std::u16string{0xD83D, 0xDE00}, "f09f9880"},
        {std::u16string{0xD83D}, "efbfbd"},          // a high surrogate alone is replaced
        {std::u16string{0xDE00}, "edb880"},          // a low surrogate alone is written as itself
        {std::u16string{0xD83D, u'a'}, "efbfbd61"},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(hexOf(utf8Of(c.units)), c.utf8);
    // With the swap flag set, 0x4100 is read as 0x0041 and 0xAC20 as 0x20AC, so the expected text
    // is "A" and the euro sign.
    EncodingOwnedText swapped(utf16ToUtf8(std::u16string{0x4100, 0xAC20}.c_str(), true));
    EXPECT_EQ(hexOf(swapped.get()), "41e282ac");
}

TEST(TextEncodingTest, Utf8ToUtf16KeepsStrayBytesAndEndsTruncatedText) {
    EXPECT_EQ(unitsOf("\x63\x61\x66\xC3\xA9"), u"caf\u00E9");
    EXPECT_EQ(unitsOf("\xA3\x35"), u"\u00A3\x35");  // a byte below 0xC0 passes through
    EXPECT_EQ(unitsOf(""), u"");
    EXPECT_EQ(unitsOf(nullptr), u"");
    EXPECT_EQ(unitsOf("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    // The three bytes decode to 0xD800, and the five on the next line to 0x200000. Either sequence
    // gives a single U+FFFD, not one for each byte.
    EXPECT_EQ(unitsOf("\xED\xA0\x80"), u"\uFFFD");  // an encoded surrogate
    EXPECT_EQ(unitsOf("\xF8\x88\x80\x80\x80"), u"\uFFFD");  // beyond U+10FFFF

    // The buffer starts filled with ones, so a zero found in it later was written by the call.
    char16_t out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    // The result 2 counts the 'a' and the zero stored in place of the cut sequence.
    EXPECT_EQ(utf8ToUtf16Buffer("\x61\xE2\x82", 3, out, 8), 2);
    EXPECT_EQ(out[0], u'a');
    EXPECT_EQ(out[1], 0);
    // Counting gives up on text that ends inside a sequence.
    EXPECT_EQ(utf8ToUtf16Buffer("\x61\xE2\x82", 3, nullptr, 0), 0);
    // Complete text is counted without a closing zero: one unit for 'a' and two for the
    // supplementary character.
    EXPECT_EQ(utf8ToUtf16Buffer("\x61\xF0\x9F\x98\x80", 5, nullptr, 0), 3);
    // Units that do not fit give 0 and clear the first unit.
    EXPECT_EQ(utf8ToUtf16Buffer("abc", 3, out, 2), 0);
    EXPECT_EQ(out[0], 0);
    // The zero after truncated text is stored only where there is room for it.
    char16_t two[2] = {7, 7};
    EXPECT_EQ(utf8ToUtf16Buffer("ab\xE2", 3, two, 2), 0);
    EXPECT_EQ(two[1], u'b');
}

TEST(TextEncodingTest, Utf8ToUtf16ShrinksOnlyLargeWaste) {
    // 200 three-byte characters: 600 bytes give 200 units, so the block is cut to size.
    std::string text;
    for (int i = 0; i < 200; ++i) text += "\xE2\x82\xAC";
    // The comparison covers the text, so a cut that lost units or the closing zero would show
    // here.
    EXPECT_EQ(unitsOf(text.c_str()), std::u16string(200, u'\u20AC'));
}

// Every BMP character outside the surrogates and a spread of supplementary ones, through both
// directions, against iconv.
TEST(TextEncodingTest, UnicodeAgreesWithIconv) {
    // Counting starts at 1 because a zero unit would end the text early in the converters.
    // Surrogates are left out because iconv refuses them when unpaired, and the whole oracle
    // result would be lost.
    std::u16string units;
    for (uint32_t c = 1; c < 0x10000; ++c) {
        if (c < 0xD800 || c > 0xDFFF) units += static_cast<char16_t>(c);
    }
    // The step is 15 short of 0x4000, so both halves of the pair change from one character to the
    // next. The second character, U+13FF1, becomes D80F DFF1; 65 characters are added in all.
    for (uint32_t c = 0x10000; c <= 0x10FFFF; c += 0x3FF1) {
        units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
    // The units are passed as they lie in memory, which is UTF-16LE on a little-endian machine.
    const std::string utf16le(reinterpret_cast<const char*>(units.data()), units.size() * 2);
    const std::optional<std::string> expected = iconvConvert("UTF-16LE", "UTF-8", utf16le);
    ASSERT_TRUE(expected.has_value());
    const std::string ours = utf8Of(units);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both texts, about 188,000 bytes
    // each.
    EXPECT_TRUE(ours == *expected);
    EXPECT_TRUE(unitsOf(expected->c_str()) == units);
}

// Windows Latin-1 by the engine's table and Mac Roman, byte by byte against iconv. The five bytes
// Windows-1252 leaves unassigned stand for the C1 controls of the same value. glibc's Mac Roman table
// predates two changes of the current mapping, which python3's mac_roman codec follows: 0xC6 is U+2206
// (glibc U+0394) and 0xF0 U+F8FF (glibc a private character of its own).
TEST(TextEncodingTest, CodePagesAgreeWithIconv) {
    // The system code page is listed twice because the flag selects its table: 0 gives Mac Roman,
    // 1 gives Windows-1252.
    const struct {
        int32_t encoding;
        int32_t flag;
        const char* iconvName;
    } pages[] = {
        {kTextWindowsLatin1, 0, "CP1252"},
        {kTextLatin1, 0, "CP1252"},
        {kTextMacRoman, 0, "MACINTOSH"},
        {kTextSystemCodePage, 0, "MACINTOSH"},
        {kTextSystemCodePage, 1, "CP1252"},
    };
    for (const auto& page : pages) {
        // Byte 0 is skipped, as it would be the terminator of an empty text.
        for (int byte = 1; byte < 256; ++byte) {
            const std::string text(1, static_cast<char>(byte));
            std::optional<std::string> expected = iconvConvert(page.iconvName, "UTF-8", text);
            // For a byte such as 0x81 the CP1252 conversion fails, and the Latin-1 one supplies
            // U+0081, the bytes c2 81.
            if (!expected) expected = iconvConvert("LATIN1", "UTF-8", text);
            if (std::string_view(page.iconvName) == "MACINTOSH" && byte == 0xC6) expected = "\xE2\x88\x86";
            if (std::string_view(page.iconvName) == "MACINTOSH" && byte == 0xF0) expected = "\xEF\xA3\xBF";
            EncodingOwnedText ours(convertToUTF8(text.c_str(), page.encoding, page.flag));
            EXPECT_EQ(hexOf(ours.get()), hexOf(*expected)) << page.iconvName << " byte " << byte;
        }
    }
}

TEST(TextEncodingTest, ConvertToUtf8RoutesEachEncoding) {
    const char16_t native[] = {u'h', 0x00E9, 0};
    // These are the units of the native text with their two bytes exchanged: 'h' is 0x0068 and
    // becomes 0x6800.
    const char16_t swapped[] = {0x6800, 0xE900, 0};
    const struct {
        const void* text;
        int32_t encoding;
        const char* utf8;
    } cases[] = {
        {"caf\xC3\xA9", kTextUtf8, "caf\xC3\xA9"},
        {native, kTextUtf16Native, "h\xC3\xA9"},
        {swapped, kTextUtf16Swapped, "h\xC3\xA9"},
        {u"", kTextUtf16Native, ""},
        {"plain", kTextMacRoman, "plain"},
        {"", kTextWindowsLatin1, ""},
        {"x", 7, ""},
        {nullptr, kTextUtf8, ""},
    };
    for (const auto& c : cases) {
        EncodingOwnedText converted(convertToUTF8(c.text, c.encoding, 0));
        // Null text and encoding 7, which converts nothing, still yield an allocated empty string
        // rather than a null pointer.
        ASSERT_NE(converted, nullptr);
        EXPECT_STREQ(converted.get(), c.utf8) << "encoding " << c.encoding;
    }
}

// Among these cases the text is converted when the version is 6 or later and the code page is
// asked for. Byte 0x80 becomes the euro sign, which is its Windows-1252 meaning; in Latin-1 it is
// a control.
TEST(TextEncodingTest, VersionTextKeepsOlderCodePageText) {
    const struct {
        const char* text;
        int32_t version;
        bool useCodePage;
        const char* utf8;
    } cases[] = {
        {"\xE9", 5, true, "\xE9"},
        {"\xE9", 6, false, "\xE9"},
        {"\xE9", 6, true, "\xC3\xA9"},
        {"\x80", 8, true, "\xE2\x82\xAC"},
        {"ascii", 6, true, "ascii"},
        {nullptr, 6, true, ""},
    };
    for (const auto& c : cases) {
        EncodingOwnedText converted(versionTextToUTF8(c.text, c.version, c.useCodePage));
        EXPECT_STREQ(converted.get(), c.utf8);
    }
}

TEST(TextEncodingTest, SixteenBitHelpers) {
    EXPECT_EQ(utf16Length(u"abc"), 3u);
    EXPECT_EQ(utf16Compare(u"abc", u"abd"), -1);
    // The result is the difference of the first unequal units, not just a sign. The shorter text
    // ends first, so its zero is compared with 'c': 0 - 99 = -99.
    EXPECT_EQ(utf16Compare(u"ab", u"abc"), -'c');
    EXPECT_EQ(utf16Compare(u"\uFFFF", u"a"), 0xFFFF - 'a');  // units compare unsigned
    EXPECT_EQ(utf16CompareN(u"abc", u"abd", 2), 0);
    EXPECT_EQ(utf16CompareN(u"abc", u"xyz", 0), 0);
    EXPECT_EQ(utf16CompareNoCase(u"\u00C9cole", u"\u00E9COLE", 5), 0);
    char16_t text[] = u"\u00E9t\u00E9 Abc";
    utf16ToUpperInPlace(text);
    EXPECT_EQ(std::u16string(text), u"\u00C9T\u00C9 ABC");
    utf16ToLowerInPlace(text);
    EXPECT_EQ(std::u16string(text), u"\u00E9t\u00E9 abc");
    char16_t copy[4];
    EXPECT_EQ(std::u16string(utf16Copy(copy, u"xyz")), u"xyz");
    // Code page 1201 stores the units with their bytes exchanged, 1200 keeps them as they are, and
    // both copies end in a zero.
    EncodingOwnedUnits bigEndian(utf16DuplicateForCodePage(u"A\u20AC", 1201));
    EXPECT_EQ(bigEndian.get()[0], 0x4100);
    EXPECT_EQ(bigEndian.get()[1], 0xAC20);
    EXPECT_EQ(bigEndian.get()[2], 0);
    EncodingOwnedUnits same(utf16DuplicateForCodePage(u"A\u20AC", 1200));
    EXPECT_EQ(std::u16string(same.get()), u"A\u20AC");
    EXPECT_TRUE(isASCIIText(nullptr));
    EXPECT_TRUE(isASCIIText("plain"));
    EXPECT_FALSE(isASCIIText("caf\xC3\xA9"));
    EXPECT_TRUE(isUTF16CodePage(1200));
    EXPECT_TRUE(isUTF16CodePage(1201));
    EXPECT_FALSE(isUTF16CodePage(65001));
}

TEST(TextEncodingTest, EncodeOneUnitStopsAtTheEnd) {
    char out[4];
    EXPECT_EQ(encodeUTF8Char(0xD83D, 0xDE00, out, out + 4), 4);
    // The last argument is the end of the room, and a pair needs four bytes, so three are refused
    // outright.
    EXPECT_EQ(encodeUTF8Char(0xD83D, 0xDE00, out, out + 3), 0);
    EXPECT_EQ(encodeUTF8Char(0x20AC, 0, out, out + 2), 0);
    EXPECT_EQ(encodeUTF8Char('a', 0, out, out + 1), 1);
    // A sequence that does not fit empties the output and gives 0.
    char small[3] = {'x', 'x', 'x'};
    // One byte for 'a' and three for the euro sign make four, one more than fits. The 'a' is
    // dropped too, so no partial text is left.
    EXPECT_EQ(utf16ToUtf8Buffer(u"a\u20AC", 2, small, 3), 0);
    EXPECT_EQ(small[0], '\0');
    // Without an output buffer the answer is 6, three bytes for each of the two units, although
    // the pair encodes to four.
    EXPECT_EQ(utf16ToUtf8Buffer(std::u16string{0xD83D, 0xDE00}.c_str(), 2, nullptr, 0), 6);
    const struct {
        uint8_t lead;
        int32_t length;
    } leads[] = {{0x00, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3},
                 {0xF0, 4}, {0xF7, 4}, {0xF8, 5}, {0xFB, 5}, {0xFC, 6}, {0xFF, 6}};
    // The leads are the two ends of each length's range. A stray continuation byte such as 0xBF
    // counts as one byte, so a scan moves past it.
    for (const auto& c : leads) EXPECT_EQ(utf8SequenceLength(c.lead), c.length) << int(c.lead);
}

}  // namespace
}  // namespace lumio
