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
        {10001, 0xE0, true},  {10001, 0xFC, true},  {10001, 0xFD, false}, {950, 0xA0, false}, {10002, 0xA1, true},
        {950, 0xF9, true},    {950, 0xFA, false},   {949, 0xA1, true},    {10003, 0xFE, true}, {949, 0xFF, false},
        {936, 0x81, false},   {10008, 0xFE, true},  {1252, 0x81, false},  {65001, 0xE3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLeadByteOf(doubleBytePageOf(c.codePage), c.byte), c.lead) << c.codePage << " " << int(c.byte);
    }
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

}  // namespace
}  // namespace lumio
