#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/layout/LookupContext.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

// Glyphs 256 apart share a memo slot: each still gets its own class, before and after the other,
// and a class that cannot be read is reported again at its next use.
TEST(GlyphClassMemo, GlyphsSharingASlotKeepTheirOwnClasses) {
    TestAllocator allocator;
    Bytes gdef;
    gdef.u32(0x00010000).u16(12).u16(0).u16(0).u16(0);
    gdef.u16(2).u16(3).u16(1).u16(1).u16(3).u16(257).u16(257).u16(1).u16(513).u16(513).u16(2);
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, gdef.data().data(), gdef.size());
    ASSERT_NE(table, nullptr);
    GlyphClassMemo memo;
    LookupContext context{};
    context.gdef = table;
    context.status = &status;
    context.classMemo = &memo;
    const uint32_t glyphs[] = {1, 257, 1, 513, 257, 769, 1};
    const uint16_t classes[] = {kMarkGlyph, kBaseGlyph, kMarkGlyph, kLigatureGlyph, kBaseGlyph, kNoClass, kMarkGlyph};
    for (size_t i = 0; i < std::size(glyphs); ++i) EXPECT_EQ(glyphClass(context, glyphs[i]), classes[i]) << i;
    EXPECT_EQ(status, 0);
    table->release();

    // A class definition running past the table's end.
    Bytes damaged;
    damaged.u32(0x00010000).u16(12).u16(0).u16(0).u16(0).u16(2).u16(40);
    SfntTable* truncated = SfntTable::createMemoryTable(allocator, &status, damaged.data().data(), damaged.size());
    ASSERT_NE(truncated, nullptr);
    GlyphClassMemo fresh;
    context.gdef = truncated;
    context.classMemo = &fresh;
    for (int use = 0; use < 2; ++use) {
        FontStatus own = 0;
        context.status = &own;
        EXPECT_EQ(glyphClass(context, 5), kNoClass) << use;
        EXPECT_NE(own, 0) << use;
    }
    truncated->release();
    EXPECT_EQ(allocator.live(), 0);
}

// A face keeps the classes of its glyphs from call to call: glyphs sharing a slot keep their own,
// and a cell already failed reads as it always did.
TEST(GlyphClassMemo, AFaceKeepsItsGlyphClasses) {
    TestAllocator allocator;
    Bytes gdef;
    gdef.u32(0x00010000).u16(12).u16(0).u16(0).u16(0);
    gdef.u16(2).u16(3).u16(1).u16(1).u16(3).u16(257).u16(257).u16(1).u16(513).u16(513).u16(2);
    auto opened = testing::openFace(allocator, testing::sfnt({{"head", testing::headTable(1000)},
                                                              {"cmap", testing::cmapTable(0x41, 0x5A)},
                                                              {"GDEF", gdef.data()}}));
    ASSERT_NE(opened->face, nullptr) << opened->status;
    const uint32_t glyphs[] = {1, 257, 1, 513, 257, 769, 1, 0x10001};
    const uint16_t classes[] = {kMarkGlyph, kBaseGlyph, kMarkGlyph, kLigatureGlyph,
                                kBaseGlyph, kNoClass,   kMarkGlyph, kNoClass};
    FontStatus status = 0;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < std::size(glyphs); ++i) {
            EXPECT_EQ(glyphClassOf(*opened->face, &status, glyphs[i]), classes[i]) << round << " " << i;
        }
    }
    EXPECT_EQ(status, 0);
    FontStatus failedCell = 0;
    setFontStatus(&failedCell, fontCode(1, FontComponent::FontFaces, FailureKind::InvalidData));
    const FontStatus before = failedCell;
    EXPECT_EQ(glyphClassOf(*opened->face, &failedCell, 257),
              gdefGlyphClass(*opened->face->tables.gdef, opened->face->firstClassRange, &failedCell, 257));
    EXPECT_EQ(failedCell, before);
}

// Glyph id 0xFFFFFFFF is not an empty slot's mark: over memory full of stale bytes it still gets
// the class the table gives it.
TEST(GlyphClassMemo, TheLargestGlyphIdIsLookedUp) {
    TestAllocator allocator;
    Bytes gdef;
    gdef.u32(0x00010000).u16(12).u16(0).u16(0).u16(0).u16(2).u16(1).u16(1).u16(1).u16(3);
    FontStatus status = 0;
    SfntTable* table = SfntTable::createMemoryTable(allocator, &status, gdef.data().data(), gdef.size());
    ASSERT_NE(table, nullptr);
    alignas(GlyphClassMemo) unsigned char storage[sizeof(GlyphClassMemo)];
    std::memset(storage, 0x5A, sizeof(storage));
    auto* memo = new (storage) GlyphClassMemo;
    LookupContext context{};
    context.gdef = table;
    context.status = &status;
    context.classMemo = memo;
    EXPECT_EQ(glyphClass(context, 0xFFFFFFFFu), kNoClass);
    EXPECT_EQ(glyphClass(context, 1), kMarkGlyph);
    EXPECT_EQ(status, 0);
    memo->~GlyphClassMemo();
    table->release();
}

}  // namespace
}  // namespace lumio::fonts
