/*
 * Decodes the glyph records of a static text and derives placement, highlights, characters and
 * snapshot numbers from them. A single walk reads the packed records, works out each glyph's
 * matrix and hands the glyph to a visitor; the highlight bounds and the character extraction are
 * both visitors over that walk. The walk reuses one info object for the whole text, so a visitor
 * that wants to keep a glyph must copy it. The box and matrix functions keep no state and work on
 * one glyph at a time.
 */
#include "player/movie/shapes/StaticTextGlyphs.h"

#include "base/geom/RectOps.h"
#include "base/geom/SaturatingSum.h"
#include "display/list/TextSelection.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/fonts/ClassicCodeTable.h"

namespace lumio {

namespace {

// Glyph indices and advances are held in 32 bits, so a text declaring a wider field is refused
// before any record is read.
constexpr uint32_t kWidestGlyphField = 32;
// The EM squares of glyph outlines: DefineFont3's in twentieths, the others' in units.
constexpr uint32_t kGlyphWalkFont3Em = 20480;
constexpr uint32_t kGlyphWalkFontEm = 1024;
constexpr int32_t kFloatGlyphMatrixVersion = 8;
// How far a selection highlight reaches past its glyph's box on every side, in font units.
constexpr int32_t kGlyphHighlightMargin = 32;

bool usableGlyphFont(const CharacterRecord* font, StaticTextFonts fonts) {
    // Visitors dereference the font's data unchecked and rely on this test for it.
    return font != nullptr && font->kind == CharacterKind::Font && font->font &&
           (fonts == StaticTextFonts::WithEmbedded || !isEmbeddedFont(*font));
}

}  // namespace

MATRIX staticGlyphMatrix(const ScriptPlayer& movie, const CharacterRecord& font, int32_t height, int32_t x, int32_t y,
                         const MATRIX& textMatrix) {
    const uint32_t em = font.tagCode == static_cast<uint16_t>(TagCode::DefineFont3) ? kGlyphWalkFont3Em
                                                                                           : kGlyphWalkFontEm;
    MATRIX local;
    if (movie.lmvVersion() >= kFloatGlyphMatrixVersion) {
        local.form = MATRIX::kFloatForm;
        // The quotient is narrowed to float precision before it is stored as a double.
        const double scale = static_cast<float>(static_cast<double>(height) / em);
        local.setValues(x, y, scale, 0, 0, scale);
    } else {
        // In 16.16 form a height of 240 over an em of 1024 gives 240 * 64 = 15360, which is
        // 0.234375. Multiplying unsigned keeps an extreme height from being a signed overflow.
        const auto scale = static_cast<int32_t>(static_cast<uint32_t>(height) * (65536U / em));
        local.fixed = {scale, 0, 0, scale};
        local.tx = x;
        local.ty = y;
    }
    MATRIX outer = textMatrix;
    MATRIX result;
    MATRIX::concat(local, outer, result);
    return result;
}

bool isEmbeddedFont(const CharacterRecord& font) { return font.tagCode == static_cast<uint16_t>(TagCode::DefineFont4); }

bool forEachStaticTextGlyph(ScriptPlayer& movie, const CharacterRecord& text, const MATRIX& matrix,
                            const std::function<bool(const StaticTextGlyphInfo&)>& visit, StaticTextFonts fonts) {
    DataBlock* block = movie.dataBlock();
    // The reader works on offsets into the movie's block, so the text's span has to point into
    // that same block.
    const auto start = static_cast<int32_t>(text.span.data - block->data());
    const int32_t end = start + static_cast<int32_t>(text.span.length);
    LmvReader reader;
    reader.attachShared(block, start, end);
    MATRIX textMatrix;
    reader.readMatrix(textMatrix);
    MATRIX outer = matrix;
    MATRIX toSpace;
    // The text's own matrix applies first, then the caller's.
    MATRIX::concat(textMatrix, outer, toSpace);
    const uint32_t glyphBits = reader.readU8();
    const uint32_t advanceBits = reader.readU8();
    if (glyphBits > kWidestGlyphField || advanceBits > kWidestGlyphField) return false;
    const bool withAlpha = text.tagCode == static_cast<uint16_t>(TagCode::DefineText2);
    // Font, colour, height and pen carry over from record to record: a record replaces just what
    // its flags name.
    StaticTextGlyphInfo glyph;
    glyph.textMatrix = toSpace;
    int32_t& x = glyph.x;
    while (!reader.failed()) {
        // Glyph entries are bit-packed but a record's head starts on a whole byte, so leftover
        // bits are dropped first.
        reader.returnUnusedBits();
        reader.resetBits();
        const uint8_t flags = reader.readU8();
        // Tested before the zero check, so that data running out is not taken for the end mark. A
        // zero flags byte is the one way the walk succeeds.
        if (reader.failed()) return false;
        if (flags == 0) return true;
        if ((flags & StaticTextRecordFlags::kFont) != 0) {
            glyph.font = movie.dictionary().find(reader.readU16());
            if (!usableGlyphFont(glyph.font, fonts)) return false;
        }
        if ((flags & StaticTextRecordFlags::kColor) != 0) glyph.color = reader.readRGBA(withAlpha);
        if ((flags & StaticTextRecordFlags::kXOffset) != 0) x = reader.readS16();
        if ((flags & StaticTextRecordFlags::kYOffset) != 0) glyph.y = reader.readS16();
        // The height belongs to the font flag but is stored after the colour and offsets; reading
        // it earlier would shift the fields behind it.
        if ((flags & StaticTextRecordFlags::kFont) != 0) glyph.height = reader.readU16();
        const uint8_t count = reader.readU8();
        reader.resetBits();
        glyph.indexInRun = 0;
        for (uint8_t g = 0; g < count; ++g) {
            glyph.glyphIndex = reader.getBits(static_cast<int32_t>(glyphBits));
            glyph.advance = reader.getSignedBits(static_cast<int32_t>(advanceBits));
            // The font is still null here when glyphs come before the first record that names one.
            if (reader.failed() || glyph.font == nullptr) return false;
            glyph.matrix = staticGlyphMatrix(movie, *glyph.font, glyph.height, x, glyph.y, toSpace);
            if (!visit(glyph)) return false;
            // The pen moves after the visit, so the visitor sees the glyph's own origin. The sum
            // saturates, so extreme advances cannot wrap the pen around.
            x = saturatingAdd(x, glyph.advance);
            ++glyph.runningIndex;
            ++glyph.indexInRun;
        }
    }
    return false;
}

std::optional<SRECT> staticGlyphBox(const CharacterRecord& font, uint32_t glyphIndex) {
    const FontData& data = *font.font;
    if ((data.flags & FontData::kHasLayout) == 0 || !data.metrics || glyphIndex >= data.metrics->advances.size()) {
        return std::nullopt;
    }
    const FontLayoutMetrics& metrics = *data.metrics;
    SRECT box;
    box.xmin = 0;
    box.xmax = metrics.advances[glyphIndex];
    // Glyph space has y growing downwards, so the ascent above the baseline is negative.
    box.ymin = -metrics.ascent;
    box.ymax = metrics.descent;
    return box;
}

std::optional<SRECT> staticGlyphHighlight(const CharacterRecord& font, uint32_t glyphIndex) {
    const std::optional<SRECT> box = staticGlyphBox(font, glyphIndex);
    if (!box) return std::nullopt;
    const SRECT grown = rectInflate(*box, kGlyphHighlightMargin);
    // A zero advance still leaves a box 64 units wide, but an advance of -100 gives xmin -32 and
    // xmax -68, hence no highlight.
    if (grown.isEmpty()) return std::nullopt;
    return grown;
}

SRECT staticTextHighlightBounds(ScriptPlayer& movie, const CharacterRecord& text, const TextSelection& selection,
                                const MATRIX& matrix) {
    SRECT bounds;
    if (selection.selectedCount() == 0) return bounds;
    // Embedded-font glyphs are counted but draw no highlight, as in the drawing.
    (void)forEachStaticTextGlyph(movie, text, matrix, [&](const StaticTextGlyphInfo& glyph) {
        if (!selection.glyphSelected(glyph.runningIndex) || isEmbeddedFont(*glyph.font)) return true;
        if (const std::optional<SRECT> highlight = staticGlyphHighlight(*glyph.font, glyph.glyphIndex)) {
            bounds = rectUnion(bounds, glyph.matrix.transformRect(*highlight));
        }
        return true;
    }, StaticTextFonts::WithEmbedded);
    // The walk's result is ignored: a damaged text still gives the highlights gathered before the
    // damage.
    return bounds;
}

std::optional<std::u16string> staticTextCharacters(ScriptPlayer& movie, const CharacterRecord& text,
                                                   const char16_t* lineEnding) {
    std::u16string out;
    bool valid = true;
    int32_t lineY = 0;
    // The code table of the font the last glyphs used: runs of one font share it.
    std::optional<ClassicCodeTable> codes;
    const CharacterRecord* codesFont = nullptr;
    const auto visit = [&](const StaticTextGlyphInfo& glyph) {
        if (glyph.indexInRun == 0) {
            // Only a record's first glyph can start a line, and the height used is the new
            // record's. With the previous record at y 400 and a height of 240, y 640 stays on the
            // line and y 641 gets the ending.
            if (lineEnding != nullptr && glyph.runningIndex > 0 && glyph.y > lineY + glyph.height) out += lineEnding;
            lineY = glyph.y;
        }
        if (isEmbeddedFont(*glyph.font)) {
            out.push_back(static_cast<char16_t>(glyph.font->codeForGlyph(glyph.glyphIndex)));
            return true;
        }
        // Just the latest table is kept, so a text alternating between two fonts rebuilds it at
        // each change.
        if (glyph.font != codesFont) {
            codes.emplace(*glyph.font->font);
            codesFont = glyph.font;
        }
        // One glyph without a code voids the whole result instead of leaving a gap in the text.
        if (!codes->valid() || glyph.glyphIndex >= codes->glyphCount()) {
            valid = false;
            return false;
        }
        out.push_back(static_cast<char16_t>(codes->codeAt(glyph.glyphIndex)));
        return true;
    };
    // The visitor compares pens in text twips and uses no matrix, so the identity will do.
    const bool walked = forEachStaticTextGlyph(movie, text, MATRIX{}, visit, StaticTextFonts::WithEmbedded);
    if (!walked || !valid) return std::nullopt;
    return out;
}

void forEachGlyphRunNumber(const StaticTextGlyphInfo& glyph,
                           const std::function<void(const char* name, double value)>& visit) {
    visit("color", static_cast<double>(glyph.color));
    visit("indexInRun", glyph.indexInRun);
    visit("height", glyph.height / 20.0);
    const MATRIX::FloatLinear linear = glyph.matrix.linearAsFloat();
    // Takes the text height back out of the matrix: at height 240 a 1024-unit font has a scale of
    // 0.234375, and times 1024 / 240 that is 1. A zero height reports zeros instead of dividing by
    // zero.
    const double toUnits = glyph.height != 0 ? 1024.0 / glyph.height : 0.0;
    visit("matrix_a", linear.a * toUnits);
    visit("matrix_b", linear.b * toUnits);
    visit("matrix_c", linear.c * toUnits);
    visit("matrix_d", linear.d * toUnits);
    visit("matrix_tx", glyph.matrix.tx / 20.0);
    visit("matrix_ty", glyph.matrix.ty / 20.0);
    const std::optional<SRECT> box = staticGlyphBox(glyph);
    // Without a box the visitor gets the nine numbers above and no corners.
    if (!box) return;
    static constexpr const char* kCornerNames[4][2] = {
        {"corner0x", "corner0y"}, {"corner1x", "corner1y"}, {"corner2x", "corner2y"}, {"corner3x", "corner3y"}};
    for (uint32_t corner = 0; corner < 4; ++corner) {
        // Each corner is transformed by itself, so turned text reports its true slanted box and
        // not an upright one around it.
        const SPOINT point = glyph.matrix.transformPoint(box->cornerPoint(corner));
        visit(kCornerNames[corner][0], point.x / 20.0);
        visit(kCornerNames[corner][1], point.y / 20.0);
    }
}

}  // namespace lumio
