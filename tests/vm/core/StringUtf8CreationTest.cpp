/*
 * Checks how strings are made from UTF-8: which width the text gets, when the caller's bytes are
 * used in place, when a shared string is returned, and what malformed input does. Lenient creation
 * turns broken bytes into Latin-1 units, while strict creation returns null. Tables of chosen
 * texts fix the individual rules, and a seeded random run then holds creation to the same results
 * as utf8ToUtf16.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/vm/core/StringTestFixture.h"
#include "vm/core/String.h"
#include "vm/core/UnicodeUtils.h"

namespace vexcore {
namespace {

using testing::StringTest;
using testing::unitsOf;

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool strict;
    // The two narrow kinds differ only in the 7-bit mark. For null the units are not compared.
    enum { null, narrow, narrow7Bit, wide } expected;
    std::u16string units;
};

TEST_F(StringTest, Utf8CreationChoosesTheWidthFromTheText) {
    // The width follows the decoded value, not the byte count: C3 BE gives 3 * 64 + 62 = 0xFE and
    // stays narrow, while C3 BF gives 0xFF and goes wide. F4 90 80 80 would decode to 0x110000,
    // one past the last code point, so strict creation refuses it.
    const Utf8Case cases[] = {
        {"ascii", "plain", false, Utf8Case::narrow7Bit, u"plain"},
        {"U+00FE fits 8 bits", "\xC3\xBE", false, Utf8Case::narrow, u"\u00FE"},
        {"U+00FF takes 16 bits", "\xC3\xBF", false, Utf8Case::wide, u"\u00FF"},
        {"euro sign", "\xE2\x82\xAC", false, Utf8Case::wide, u"\u20AC"},
        {"four bytes make a pair", "a\xF0\x9F\x98\x80", false, Utf8Case::wide, u"a\xD83D\xDE00"},
        // A stray continuation byte reads as one Latin-1 unit.
        {"lenient stray byte", "\x41\x80\x42", false, Utf8Case::narrow, u"A\u0080B"},
        {"strict stray byte", "\x41\x80\x42", true, Utf8Case::null, u""},
        {"lenient overlong", "\xC0\x80", false, Utf8Case::narrow, u"\u00C0\u0080"},
        {"lenient truncated", "\xE2\x82", false, Utf8Case::narrow, u"\u00E2\u0082"},
        {"lenient bytes beside wide text", "\xE2\x82\xAC\xFF", false, Utf8Case::wide, u"\u20AC\u00FF"},
        {"strict five-byte lead", "\xF8\x88\x80\x80\x80", true, Utf8Case::null, u""},
        {"strict beyond U+10FFFF", "\xF4\x90\x80\x80", true, Utf8Case::null, u""},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A width of -1 leaves the choice to the text; 0 asks for 8 bits and 1 for 16.
        String* string = String::createUTF8(core(), c.bytes.data(), static_cast<int32_t>(c.bytes.size()), -1, false,
                                            c.strict);
        if (c.expected == Utf8Case::null) {
            EXPECT_EQ(string, nullptr);
            continue;
        }
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(string->is16Bit(), c.expected == Utf8Case::wide);
        // Creation has already scanned the bytes, so the mark is set at once for plain text, and
        // neither accented nor wide text may carry it.
        EXPECT_EQ(string->isKnown7Bit(), c.expected == Utf8Case::narrow7Bit);
        EXPECT_EQ(unitsOf(string), c.units);
    }
}

TEST_F(StringTest, Utf8CreationOfSevenBitTextMayReferToTheCallersBytes) {
    // The string made from this array points into it, so the array must outlive the string; static
    // storage ensures that. A length of -1 means up to the terminating zero.
    static const char constant[] = "seven bit";
    String* fixed = String::createUTF8(core(), constant, -1, -1, true);
    EXPECT_TRUE(fixed->isStatic());
    EXPECT_TRUE(fixed->isKnown7Bit());
    // Equal addresses prove that nothing was copied; equal text would not.
    EXPECT_EQ(fixed->text8(), reinterpret_cast<const uint8_t*>(constant));

    String* copy = String::createUTF8(core(), constant);
    EXPECT_TRUE(copy->isDynamic());
    EXPECT_TRUE(copy->isKnown7Bit());

    // Text with any byte of 128 or more is always copied.
    String* accented = String::createUTF8(core(), "caf\xC3\xA9", -1, -1, true);
    EXPECT_TRUE(accented->isDynamic());
    EXPECT_EQ(unitsOf(accented), u"caf\u00E9");
}

TEST_F(StringTest, Utf8CreationSharesShortTextAndHonoursWidthRequests) {
    EXPECT_EQ(String::createUTF8(core(), ""), core()->emptyString());
    // A null pointer gives the empty string whatever the length says; the 4 is not used to read
    // anything.
    EXPECT_EQ(String::createUTF8(core(), nullptr, 4), core()->emptyString());
    // These compare pointers, so an equal but newly made string would fail.
    EXPECT_EQ(String::createUTF8(core(), "q"), core()->oneUnitString('q'));

    String* wideAscii = String::createUTF8(core(), "ab", 2, 1);
    EXPECT_TRUE(wideAscii->is16Bit());
    EXPECT_EQ(unitsOf(wideAscii), u"ab");

    // 8-bit only: each character keeps its low byte.
    String* narrowed = String::createUTF8(core(), "x\xE2\x82\xAC", 4, 0);
    // U+20AC loses its high byte 0x20 and leaves 0xAC.
    EXPECT_TRUE(narrowed->is8Bit());
    EXPECT_EQ(unitsOf(narrowed), u"x\u00AC");
}

TEST_F(StringTest, Utf8LongFormsIntoEightBitsFollowTheContentSwitch) {
    // A 4-byte sequence read into 8 bits: one unit with the switch, four Latin-1 units without it.
    const char text[] = "\xF0\x9F\x98\x80";
    String* without = String::createUTF8(core(), text, 4, 0, false, false, false);
    EXPECT_EQ(unitsOf(without), u"\u00F0\u009F\u0098\u0080");
    String* with = String::createUTF8(core(), text, 4, 0, false, false, true);
    // Built by count because the literal u"\0" would convert to an empty string.
    EXPECT_EQ(unitsOf(with), std::u16string(1, u'\0'));  // the low byte of U+1F600
}

TEST_F(StringTest, Utf8CreationReadsEveryTextAsTheLenientTranscoderDoes) {
    // Random short texts from bytes that make every kind of sequence, valid and broken.
    const uint8_t alphabet[] = {'a', 0x7F, 0x80, 0xBF, 0xC0, 0xC2, 0xC3, 0xDF, 0xE0, 0xE2, 0xED, 0xEF,
                                0xF0, 0xF4, 0xF8, 0xFF, 0x90, 0xA0, 0x82};
    // The fixed seed lets a failing round be repeated with the same standard library.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(0, 12);
    // The upper bound is inclusive, hence the - 1; sizeof counts elements here because each is one
    // byte.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        for (int i = length(random); i > 0; --i) bytes.push_back(static_cast<char>(alphabet[pick(random)]));
        SCOPED_TRACE(::testing::PrintToString(bytes));
        const auto size = static_cast<int32_t>(bytes.size());
        // The first call has no output buffer and only returns the number of units, which sizes
        // the string that the second call fills. With no flags set the transcoder is lenient; a
        // negative result, its sign of failure, would turn into a huge size in this cast.
        std::u16string expected(static_cast<std::size_t>(utf8ToUtf16(bytes.data(), size, nullptr, 0, 0)), u'\0');
        (void)utf8ToUtf16(bytes.data(), size, expected.data(), static_cast<int32_t>(expected.size()), 0);

        String* string = String::createUTF8(core(), bytes.data(), size);
        // Lenient creation must accept every byte sequence, even an empty or wholly broken one.
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(unitsOf(string), expected);
        // Strict creation fails exactly when strict transcoding does.
        const bool strictFails = utf8ToUtf16(bytes.data(), size, nullptr, 0, kUtf8Strict) < 0;
        EXPECT_EQ(String::createUTF8(core(), bytes.data(), size, -1, false, true) == nullptr, strictFails);
    }
}

}  // namespace
}  // namespace vexcore
