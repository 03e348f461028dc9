// Faces of installed fonts against FreeType: glyph ids of every mapped character, unscaled
// advances, vertical advances, kerning pairs, names and the head, hhea, OS/2 and post fields, for
// every face of each file.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/fonts/FontTestSupport.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/NameTable.h"

namespace lumio::fonts {
namespace {

using testing::TestAllocator;

// The installed font folders, the committed micro-fonts and collection; files that are absent are skipped.
std::vector<std::filesystem::path> oracleFonts() {
    std::vector<std::filesystem::path> files;
    const std::string micro = testing::fixturePath("micro").string();
    for (const std::string& folder : {std::string("/usr/share/fonts/truetype/dejavu"),
                                      std::string("/usr/share/fonts/truetype/liberation2"),
                                      std::string("/usr/share/fonts/opentype/freefont"),
                                      std::string("/usr/share/fonts/truetype/noto"), micro}) {
        std::error_code error;
        // With an error code the iterator becomes an end iterator for a missing folder instead of
        // throwing, so that folder adds no files.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string extension = entry.path().extension().string();
            if (extension == ".ttf" || extension == ".otf" || extension == ".ttc") files.push_back(entry.path());
        }
    }
    // Lies outside the micro folder and is therefore added by name. Whether it exists is checked
    // by the test that walks this list.
    files.push_back(testing::fixturePath("NotoSansCJK-subset.ttc"));
    return files;
}

// Ties the library to a scope. It has to outlive the faces opened from it, because
// FT_Done_FreeType destroys those still open. The constructor uses EXPECT since ASSERT returns a
// value-less result, which gtest does not allow in a constructor.
class FreeTypeLibrary {
public:
    FreeTypeLibrary() { EXPECT_EQ(FT_Init_FreeType(&library_), 0); }
    ~FreeTypeLibrary() { FT_Done_FreeType(library_); }
    FT_Library get() const { return library_; }

private:
    FT_Library library_ = nullptr;
};

// Holds its own copy of the text, because the span the record points into is released before the
// comparison starts.
struct NameCopy {
    uint16_t platform, encoding, language, nameId;
    std::string text;
};

int collectName(const NameRecord& record, void* context) {
    // The length is passed explicitly since name text is often UTF-16, whose zero bytes would end
    // a C string early.
    static_cast<std::vector<NameCopy>*>(context)->push_back(
        {record.platform, record.encoding, record.language, record.nameId,
         std::string(reinterpret_cast<const char*>(record.text), record.length)});
    // The same answer for every record. The count check in compareNames relies on the walk
    // reaching all of them.
    return 1;
}

void compareCharacterMap(FT_Face ft, const FontFace& face, const std::string& label) {
    FontStatus status = 0;
    FT_UInt glyph = 0;
    int mismatches = 0;
    // FreeType signals the end of the map with glyph 0. Just the codes it maps are visited, so a
    // code that only our side maps would go unnoticed here.
    for (FT_ULong code = FT_Get_First_Char(ft, &glyph); glyph != 0; code = FT_Get_Next_Char(ft, code, &glyph)) {
        if (glyphForCode(&status, face, static_cast<uint32_t>(code)) != glyph && ++mismatches < 5) {
            ADD_FAILURE() << label << " U+" << std::hex << code << " FreeType glyph " << std::dec << glyph;
        }
    }
    EXPECT_EQ(mismatches, 0) << label;
    // One status is shared by all the lookups and checked once at the end, which keeps the loop
    // free of a check per character.
    EXPECT_EQ(status, 0) << label;
}

void compareAdvances(FT_Face ft, const FontFace& face, const std::string& label) {
    FontStatus status = 0;
    int mismatches = 0;
    for (FT_UInt glyph = 0; glyph < static_cast<FT_UInt>(ft->num_glyphs); ++glyph) {
        FT_Fixed horizontal = 0;
        // FT_LOAD_NO_SCALE gives font units, which compare directly with ours and need no size set
        // on the face. A failing ASSERT leaves this helper but not the test, which goes on to the
        // next comparison.
        ASSERT_EQ(FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE, &horizontal), 0);
        if (advance(&status, face, glyph) != horizontal && ++mismatches < 5) ADD_FAILURE() << label << " glyph " << glyph;
        // Vertical advances are compared just for faces where FreeType finds vertical metrics;
        // without them it makes up a value of its own.
        if (FT_HAS_VERTICAL(ft)) {
            FT_Fixed vertical = 0;
            ASSERT_EQ(FT_Get_Advance(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_VERTICAL_LAYOUT, &vertical), 0);
            if (verticalAdvance(&status, face, glyph) != vertical && ++mismatches < 5) {
                ADD_FAILURE() << label << " vertical glyph " << glyph;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << label;
    EXPECT_EQ(status, 0) << label;
}

void compareKerning(FT_Face ft, const FontFace& face, const std::string& label) {
    FontStatus status = 0;
    std::vector<FT_UInt> glyphs;
    // The 95 printable ASCII characters, which makes 9025 ordered pairs per face. A character the
    // font lacks contributes glyph 0, and pairs with it are compared as well.
    for (char c = 0x20; c < 0x7F; ++c) glyphs.push_back(FT_Get_Char_Index(ft, static_cast<FT_ULong>(c)));
    int mismatches = 0;
    for (FT_UInt left : glyphs) {
        for (FT_UInt right : glyphs) {
            // Stays zero when FreeType reports no kerning for the face, and then our side must
            // answer zero for every pair too.
            FT_Vector kerning{0, 0};
            if (FT_HAS_KERNING(ft)) {
                ASSERT_EQ(FT_Get_Kerning(ft, left, right, FT_KERNING_UNSCALED, &kerning), 0);
            }
            PairAdjustment ours = pairKerning(&status, face, left, right);
            if ((ours.x != kerning.x || ours.y != kerning.y) && ++mismatches < 5) {
                ADD_FAILURE() << label << " pair " << left << "," << right << " FreeType " << kerning.x;
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << label;
    EXPECT_EQ(status, 0) << label;
}

void compareNames(FT_Face ft, const FontFace& face, const std::string& label) {
    FontStatus status = 0;
    std::vector<NameCopy> ours;
    // A face without a name table leaves the list empty, which must agree with a count of zero
    // from FreeType.
    if (face.tables.name) {
        TableSpan span;
        face.tables.name->acquireSpan(&status, span);
        (void)forEachName(&status, NameBytes{span.data, span.length}, kAnyNameId, collectName, &ours);
        face.tables.name->releaseSpan(span);
    }
    // Stops here on a difference, because the loop below uses the same index for both lists.
    // Records are compared in order, so a reordering counts as a failure too.
    ASSERT_EQ(ours.size(), FT_Get_Sfnt_Name_Count(ft)) << label;
    for (FT_UInt i = 0; i < ours.size(); ++i) {
        FT_SfntName name;
        ASSERT_EQ(FT_Get_Sfnt_Name(ft, i, &name), 0);
        EXPECT_EQ(ours[i].platform, name.platform_id) << label << " name " << i;
        EXPECT_EQ(ours[i].encoding, name.encoding_id) << label << " name " << i;
        EXPECT_EQ(ours[i].language, name.language_id) << label << " name " << i;
        EXPECT_EQ(ours[i].nameId, name.name_id) << label << " name " << i;
        EXPECT_EQ(ours[i].text, std::string(reinterpret_cast<const char*>(name.string), name.string_len)) << label;
    }
    EXPECT_EQ(status, 0) << label;
}

void compareTables(FT_Face ft, FontFace& face, const std::string& label) {
    // The tables FreeType returns belong to the face and stay valid until FT_Done_Face, so they
    // are not freed here.
    auto* head = static_cast<TT_Header*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HEAD));
    ASSERT_NE(head, nullptr) << label;
    EXPECT_EQ(face.head.unitsPerEm, head->Units_Per_EM) << label;
    EXPECT_EQ(face.head.flags, head->Flags) << label;
    EXPECT_EQ(face.head.xMin, head->xMin) << label;
    EXPECT_EQ(face.head.yMin, head->yMin) << label;
    EXPECT_EQ(face.head.xMax, head->xMax) << label;
    EXPECT_EQ(face.head.yMax, head->yMax) << label;
    EXPECT_EQ(face.head.macStyle, head->Mac_Style) << label;
    EXPECT_EQ(face.head.indexToLocFormat, head->Index_To_Loc_Format) << label;

    FontStatus status = 0;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    auto* post = static_cast<TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
    ASSERT_NE(hhea, nullptr) << label;
    EXPECT_EQ(face.hheaDescender, hhea->Descender) << label;
    // FreeType marks a missing OS/2 table with version 0xFFFF. The typographic values count only
    // if the descender lies below the ascender: 800 and -200 are used, while 0 and 0 fall back to
    // hhea.
    bool typo = os2 && os2->version != 0xFFFF && os2->sTypoDescender < os2->sTypoAscender;
    EXPECT_EQ(face.ascender, typo ? os2->sTypoAscender : hhea->Ascender) << label;
    EXPECT_EQ(face.lineGap, typo ? os2->sTypoLineGap : hhea->Line_Gap) << label;
    if (os2 && os2->version != 0xFFFF) {
        EXPECT_EQ(face.weightClass, os2->usWeightClass) << label;
        // Our field is signed, so the unsigned flags are converted first; 0x8000 would otherwise
        // compare as 32768 against -32768.
        EXPECT_EQ(face.embeddingFlags, static_cast<int16_t>(os2->fsType)) << label;
        EXPECT_EQ(face.subscript.xSize, os2->ySubscriptXSize) << label;
        EXPECT_EQ(face.subscript.yOffset, os2->ySubscriptYOffset) << label;
        EXPECT_EQ(face.superscript.ySize, os2->ySuperscriptYSize) << label;
        EXPECT_EQ(face.superscript.yOffset, os2->ySuperscriptYOffset) << label;
        EXPECT_EQ(face.strikeoutSize, os2->yStrikeoutSize) << label;
        EXPECT_EQ(face.strikeoutPosition, os2->yStrikeoutPosition) << label;
        EXPECT_EQ(face.serifStyle, os2->panose[1]) << label;
        // The x-height and cap height exist from OS/2 version 2 on. Where the font gives no
        // positive value there is nothing to hold ours against, so the check is skipped.
        if (os2->version >= 2 && os2->sxHeight > 0) {
            EXPECT_EQ(face.xHeight, os2->sxHeight) << label;
        }
        if (os2->version >= 2 && os2->sCapHeight > 0) {
            EXPECT_EQ(face.capHeight, os2->sCapHeight) << label;
        }
    }
    ASSERT_NE(post, nullptr) << label;
    EXPECT_EQ(face.underlinePosition, post->underlinePosition) << label;
    EXPECT_EQ(face.underlineThickness, post->underlineThickness) << label;
    // The angle has 16 fraction bits, and the shift keeps whole degrees rounded down: -12.5
    // becomes -13, not -12.
    EXPECT_EQ(face.italicAngle, static_cast<int16_t>(post->italicAngle >> 16)) << label;
    EXPECT_EQ(face.isFixedPitch, post->isFixedPitch != 0) << label;
    EXPECT_EQ(status, 0) << label;
}

TEST(FontFaceOracle, FacesOfInstalledFontsMatchFreeType) {
    FreeTypeLibrary library;
    int facesCompared = 0;
    for (const auto& path : oracleFonts()) {
        if (!std::filesystem::exists(path)) continue;
        std::vector<uint8_t> bytes = testing::readFile(path);
        // Opened just to learn how many faces the file holds; a collection has several, and the
        // loop then opens each by its index.
        FT_Face first = nullptr;
        ASSERT_EQ(FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &first), 0);
        FT_Long faceCount = first->num_faces;
        FT_Done_Face(first);
        for (FT_Long index = 0; index < faceCount; ++index) {
            std::string label = path.filename().string() + "#" + std::to_string(index);
            FT_Face ft = nullptr;
            // FreeType reads from bytes without copying them, so the buffer has to stay unchanged
            // until FT_Done_Face.
            ASSERT_EQ(FT_New_Memory_Face(library.get(), bytes.data(), static_cast<FT_Long>(bytes.size()), index, &ft), 0);
            // Declared outside the inner block so that it outlives the opened face. The block's
            // end destroys that face first, and the live count after it then shows whether
            // anything was left allocated.
            TestAllocator allocator;
            {
                auto opened = testing::openFace(allocator, bytes, static_cast<uint32_t>(index));
                ASSERT_NE(opened->face, nullptr) << label << " status " << opened->status;
                EXPECT_EQ(opened->faceCount, static_cast<uint32_t>(faceCount)) << label;
                compareCharacterMap(ft, *opened->face, label);
                compareAdvances(ft, *opened->face, label);
                compareKerning(ft, *opened->face, label);
                compareNames(ft, *opened->face, label);
                compareTables(ft, *opened->face, label);
            }
            EXPECT_EQ(allocator.live(), 0) << label;
            FT_Done_Face(ft);
            ++facesCompared;
        }
    }
    // Absent files are skipped silently, so without this floor the test would pass on a machine
    // where no font was found.
    EXPECT_GT(facesCompared, 2);
}

}  // namespace
}  // namespace lumio::fonts
