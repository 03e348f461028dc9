#include "platform/os/CodePageConversion.h"
#include "platform/os/Legacy8BitText.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Kind = LegacyEncodingKind;

TEST(CodePageLegacy8BitTest, SystemCodePageWithLatin1FlagUsesWindows1252) {
    EXPECT_EQ(utf8ToSystemCodePage("\xE2\x82\xAC", true), "\x80");
    // A character outside Windows-1252 becomes '?'.
    EXPECT_EQ(utf8ToSystemCodePage("x\xE4\xB8\x80y", true), "x?y");
    EXPECT_EQ(utf8ToSystemCodePage("plain", true), "plain");
    EXPECT_EQ(utf8ToSystemCodePage("", true), "");
    // Without the flag the system code page is Mac Roman.
    EXPECT_EQ(utf8ToSystemCodePage("\xC3\xA9", false), "\x8E");
}

TEST(CodePageLegacy8BitTest, Windows1252TableConversion) {
    struct Case {
        const char* utf8;
        const char* expected;
    };
    for (const Case& c : {
             Case{"\xC3\xA9", "\xE9"},                   // e acute: two bytes led by 0xC3
             Case{"\xC2\xA0", "\xA0"},                   // no-break space: led by 0xC2
             Case{"\xC5\x92", "\x8C"},                   // OE ligature: two bytes found in the table
             Case{"\xE2\x84\xA2", "\x99"},               // trade mark sign
             Case{"\xF0\x9F\x98\x80!", "?!"},            // a four-byte character is skipped whole
             Case{"a\xC3", "a?"},                        // a cut-off sequence at the end
             Case{"\xE2\x82", "?"},                      // a cut-off three-byte sequence
         }) {
        EXPECT_EQ(utf8ToLegacy8Bit(c.utf8, Kind::kWindowsLatin1, false), c.expected) << c.utf8;
        EXPECT_EQ(utf8ToLegacy8Bit(c.utf8, Kind::kMacRoman, true), c.expected) << c.utf8;
    }
    EXPECT_EQ(utf8ToLegacy8Bit("\xC3\xA9", Kind::kMacRoman, false), "\x8E");
}

TEST(CodePageLegacy8BitTest, HighTableAgreesWithIcuWindows1252) {
    for (uint8_t index = 0; index < 32; ++index) {
        const char byte = static_cast<char>(0x80 + index);
        const std::u16string icu = codePageToUtf16(std::string(1, byte), 1252);
        ASSERT_EQ(icu.size(), 1u);
        const char32_t ours = windows1252HighCharacter(index);
        // ICU leaves the five unassigned bytes to their C1 controls as well, or marks them undefined.
        if (ours >= 0x80 && ours <= 0x9F && icu[0] != ours) continue;
        EXPECT_EQ(static_cast<char32_t>(icu[0]), ours) << int(index);
    }
}

TEST(CodePageLegacy8BitTest, LegacyTextToUtf16AndUtf8) {
    EXPECT_EQ(legacy8BitToUtf16("\x8E", Kind::kMacRoman, false), u"\u00E9");
    EXPECT_EQ(legacy8BitToUtf16("\x8E", Kind::kMacRoman, true), u"\u017D");
    EXPECT_EQ(legacy8BitToUtf16("\x80", Kind::kLatin1, false), u"\u20AC");
    EXPECT_EQ(legacy8BitToUtf8("\xE9", Kind::kWindowsLatin1, false), "\xC3\xA9");
    EXPECT_EQ(legacy8BitToUtf8("seven bit", Kind::kMacRoman, false), "seven bit");
}

TEST(CodePageLegacy8BitTest, CodePageToUtf8ByKind) {
    EXPECT_EQ(codePageToUtf8("a\x80\xE9\x81", 3, false), "a\xE2\x82\xAC\xC3\xA9\xC2\x81");
    EXPECT_EQ(codePageToUtf8("\x8E", 4, true), "\xC3\xA9");  // the flag counts only for kind 6
    EXPECT_EQ(codePageToUtf8("\x8E", 5, false), "\xC5\xBD");
    EXPECT_EQ(codePageToUtf8("\x8E", 6, false), "\xC3\xA9");
    EXPECT_EQ(codePageToUtf8("\x8E", 6, true), "\xC5\xBD");
    EXPECT_EQ(codePageToUtf8("\x8E", 7, false), "");
    EXPECT_EQ(codePageToUtf8("", 3, false), "");
}

}  // namespace
}  // namespace platform
