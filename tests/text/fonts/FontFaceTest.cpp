/*
 * Builds small fonts table by table in memory, opens them as faces and checks metrics, baselines,
 * names, status codes and cleanup. The local builders make hhea, OS/2 and name tables; open()
 * packs them with the shared head and cmap builders into one sfnt and passes it to
 * testing::openFace, which returns source, face and status in one owner. Two tests read fixture
 * files instead, and one opens the built-in fallback font and releases it by hand. An allocator
 * has to be declared before the face opened from it, since the owner's destructor gives blocks
 * back to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/fonts/FontBytes.h"
#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/BuiltinNotdefFont.h"
#include "text/fonts/FontTag.h"

namespace lumio::fonts {
namespace {

using testing::Bytes;
using testing::TestAllocator;

// Makes a 36-byte header of version 1.0. Ten bytes stand before the 24 zeros, which puts the
// metric count at offset 34. A count above 0 promises that many four-byte records in hmtx, so a
// test passing one has to supply them or expect a failure.
std::vector<uint8_t> hheaTable(int32_t ascender, int32_t descender, int32_t lineGap, uint32_t metrics) {
    Bytes hhea;
    hhea.u16(1).u16(0).s16(ascender).s16(descender).s16(lineGap).zeros(24).u16(metrics);
    return hhea.data();
}

// The two version bytes and 66 zeros put the typo ascender at offset 68, where OS/2 keeps it, with
// descender and gap right after.
std::vector<uint8_t> os2Table(int32_t typoAscender, int32_t typoDescender, int32_t typoGap) {
    Bytes os2;
    os2.u16(1).zeros(66).s16(typoAscender).s16(typoDescender).s16(typoGap).zeros(20);
    return os2.data();
}

// Each record needs four ids, in the order platform, encoding, language and name. The text goes in
// byte for byte, so for a Windows record it must already be big-endian UTF-16.
std::vector<uint8_t> nameTable(const std::vector<std::pair<std::vector<uint16_t>, std::string>>& records) {
    Bytes names;
    // Strings start after the 6-byte header and the 12-byte records: two records put them at 6 +
    // 24 = 30.
    names.u16(0).u16(static_cast<uint32_t>(records.size())).u16(static_cast<uint32_t>(6 + 12 * records.size()));
    std::string storage;
    for (const auto& [ids, text] : records) {
        names.u16(ids[0]).u16(ids[1]).u16(ids[2]).u16(ids[3]).u16(static_cast<uint32_t>(text.size()));
        // The offset is the storage size before this text is added; appending first would point
        // the record at the text's end.
        names.u16(static_cast<uint32_t>(storage.size()));
        storage += text;
    }
    for (char c : storage) names.u8(static_cast<uint8_t>(c));
    return names.data();
}

std::unique_ptr<testing::OpenedFace> open(TestAllocator& allocator, std::map<std::string, std::vector<uint8_t>> tables) {
    return testing::openFace(allocator, testing::sfnt(tables));
}

TEST(FontFace, DefaultsStandInForMissingTables) {
    TestAllocator allocator;
    auto opened = open(allocator, {{"head", testing::headTable(2048)}, {"cmap", testing::cmapTable(0x41, 0x5A)}});
    ASSERT_NE(opened->face, nullptr) << opened->status;
    const FontFace& face = *opened->face;
    EXPECT_EQ(face.ascender, 1481);
    EXPECT_EQ(face.descender, -558);
    EXPECT_EQ(face.lineGap, 410);
    EXPECT_EQ(face.xHeight, 897);
    EXPECT_EQ(face.capHeight, 1333);
    // Without an OS/2 table the weight is -1, which no real weight uses.
    EXPECT_EQ(face.weightClass, -1);
    EXPECT_EQ(face.underlinePosition, -153);
    EXPECT_EQ(face.superscript.yOffset, 717);
    // Without BASE: ideographic top and bottom are the ascender and descender, roman 0.
    EXPECT_EQ(face.baselines[0][kIdeographicTop], 1481);
    EXPECT_EQ(face.baselines[0][kIdeographicBottom], -558);
    EXPECT_EQ(face.baselines[0][kRoman], 0);
    EXPECT_EQ(face.baselines[0][kIdeographicCenter], (1481 - 558) / 2);
    // On the vertical axis the roman baseline lies above the descender by its depth: 0 - (-558) =
    // 558.
    EXPECT_EQ(face.baselines[1][kRoman], 558);
    FontStatus status = 0;
    // The map numbers glyphs from 1 at its first code, so 0x5A gives 0x5A - 0x41 + 1 = 26. A code
    // outside it gives glyph 0 and leaves the status at 0.
    EXPECT_EQ(glyphForCode(&status, face, 0x41), 1);
    EXPECT_EQ(glyphForCode(&status, face, 0x5A), 26);
    EXPECT_EQ(glyphForCode(&status, face, 0x7F), 0);
    EXPECT_EQ(verticalAdvance(&status, face, 3), 2048);
    EXPECT_EQ(status, 0);
    // Index 6 is refused with a result of 0. The status was checked just before, because this call
    // records its failure in the same variable.
    EXPECT_EQ(baseline(&status, face, 6, false), 0);
    EXPECT_EQ(failureKind(status), FailureKind::InvalidArgument);
    EXPECT_EQ(sourceIdentifier(&face), 0x1234u);
}

TEST(FontFace, BaselinesComeFromTheBaseTable) {
    // The collection's faces list ideo and romn (no idtp) on both axes: horizontally -120 and 0,
    // vertically 0 and 120; their typo ascender and descender are 880 and -120 in 1000 units.
    TestAllocator allocator;
    auto opened = testing::openFace(allocator, testing::readFile(testing::fixturePath("NotoSansCJK-subset.ttc")), 1);
    ASSERT_NE(opened->face, nullptr) << opened->status;
    // The vertical row is the horizontal one moved up by 120, so that the descent lands on 0: 880
    // becomes 1000, 380 becomes 500 and the roman 0 becomes 120. The centre is halfway between top
    // and bottom: (880 - 120) / 2 = 380.
    const int32_t expected[2][kBaselineCount] = {
        // ideographic top, centre, bottom, roman, ascent, descent
        {880, 380, -120, 0, 880, -120},
        {1000, 500, 0, 120, 1000, 0},
    };
    for (int axis = 0; axis < 2; ++axis) {
        for (int index = 0; index < kBaselineCount; ++index) {
            EXPECT_EQ(opened->face->baselines[axis][index], expected[axis][index]) << axis << "," << index;
        }
    }
    EmBox box = emBox(*opened->face);
    EXPECT_EQ(box.horizontalTop, 880);
    EXPECT_EQ(box.verticalBottom, 0);
}

TEST(FontFace, LineMetricsComeFromTypoValuesOnlyWhenOrdered) {
    struct Case {
        int32_t typoAscender, typoDescender;
        int32_t ascender, descender;
    } cases[] = {
        {700, -300, 700, -300},
        {300, 300, 800, -200},  // not ordered: the horizontal header's values
        {900, 250, 900, -250},  // a positive typo descender with a negative header descender is negated
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        auto opened = open(allocator, {{"head", testing::headTable(1000)},
                                       {"cmap", testing::cmapTable(0x41, 0x42)},
                                       {"hhea", hheaTable(800, -200, 90, 0)},
                                       {"OS/2", os2Table(c.typoAscender, c.typoDescender, 10)}});
        ASSERT_NE(opened->face, nullptr);
        EXPECT_EQ(opened->face->ascender, c.ascender) << c.typoAscender;
        EXPECT_EQ(opened->face->descender, c.descender) << c.typoAscender;
        // The header's own descender is kept apart from the chosen one, so it stays -200 even
        // where the typo values win.
        EXPECT_EQ(opened->face->hheaDescender, -200);
    }
}

// Each string goes into one Macintosh record with name id 5, the version string, stored one byte
// per character. The fourth and fifth rows differ only in the final 1.5, and with a bare Core part
// that suffix turns the answer from false to true.
TEST(FontFace, VersionStringsOfTheMakersToolAreRecognised) {
    struct Case {
        const char* version;
        bool recognised;
    } cases[] = {
        {"OTF 1.006;PS 001.000;Core 1.0.35;quarnel.lib1.5", true},
        {"OTF 1.006;PS 001.000;Core 1.0.29;quarnel.lib", true},
        {"OTF 1.006;PS 001.000;Core 1.0.41;other tool", false},
        {"Version 1.0;Core;quarnel.lib1.5", true},
        {"Version 1.0;Core;quarnel.lib", false},
        {"Core;quarnel.lib", false},
        {"OTF;1.006;PS 001;Core 1.0.35", false},
        {"short", false},
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        auto opened = open(allocator, {{"head", testing::headTable(1000)},
                                       {"cmap", testing::cmapTable(0x41, 0x42)},
                                       {"name", nameTable({{{1, 0, 0, 5}, c.version}})}});
        ASSERT_NE(opened->face, nullptr);
        EXPECT_EQ(builtByMakerTool(*opened->face), c.recognised) << c.version;
        EXPECT_EQ(opened->face->builtByMakerTool, c.recognised ? 1 : 0);
    }
}

// Callback for forEachFamilyName; context is the vector the names are copied into. The string is
// built from pointer and length, so no terminator is needed. Returning 1 lets the walk go on, as
// the three names collected below show.
int collectFamily(const uint16_t* text, uint32_t length, bool, bool, uint32_t, void* context) {
    auto& names = *static_cast<std::vector<std::u16string>*>(context);
    names.emplace_back(reinterpret_cast<const char16_t*>(text), length);
    return 1;
}

TEST(FontFace, FamilyNamesPreferWindowsEnglishThenTheRest) {
    auto utf16 = [](const std::string& ascii) {
        std::string be;
        // The length of 1 is needed, since a string built from the bare literal would stop at the
        // zero and be empty. The zero byte goes first for big-endian order: 'E' becomes 00 45.
        for (char c : ascii) be += std::string("\0", 1) + c;
        return be;
    };
    TestAllocator allocator;
    auto opened = open(allocator, {{"head", testing::headTable(1000)},
                                   {"cmap", testing::cmapTable(0x41, 0x42)},
                                   {"name", nameTable({{{3, 1, 1031, 1}, utf16("Deutsch")},
                                                       {{3, 1, 1033, 1}, utf16("English")},
                                                       {{1, 0, 0, 1}, "Mac"},
                                                       {{3, 0, 1036, 1}, utf16("Symbole")}})}});
    ASSERT_NE(opened->face, nullptr);
    std::vector<std::u16string> names;
    FontStatus status = 0;
    EXPECT_EQ(forEachFamilyName(&status, *opened->face, collectFamily, &names), 1);
    // English (language 1033) comes first though it is second in the table; the other two keep
    // table order. The Macintosh name is left out here, where Windows names exist.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"English", u"Deutsch", u"Symbole"}));
    EXPECT_EQ(status, 0);
}

// A status tells which component failed and how, and the cases check both. The head and hhea
// version cases keep the full table size, 54 and 36 bytes, so that only the version can be
// refused.
TEST(FontFace, BadFontsGiveStatusCodesAndNoFace) {
    // The overruns in numbers: 500 encoding records of 8 bytes need 4004 bytes with the cmap
    // header, but 12 are there; a subtable at offset 12 claims 4000 bytes in a table of 18; 400
    // metrics of 4 bytes need 1600 bytes, and hmtx has 4.
    struct Case {
        const char* what;
        std::map<std::string, std::vector<uint8_t>> tables;
        FontComponent component;
        FailureKind kind;
    } cases[] = {
        {"no head", {{"cmap", testing::cmapTable(0x41, 0x42)}}, FontComponent::FontFaces, FailureKind::InvalidData},
        {"head of version 2",
         {{"head", Bytes().u16(2).zeros(52).data()}, {"cmap", testing::cmapTable(0x41, 0x42)}},
         FontComponent::FontHeader, FailureKind::InvalidData},
        {"only a Mac map",
         {{"head", testing::headTable(1000)}, {"cmap", testing::cmapTable(0x41, 0x42, 1, 0)}},
         FontComponent::FontFaces, FailureKind::InvalidData},
        {"cmap of version 1",
         {{"head", testing::headTable(1000)}, {"cmap", Bytes().u16(1).u16(0).data()}},
         FontComponent::CharacterMaps, FailureKind::InvalidData},
        {"encoding records beyond the table",
         {{"head", testing::headTable(1000)}, {"cmap", Bytes().u16(0).u16(500).u16(3).u16(1).u32(12).data()}},
         FontComponent::CharacterMaps, FailureKind::InvalidData},
        {"subtable beyond the table",
         {{"head", testing::headTable(1000)},
          {"cmap", Bytes().u16(0).u16(1).u16(3).u16(1).u32(12).u16(4).u16(4000).u16(0).data()}},
         FontComponent::CharacterMaps, FailureKind::TableUnavailable},
        {"unsupported subtable format",
         {{"head", testing::headTable(1000)}, {"cmap", Bytes().u16(0).u16(1).u16(3).u16(1).u32(12).u16(7).u16(0).data()}},
         FontComponent::CharacterMaps, FailureKind::UnsupportedFormat},
        {"hhea of version 2",
         {{"head", testing::headTable(1000)}, {"cmap", testing::cmapTable(0x41, 0x42)},
          {"hhea", Bytes().u16(2).zeros(34).data()}, {"hmtx", Bytes().u16(500).data()}},
         FontComponent::HeaderTables, FailureKind::InvalidData},
        {"metric count beyond hmtx",
         {{"head", testing::headTable(1000)}, {"cmap", testing::cmapTable(0x41, 0x42)},
          {"hhea", hheaTable(800, -200, 0, 400)}, {"hmtx", Bytes().u16(500).u16(0).data()}},
         FontComponent::TableReaders, FailureKind::TableUnavailable},
        {"kern of version 3",
         {{"head", testing::headTable(1000)}, {"cmap", testing::cmapTable(0x41, 0x42)},
          {"kern", Bytes().u32(0x00030000).data()}},
         FontComponent::KerningTable, FailureKind::InvalidData},
    };
    for (const Case& c : cases) {
        TestAllocator allocator;
        {
            // The inner scope ends the owner's life before the live count is read. A failed face
            // may still leave a source holding blocks.
            auto opened = open(allocator, c.tables);
            EXPECT_EQ(opened->face, nullptr) << c.what;
            EXPECT_EQ(failureComponent(opened->status), c.component) << c.what << " " << opened->status;
            EXPECT_EQ(failureKind(opened->status), c.kind) << c.what << " " << opened->status;
        }
        EXPECT_EQ(allocator.live(), 0) << c.what;
    }
}

TEST(FontFace, BytesThatAreNoFontGiveASourceWhoseFaceFails) {
    TestAllocator allocator;
    // Creating a source does not judge these bytes; they fail only when the face is made.
    auto opened = testing::openFace(allocator, std::vector<uint8_t>(64, 0x55));
    EXPECT_NE(opened->source, nullptr);
    EXPECT_EQ(opened->face, nullptr);
    EXPECT_EQ(failureKind(opened->status), FailureKind::InvalidData);
    TestAllocator emptyCollection;
    // A collection listing 0 faces fails already at the source. openFace then skips the face, so
    // the status is the source's own.
    auto collection = testing::openFace(emptyCollection, Bytes().tag("ttcf").u32(0x00010000).u32(0).data());
    EXPECT_EQ(collection->source, nullptr);
    EXPECT_EQ(failureKind(collection->status), FailureKind::InvalidData);
}

TEST(FontFace, TheBuiltinFallbackFontOpens) {
    TestAllocator allocator;
    FontStatus status = 0;
    MemoryFontSource* source = createBuiltinNotdefSource(allocator, &status);
    ASSERT_NE(source, nullptr);
    FontFace* face = createFace(allocator, &status, source, 0, nullptr);
    ASSERT_NE(face, nullptr) << status;
    EXPECT_TRUE(isCffFace(*face));
    EXPECT_EQ(unitsPerEm(face), 1000u);
    EXPECT_EQ(advance(&status, *face, 0), 500);
    EXPECT_EQ(face->ascender, 678);
    EXPECT_EQ(face->descender, -322);
    EXPECT_EQ(face->lineGap, 200);
    EXPECT_EQ(face->underlinePosition, -75);
    EXPECT_EQ(face->underlineThickness, 50);
    EXPECT_EQ(glyphVerticalOrigin(&status, *face, 0), 700);
    // A character the font lacks gives glyph 0 as a normal result, so the status stays 0.
    EXPECT_EQ(glyphForCode(&status, *face, 'A'), 0);
    EXPECT_EQ(status, 0);
    // This test does not use the openFace helper, so it must release both objects itself, the face
    // before the source it was made from.
    destroyFace(face);
    source->release();
    EXPECT_EQ(allocator.live(), 0);
}

TEST(FontFace, EveryAllocationFailureLeavesNoFaceAndNoLeak) {
    std::vector<uint8_t> bytes = testing::readFile(testing::fixturePath("micro/gpos_marks.ttf"));
    // Each round lets n allocations pass and fails the rest. The first round that opens the face
    // ends the loop; until then each failure must leave a status and no live blocks.
    for (int64_t n = 0;; ++n) {
        TestAllocator allocator;
        allocator.failFrom(n);
        bool opened = false;
        {
            auto face = testing::openFace(allocator, bytes);
            opened = face->face != nullptr;
            if (!opened) {
                EXPECT_NE(face->status, 0) << n;
            }
        }
        EXPECT_EQ(allocator.live(), 0) << n;
        if (opened) break;
        // The loop has no end condition of its own, so this stops it if the face still cannot open
        // with 200 allocations allowed.
        ASSERT_LT(n, 200);
    }
}

TEST(FontFace, SyntheticStylesAndUserData) {
    TestAllocator allocator;
    FaceOptions options{true, true};
    auto opened = testing::openFace(allocator, testing::sfnt({{"head", testing::headTable(1000, 1)},
                                                               {"cmap", testing::cmapTable(0x41, 0x42)}}),
                                    0, &options);
    ASSERT_NE(opened->face, nullptr);
    // The font is bold already: only the italic is synthetic.
    EXPECT_FALSE(opened->face->syntheticBold);
    EXPECT_TRUE(opened->face->syntheticItalic);
    EXPECT_EQ(emboldenStrength(*opened->face), 0);
    // Static, because the callbacks have no captures and could not reach an ordinary local
    // variable.
    static int released = 0;
    setUserData(opened->face, 7, [](uintptr_t data) { released += static_cast<int>(data); });
    // Setting new data releases the old at once, which adds 7. The 5 is released when the face is
    // destroyed, giving 12.
    setUserData(opened->face, 5, [](uintptr_t data) { released += static_cast<int>(data); });
    EXPECT_EQ(released, 7);
    EXPECT_EQ(userData(opened->face), 5u);
    destroyFace(opened->face);
    // The owner's destructor destroys its face too, so a pointer left here would be destroyed
    // twice.
    opened->face = nullptr;
    EXPECT_EQ(released, 12);
}

}  // namespace
}  // namespace lumio::fonts
