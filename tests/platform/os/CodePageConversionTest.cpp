/*
 * Converts short strings between UTF-16 and numbered code pages in both directions, then checks
 * how an encoding name or the LC_ALL variable is turned into a code page number. The conversion
 * tests keep no state. The system code page tests change the environment of the whole process, so
 * they share a fixture that restores it.
 */
#include "platform/os/CodePageConversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(CodePageConversionTest, Utf16CodePagesCopyInTheirByteOrder) {
    const std::u16string text = u"A\u20AC";
    // The explicit length 4 keeps the zero byte, at which a plain C string would end. U+20AC is
    // stored low byte first here, as AC 20.
    EXPECT_EQ(utf16ToCodePage(text, 1200), std::string("A\0\xAC\x20", 4));
    EXPECT_EQ(utf16ToCodePage(text, 1201), std::string("\0A\x20\xAC", 4));
    // 1201 swaps the bytes of every unit; an odd trailing byte is dropped.
    EXPECT_EQ(codePageToUtf16(std::string("\x12\x34\x56\x78\x9A", 5), 1201), u"\u1234\u5678");
    // Low byte first, so 12 34 reads as 0x3412.
    EXPECT_EQ(codePageToUtf16(std::string("\x12\x34", 2), 1200), u"\u3412");
}

TEST(CodePageConversionTest, CharactersTheCodePageLacksBecomeQuestionMarks) {
    // In 1252 U+20AC is 0x80 and U+00E9 is 0xE9, while U+4E00 has no byte and becomes '?'.
    EXPECT_EQ(utf16ToCodePage(u"a\u20AC\u00E9\u4E00", 1252), "a\x80\xE9?");
    EXPECT_EQ(codePageToUtf16("a\x80\xE9", 1252), u"a\u20AC\u00E9");
    EXPECT_EQ(utf16ToCodePage(u"\u0416", 1251), "\xC6");
    EXPECT_EQ(codePageToUtf16("\xC6", 1251), u"\u0416");
}

TEST(CodePageConversionTest, UnknownCodePagesUseMacRoman) {
    // The null name shows that the number is unknown; the conversions below still succeed, with
    // 0x8E as Mac Roman's e acute.
    EXPECT_EQ(converterNameForCodePage(987654), nullptr);
    EXPECT_EQ(utf16ToCodePage(u"\u00E9", 987654), "\x8E");
    EXPECT_EQ(codePageToUtf16("\x8E", 987654), u"\u00E9");
}

TEST(CodePageConversionTest, EncodingNamesMapToCodePages) {
    struct Case {
        const char* name;
        uint32_t codePage;
    };
    // 0 is the answer for a name that is not recognised, the empty one included.
    for (const Case& c : {Case{"UTF-8", 65001}, Case{"utf8", 65001}, Case{"ISO-8859-1", 28591}, Case{"CP1252", 1252},
                          Case{"KOI8-R", 20866}, Case{"US-ASCII", 20127}, Case{"no-such-encoding", 0}, Case{"", 0}}) {
        EXPECT_EQ(codePageForEncodingName(c.name), c.codePage) << c.name;
    }
}

// Sets LC_ALL for one test and puts the old value back.
class SystemCodePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable leaves saved_ empty, which differs from one set to "". The text is
        // copied because setenv may invalidate the pointer.
        if (const char* value = std::getenv("LC_ALL")) saved_ = value;
    }
    void TearDown() override {
        if (saved_) {
            setenv("LC_ALL", saved_->c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }
    std::optional<std::string> saved_;
};

TEST_F(SystemCodePageTest, SupportedSystemEncodingIsAnswered) {
    const std::array<uint32_t, 3> supported = {1252, 65001, 20127};
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(systemCodePage(supported), 65001u);
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(systemCodePage(supported), 20127u);
}

TEST_F(SystemCodePageTest, UnsupportedOrUnknownEncodingGivesMacRoman) {
    const std::array<uint32_t, 1> supported = {1252};
    // UTF-8 is not in the list, so the answer is 10000, Mac Roman, even though the list lacks that
    // too.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(systemCodePage(supported), 10000u);
    // No encoding follows the locale name here, and the fallback is the same.
    setenv("LC_ALL", "en_US", 1);
    EXPECT_EQ(systemCodePage(supported), 10000u);
}

}  // namespace
}  // namespace platform
