/*
 * Checks the conversions between UTF-16, UTF-8 and single code points against hand-written tables,
 * and the two whole-text converters also against the system's iconv. The helpers call a converter
 * twice, first with no output buffer to learn the size and then with a buffer of just that size,
 * and expect both calls to agree. Decoding is tested both leniently, where bad bytes still give
 * units, and strictly, where they make the whole call fail.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "platform/os/Utf8Append.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {
namespace {

std::string toUtf8(std::u16string_view units) {
    // With a null buffer the converter only counts, so the string can be made exactly large enough
    // and the second call also tests the tightest fit.
    const int32_t needed = utf16ToUtf8(units.data(), static_cast<int32_t>(units.size()), nullptr, 0);
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    EXPECT_EQ(utf16ToUtf8(units.data(), static_cast<int32_t>(units.size()), bytes.data(), needed), needed);
    return bytes;
}

// Decodes the whole text; a failure gives the marker text "<failed>".
std::u16string toUtf16(std::string_view bytes, uint32_t flags) {
    const int32_t needed = utf8ToUtf16(bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, 0, flags);
    // Must come before the size is used: a negative count cast to size_t would ask for an enormous
    // string.
    if (needed < 0) return u"<failed>";
    std::u16string units(static_cast<std::size_t>(needed), u'\0');
    EXPECT_EQ(utf8ToUtf16(bytes.data(), static_cast<int32_t>(bytes.size()), units.data(), needed, flags), needed);
    return units;
}

// The system's own converter, as an independent reference.
std::string systemConvert(const char* to, const char* from, std::string input) {
    // iconv_open reports failure as the handle value -1, not as null.
    iconv_t converter = iconv_open(to, from);
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    // The buffer is generous, so that one iconv call can finish the job: two bytes of UTF-16
    // become at most three bytes of UTF-8.
    std::string output(input.size() * 4 + 16, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1));
    iconv_close(converter);
    // iconv lowers outLeft by what it wrote, so the total less the remainder is the length of the
    // result.
    output.resize(output.size() - outLeft);
    return output;
}

struct EncodeCase {
    std::u16string units;
    std::string bytes;
};

TEST(Utf8ConversionTest, Utf16ToUtf8) {
    // A surrogate without its partner becomes U+FFFD, the bytes EF BF BD, and the unit after it is
    // still converted by itself. In the reversed pair DC00 D800 neither unit has a partner in the
    // right order, so the result is two replacements.
    const EncodeCase cases[] = {
        {u"A", "A"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // a pair is one 4-byte sequence
        {u"\xD800", "\xEF\xBF\xBD"},              // lone high surrogate at the end
        {u"\xD800" u"A", "\xEF\xBF\xBD" "A"},     // lone high surrogate before another unit
        {u"\xDC00\xD800", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {u"", ""},
    };
    for (const EncodeCase& c : cases) EXPECT_EQ(toUtf8(c.units), c.bytes);

    char small[3];
    EXPECT_EQ(utf16ToUtf8(u"a\u20AC", 2, small, 3), -1);
    EXPECT_EQ(utf16ToUtf8(u"a\u20AC", 2, small, 1), -1);
    EXPECT_EQ(utf16ToUtf8(u"ab", 2, small, 2), 2);
}

TEST(Utf8ConversionTest, Utf8ToUtf16) {
    struct DecodeCase {
        std::string bytes;
        std::u16string lenient;
        std::u16string strict;
    };
    // The lenient result turns the bytes of a bad sequence into units of the same value: E0 80 80
    // gives 00E0 0080 0080. The F8 row differs, because its first byte is read as a 4-byte lead
    // with no payload bits; 0x90 then adds 0x10 << 12 = 0x10000, which is the pair D800 DC00.
    const DecodeCase cases[] = {
        {"A\x80" "B", u"A\u0080B", u"<failed>"},  // stray continuation byte
        {"\xC3\xA9", u"\u00E9", u"\u00E9"},
        {"\xC0\x80", u"\u00C0\u0080", u"<failed>"},  // overlong NUL
        {"\xE0\x80\x80", u"\u00E0\u0080\u0080", u"<failed>"},
        {"\xE2\x82", u"\u00E2\u0082", u"<failed>"},  // truncated
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", u"\xDBFF\xDFFF"},
        {"\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080", u"<failed>"},  // beyond U+10FFFF
        {"\xF8\x90\x80\x80", u"\xD800\xDC00", u"<failed>"},              // lenient reads the 0xF8 lead as 4 bytes
        {"\xC3" "A", u"\u00C3A", u"<failed>"},
    };
    for (const DecodeCase& c : cases) {
        // Failures print the input bytes, since the rows have no names of their own.
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        EXPECT_EQ(toUtf16(c.bytes, 0), c.lenient);
        EXPECT_EQ(toUtf16(c.bytes, kUtf8Strict), c.strict);
    }
    char16_t small[1];
    // The sequence is valid but needs a surrogate pair, so a buffer of one unit is refused; half a
    // pair is not written as a success.
    EXPECT_EQ(utf8ToUtf16("\xF0\x9F\x98\x80", 4, small, 1, 0), -1);
}

TEST(Utf8ConversionTest, AgreesWithTheSystemConverterOverTheWholeCodeSpace) {
    // Every 37th code point outside the surrogates, as UTF-16.
    std::u16string units;
    for (uint32_t codePoint = 0; codePoint <= 0x10FFFF; codePoint += 37) {
        // Lone surrogates are not valid UTF-16, and the reference converter would fail on them.
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF) continue;
        if (codePoint < 0x10000) {
            units.push_back(static_cast<char16_t>(codePoint));
        } else {
            // Splits the 20 bits above 0x10000 into two halves of ten. The first such code point
            // in this walk is 0x1001C, which gives D800 and DC1C.
            units.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
        }
    }
    std::string littleEndian;
    for (char16_t unit : units) {
        // The low byte is written first by hand, so the input matches the name UTF-16LE whatever
        // the byte order of the machine.
        littleEndian.push_back(static_cast<char>(unit & 0xFF));
        littleEndian.push_back(static_cast<char>(unit >> 8));
    }
    const std::string reference = systemConvert("UTF-8", "UTF-16LE", littleEndian);
    // The text starts with U+0000. Both sides are strings with a stored length, so the comparison
    // does not stop at that zero byte.
    EXPECT_EQ(toUtf8(units), reference);
    EXPECT_EQ(toUtf16(reference, kUtf8Strict), units);
}

struct SequenceCase {
    std::string bytes;
    bool allowLong;
    // Zero stands for a refused sequence; the code point of such a row is not compared.
    int32_t length;
    uint32_t codePoint;
};

TEST(Utf8ConversionTest, DecodeOneSequence) {
    // The last flag opens the forms of four to six bytes, and truncated or overlong input is
    // refused in those forms too. For F8 88 80 80 80 the second byte carries 8, shifted by 18,
    // which gives 0x200000, the smallest value that needs five bytes.
    const SequenceCase cases[] = {
        {"A", false, 1, 'A'},
        {"\xC3\xA9", false, 2, 0xE9},
        {"\xE2\x82\xAC", false, 3, 0x20AC},
        {"\x80", false, 0, 0},                        // continuation byte first
        {"\xC3", false, 0, 0},                        // truncated
        {"\xC3" "A", false, 0, 0},                    // not a continuation byte
        {"\xC1\xBF", false, 0, 0},                    // overlong
        {"\xF0\x9F\x98\x80", false, 0, 0},            // 4 bytes need the switch
        {"\xF0\x9F\x98\x80", true, 4, 0x1F600},
        {"\xF0\x8F\xBF\xBF", true, 0, 0},             // overlong 4-byte form
        {"\xF8\x88\x80\x80\x80", true, 5, 0x200000},
        {"\xFC\x84\x80\x80\x80\x80", true, 6, 0x4000000},
        {"\xFC\x84\x80\x80\x80", true, 0, 0},         // truncated 6-byte form
        {"", true, 0, 0},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        uint32_t codePoint = 0;
        EXPECT_EQ(decodeUtf8Sequence(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), &codePoint, c.allowLong),
                  c.length);
        if (c.length != 0) {
            EXPECT_EQ(codePoint, c.codePoint);
        }
    }
}

TEST(Utf8ConversionTest, EncodeByThresholdsAndDecodeBack) {
    // Each pair of entries is the smallest and largest value of one length. The lengths hold 7,
    // 11, 16, 21, 26 and 31 bits, so this range goes well past U+10FFFF.
    const std::pair<uint32_t, int32_t> cases[] = {
        {0, 1},        {0x7F, 1},       {0x80, 2},       {0x7FF, 2},       {0x800, 3},       {0xFFFF, 3},
        {0x10000, 4},  {0x1FFFFF, 4},   {0x200000, 5},   {0x3FFFFFF, 5},   {0x4000000, 6},   {0x7FFFFFFF, 6},
    };
    for (const auto& [codePoint, length] : cases) {
        SCOPED_TRACE(codePoint);
        char bytes[6];
        ASSERT_EQ(::platform::encodeUtf8(codePoint, bytes), length);
        EXPECT_EQ(utf8SequenceLength(static_cast<uint8_t>(bytes[0])), length);
        uint32_t decoded = 0;
        // The last argument must be true, or the rows of four bytes and more would be refused.
        EXPECT_EQ(decodeUtf8Sequence(bytes, length, &decoded, true), length);
        EXPECT_EQ(decoded, codePoint);
    }
    char bytes[6];
    // This value needs 32 bits, one more than six bytes can carry, so the answer is length 0.
    EXPECT_EQ(::platform::encodeUtf8(0x80000000u, bytes), 0);
}

}  // namespace
}  // namespace vexcore
