#include "player/legacy/text/CodePageUnits.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gc/SystemAlloc.h"

namespace lumio {
namespace {

struct CodePageUnitsFree {
    void operator()(void* block) const { pelgc::systemFree(block); }
};

TEST(CodePageUnitsTest, LeadBytesByFamily) {
    const struct {
        uint32_t codePage;
        uint8_t byte;
        bool lead;
    } cases[] = {
        {932, 0x80, false},   {932, 0x81, true},    {932, 0x9F, true},    {932, 0xA0, false},  {932, 0xDF, false},
        {10001, 0xE0, true},  {10001, 0xFC, true},  {10001, 0xFD, false}, {10002, 0xA0, false}, {10002, 0xA1, true},
        {950, 0xF9, true},    {10002, 0xFA, false}, {949, 0xA1, true},    {10003, 0xFE, true}, {949, 0xFF, false},
        {936, 0x81, true},    {10008, 0xFE, true},  {1252, 0x81, false},  {65001, 0xE3, false},
        // The Windows Chinese and Korean pages lead from 0x81 (949 81 41, 936 81 40, 950 87 40 are
        // characters); the Mac ones and the EUC pages from 0xA1, EUC-JP also with 0x8E and 0x8F.
        {949, 0x81, true},    {950, 0x87, true},    {950, 0xFE, true},    {54936, 0x81, true}, {54936, 0xFF, false},
        {10003, 0xA0, false}, {51949, 0xA1, true},  {51949, 0x81, false}, {51936, 0xFE, true}, {51932, 0x8E, true},
        {51932, 0x8F, true},  {51932, 0x90, false}, {51932, 0xA1, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLeadByteOf(doubleBytePageOf(c.codePage), c.byte), c.lead) << c.codePage << " " << int(c.byte);
    }
}

// The platform's text encoding constants: Mac Japanese, Traditional Chinese, Korean and Simplified
// Chinese have lead bytes; Mac Roman (0) and the rest have none.
TEST(CodePageUnitsTest, LeadBytesByPlatformEncoding) {
    const struct {
        int32_t encoding;
        uint8_t byte;
        bool lead;
    } cases[] = {
        {1, 0x80, false}, {1, 0x81, true},  {1, 0x9F, true},  {1, 0xA0, false}, {1, 0xE0, true},  {1, 0xFD, false},
        {2, 0xA0, false}, {2, 0xA1, true},  {2, 0xF9, true},  {2, 0xFA, false}, {3, 0xA1, true},  {3, 0xFE, true},
        {3, 0xFF, false}, {25, 0xA0, false}, {25, 0xFE, true}, {0, 0x81, false}, {0, 0xA1, false}, {26, 0xA1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(isLeadByteForEncoding(c.byte, c.encoding), c.lead) << c.encoding << " " << int(c.byte);
}

TEST(CodePageUnitsTest, DoubleByteCharactersPackIntoOneUnit) {
    // "a", the Shift-JIS pair 93 FA, "b", then a lead byte with nothing after it.
    const char text[] = "xa\x93\xFA" "b\x81";
    uint32_t count = 0;
    std::unique_ptr<char16_t, CodePageUnitsFree> units(codePageToUnits(text, 1, 5, DoubleBytePage::kJapanese, &count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(std::u16string(units.get()), (std::u16string{u'a', 0x93FA, u'b'}));
    std::unique_ptr<char, CodePageUnitsFree> bytes(unitsToCodePage(units.get(), 0, count));
    EXPECT_EQ(std::string(bytes.get()), "a\x93\xFA" "b");
    // Without a double-byte family every byte is a unit.
    std::unique_ptr<char16_t, CodePageUnitsFree> single(codePageToUnits("\x93\xFA", 0, 2, DoubleBytePage::kNone, &count));
    EXPECT_EQ(std::u16string(single.get()), (std::u16string{0x93, 0xFA}));
}

TEST(CodePageUnitsTest, UnitsReadAsTextOfTheirCodePage) {
    const char16_t units[] = {0x82A0, u'a', 0xB1};  // Shift-JIS: hiragana a, "a", half-width katakana a
    EXPECT_EQ(codePageUnitsToUtf16(units, 3, 932), u"\u3042a\uFF71");
    const char16_t latin[] = {u'c', 0xE9};
    EXPECT_EQ(codePageUnitsToUtf16(latin, 2, 1252), u"c\u00E9");
    // Characters longer than two bytes split into units that give their bytes back.
    const struct {
        const char* text;
        DoubleBytePage page;
        uint32_t codePage;
        std::u16string units;
        std::u16string decoded;
    } cases[] = {
        {"\x8F\xB0\xA1" "a\x8E\xB1\xA4\xA2", DoubleBytePage::kJapaneseEuc, 51932, {0x8FB0, 0xA1, u'a', 0x8EB1, 0xA4A2},
         u"\u4E02a\uFF71\u3042"},
        {"\x81\x30\x81\x30\x81\x40", DoubleBytePage::kWindowsChineseKorean, 54936, {0x8130, 0x8130, 0x8140},
         u"\u0080\u4E02"},
        {"\x81" "A", DoubleBytePage::kWindowsChineseKorean, 949, {0x8141}, u"\uAC02"},
    };
    for (const auto& c : cases) {
        uint32_t count = 0;
        const auto length = static_cast<uint32_t>(std::string(c.text).size());
        std::unique_ptr<char16_t, CodePageUnitsFree> split(codePageToUnits(c.text, 0, length, c.page, &count));
        EXPECT_EQ(std::u16string(split.get(), count), c.units) << c.codePage;
        std::unique_ptr<char, CodePageUnitsFree> bytes(unitsToCodePage(split.get(), 0, count));
        EXPECT_STREQ(bytes.get(), c.text) << c.codePage;
        EXPECT_EQ(codePageUnitsToUtf16(split.get(), count, c.codePage), c.decoded) << c.codePage;
    }
}

}  // namespace
}  // namespace lumio
