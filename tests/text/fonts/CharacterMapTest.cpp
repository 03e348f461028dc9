/*
 * Builds small character maps byte by byte, wraps them in minimal fonts and checks which glyph
 * each code finds. Segments become a format 4 subtable, records gather subtables into a cmap
 * table, and the opened face is then queried through the lookup functions. The tests cover the
 * subtable formats, the choice between maps, symbol fonts, repeated lookups that share a slot, and
 * variation sequences, the last on a fixture font. A code without a glyph must give 0 and leave
 * the status at 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/CharacterMap.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

// Both ends are inclusive. The glyph is the code plus delta, modulo 65536, so the closing segment
// 0xFFFF with delta 1 gives glyph 0. Segments are written in the order given, so callers list them
// by rising code and finish with 0xFFFF.
struct Segment {
    uint32_t start, end;
    int32_t delta;
};

// A format 4 subtable of segments mapped by delta.
std::vector<uint8_t> format4(const std::vector<Segment>& segments) {
    Bytes sub;
    auto count = static_cast<uint32_t>(segments.size());
    // The length is 14 header bytes, 2 of padding and 8 for each segment, so two segments take 32.
    // The segment count is stored doubled, and the three search hints after it are left at 0.
    sub.u16(4).u16(16 + 8 * count).u16(0).u16(2 * count).u16(0).u16(0).u16(0);
    for (const Segment& s : segments) sub.u16(s.end);
    // The padding word that the format places between the end codes and the start codes.
    sub.u16(0);
    for (const Segment& s : segments) sub.u16(s.start);
    for (const Segment& s : segments) sub.s16(s.delta);
    // A zero range offset makes the glyph come from the delta, so no glyph array follows.
    for (size_t i = 0; i < segments.size(); ++i) sub.u16(0);
    return sub.data();
}

struct Record {
    uint32_t platform, encoding;
    std::vector<uint8_t> subtable;
};

std::vector<uint8_t> cmap(const std::vector<Record>& records) {
    Bytes table;
    table.u16(0).u16(static_cast<uint32_t>(records.size()));
    // Offsets count from the start of the table, past its 4-byte header and 8 bytes for each
    // record. With two records the first subtable starts at 20.
    uint32_t offset = 4 + 8 * static_cast<uint32_t>(records.size());
    for (const Record& r : records) {
        table.u16(r.platform).u16(r.encoding).u32(offset);
        offset += static_cast<uint32_t>(r.subtable.size());
    }
    for (const Record& r : records) table.append(r.subtable);
    return table.data();
}

// The font has just the head and cmap tables. Callers declare the allocator before the face, so it
// is destroyed after it.
std::unique_ptr<testing::OpenedFace> faceWithMap(TestAllocator& allocator, const std::vector<Record>& records) {
    return testing::openFace(allocator, testing::sfnt({{"head", testing::headTable(1000)}, {"cmap", cmap(records)}}));
}

TEST(CharacterMap, LookupsOfBuiltMaps) {
    Bytes format0;
    // 262 bytes are a 6-byte header and one glyph byte for each of the 256 codes.
    format0.u16(0).u16(262).u16(0);
    for (int i = 0; i < 256; ++i) format0.u8(i == 0x41 ? 7 : 0);
    Bytes format6;
    // Three entries from 0x20 give glyphs 3, 4 and 5, so 0x22 is the last code covered and 0x23
    // must give 0.
    format6.u16(6).u16(16).u16(0).u16(0x20).u16(3).u16(3).u16(4).u16(5);
    struct Case {
        const char* what;
        std::vector<uint8_t> subtable;
        uint32_t code;
        uint16_t glyph;
    } cases[] = {
        {"one segment, ASCII", format4({{0x20, 0x17F, 1}, {0xFFFF, 0xFFFF, 1}}), 0x41, 0x42},
        {"one segment, Latin-1", format4({{0x20, 0x17F, 1}, {0xFFFF, 0xFFFF, 1}}), 0xE9, 0xEA},
        {"one segment, beyond", format4({{0x20, 0x17F, 1}, {0xFFFF, 0xFFFF, 1}}), 0x100, 0x101},
        {"no segment starts in 128-255", format4({{0x0D, 0x0D, 1}, {0x20, 0x17F, 2}, {0xFFFF, 0xFFFF, 1}}), 0xE9, 0xEB},
        {"between segments", format4({{0x0D, 0x0D, 1}, {0x20, 0x17F, 2}, {0xFFFF, 0xFFFF, 1}}), 0x1F, 0},
        {"segments in every window", format4({{0x41, 0x41, 1}, {0xC0, 0xC0, 2}, {0x3000, 0x3001, 3}, {0xFFFF, 0xFFFF, 1}}),
         0x3001, 0x3004},
        {"format 0 in range", format0.data(), 0x41, 7},
        {"format 0 above a byte", format0.data(), 0x100, 0},
        {"format 6 first code", format6.data(), 0x20, 3},
        {"format 6 past its entries", format6.data(), 0x23, 0},
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        // Each case opens its own face, so no glyph kept by an earlier lookup can answer for it.
        auto opened = faceWithMap(allocator, {{3, 1, c.subtable}});
        ASSERT_NE(opened->face, nullptr) << c.what << " " << opened->status;
        FontStatus status = 0;
        EXPECT_EQ(lookupGlyph(*opened->face->cmap, &status, c.code), c.glyph) << c.what;
        EXPECT_EQ(status, 0) << c.what;
    }
}

TEST(CharacterMap, ChoiceOfMapsAndTheAsciiCache) {
    TestAllocator allocator;
    // Two (3, 1) records: the later one is used.
    auto opened = faceWithMap(allocator, {{3, 1, format4({{0x41, 0x41, 1}, {0xFFFF, 0xFFFF, 1}})},
                                          {3, 1, format4({{0x41, 0x41, 2}, {0x80, 0x80, 3}, {0xFFFF, 0xFFFF, 1}})}});
    ASSERT_NE(opened->face, nullptr);
    FontStatus status = 0;
    // The first record would give 0x42 here, the later one gives 0x43. The next two codes lie on
    // either side of the ASCII limit: 0x7F is in no segment, and 0x80 plus 3 is 0x83.
    EXPECT_EQ(glyphForCode(&status, *opened->face, 0x41), 0x43);
    EXPECT_EQ(glyphForCode(&status, *opened->face, 0x7F), 0);
    EXPECT_EQ(glyphForCode(&status, *opened->face, 0x80), 0x83);
    EXPECT_FALSE(opened->face->isSymbolFont);

    // A symbol font whose map covers only U+F041.
    auto symbol = faceWithMap(allocator, {{3, 0, format4({{0xF041, 0xF041, 1}, {0xFFFF, 0xFFFF, 1}})}});
    ASSERT_NE(symbol->face, nullptr);
    EXPECT_TRUE(symbol->face->isSymbolFont);
    // 0x41 moves to 0xF041 because the map has that code. 0x42 has no such counterpart and comes
    // back as it was, and 0x141 must not be cut to its low byte, which would be found.
    EXPECT_EQ(symbolCode(&status, *symbol->face, 0x41), 0xF041u);
    EXPECT_EQ(symbolCode(&status, *symbol->face, 0x42), 0x42u);
    EXPECT_EQ(symbolCode(&status, *symbol->face, 0x141), 0x141u);
    EXPECT_EQ(status, 0);
}

TEST(CharacterMap, RepeatedLookupsOfCodesSharingAKeptSlot) {
    // Codes 256 apart share a slot of the kept glyphs; code 0 and codes beyond the map must not
    // answer from an empty slot.
    TestAllocator allocator;
    auto opened = faceWithMap(
        allocator,
        {{3, 1,
          format4({{0x00, 0x00, 9}, {0x100, 0x100, 1}, {0x200, 0x200, 2}, {0x3000, 0x3000, 3}, {0xFFFF, 0xFFFF, 1}})}});
    ASSERT_NE(opened->face, nullptr);
    // The low byte is 0 in all of these, so they compete for one slot. 0x300 comes right after
    // 0x200 and must give 0, not the 0x202 just kept.
    const struct {
        uint32_t code;
        uint16_t glyph;
    } expected[] = {{0x0, 9},         {0x100, 0x101}, {0x200, 0x202}, {0x300, 0},
                    {0x3000, 0x3003}, {0x10FF00, 0},  {0x110000, 0}};
    FontStatus status = 0;
    // Neighbouring lookups never ask for the same code, even from one pass to the next, so each
    // finds the slot last used for another code.
    for (int round = 0; round < 3; ++round) {
        for (const auto& e : expected) EXPECT_EQ(lookupGlyph(*opened->face->cmap, &status, e.code), e.glyph) << e.code;
        for (const auto& e : expected) EXPECT_EQ(lookupGlyph(*opened->face->cmap, &status, e.code), e.glyph) << e.code;
    }
    EXPECT_EQ(status, 0);
}

TEST(CharacterMap, VariationSequences) {
    TestAllocator allocator;
    auto opened = testing::openFace(allocator, testing::readFile(testing::fixturePath("micro/cmap14.ttf")));
    ASSERT_NE(opened->face, nullptr);
    const FontFace& face = *opened->face;
    FontStatus status = 0;
    ASSERT_NE(face.variationMap, nullptr);
    // Taken from the ordinary map, since a sequence marked as default must give the same glyph as
    // its base alone.
    uint16_t a = glyphForCode(&status, face, 0x41);
    // The last case pairs a selector the font does list with a base that has no entry under it,
    // which must also give 0 and not the base's own glyph.
    struct Case {
        uint32_t base, selector;
        uint16_t glyph;
    } cases[] = {
        {0x41, 0xFE00, a},      // the default glyph of the base
        {0x42, 0xFE00, 25},     // glyph "x"
        {0x4E00, 0xE0100, 26},  // glyph "y"
        {0x41, 0xFE01, 0},      // a selector no record lists
        {0x43, 0xFE00, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(variationGlyph(face, &status, c.base, c.selector), c.glyph) << std::hex << c.base;
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace lumio::fonts
