/*
 * Builds a face from a font source and answers queries about its glyphs, metrics and baselines.
 * createFace zeroes the object, and buildFace opens the tables in dependency order, deriving
 * metrics, character maps, kerning and baselines as it goes. Missing optional tables are replaced
 * by defaults scaled to the em, while a missing head table or usable character map fails the
 * build. Later queries read the stored records, with fallbacks where a table is absent.
 * destroyFace also serves as the cleanup for a partly built face, so it relies on unset members
 * being zero.
 */
#include "text/fonts/FontFace.h"

#include <initializer_list>

#include "text/fonts/FaceBaselines.h"
#include "text/fonts/FaceLayout.h"
#include "text/fonts/FixedPoint.h"
#include "text/fonts/FontTag.h"
#include "text/fonts/MemoryFontSource.h"
#include "text/fonts/layout/GlyphClasses.h"

namespace lumio::fonts {

namespace {

constexpr auto kFaces = FontComponent::FontFaces;
constexpr FontStatus kBadSource = fontCode(1, kFaces, FailureKind::InvalidArgument);
constexpr FontStatus kFaceAllocation = fontCode(2, kFaces, FailureKind::Allocation);
constexpr FontStatus kNoHead = fontCode(3, kFaces, FailureKind::InvalidData);
constexpr FontStatus kNoCharacterMap = fontCode(4, kFaces, FailureKind::InvalidData);
constexpr FontStatus kBadBaselineIndex = fontCode(5, kFaces, FailureKind::InvalidArgument);

// Defaults in 2048ths of the em.
constexpr int32_t kDefaultAscender = 1481;
constexpr int32_t kDefaultDescender = -558;
constexpr int32_t kDefaultLineGap = 410;
constexpr ScriptOffsetMetrics kDefaultSubscript{1229, 1331, 0, 154};
constexpr ScriptOffsetMetrics kDefaultSuperscript{1229, 1331, 0, 717};
constexpr int32_t kDefaultStrikeoutPosition = 537;
constexpr int32_t kDefaultStrikeoutSize = 102;
constexpr int32_t kDefaultXHeight = 897;
constexpr int32_t kDefaultCapHeight = 1333;
constexpr int32_t kDefaultUnderlinePosition = -153;
constexpr int32_t kDefaultUnderlineThickness = 102;

// Character maps by preference: (platform, encoding); the Windows symbol map last.
struct MapChoice {
    uint16_t platform, encoding;
};
// Maps covering the full Unicode range, (3, 10) and (0, 4), come before those limited to the basic
// plane.
constexpr MapChoice kMapPreference[] = {{3, 10}, {0, 4}, {3, 1}, {0, 3}, {0, 2}, {0, 1}, {0, 0}, {3, 0}};

// Rounded to nearest: with 1000 units per em, the default ascender is 1000 * 1481 / 2048 = 723.
// The head table must have been read first, or every default comes out as zero.
int32_t emFraction(const FontFace& face, int32_t n) { return fixedMulDiv(face.head.unitsPerEm, n, 2048); }

SfntTable* openTable(FontFace& face, FontStatus* status, const char (&tag)[5]) {
    return face.source->openTable(*face.allocator, status, face.faceIndex, fontTag(tag));
}

// hhea with hmtx, or vhea with vmtx; the header reader is released at once.
MetricsTable* makeMetrics(FontFace& face, FontStatus* status, SfntTable* header, SfntTable* metrics) {
    // Both tables are needed, because the header holds the count of full advance records in the
    // metrics table. With null here, the advance and bearing queries use their fallbacks.
    if (!header || !metrics) return nullptr;
    uint16_t count = readMetricCount(status, header);
    return createMetricsTable(*face.allocator, status, metrics, count);
}

void readLineMetricsOf(FontFace& face, FontStatus* status, SfntTable* hhea, SfntTable* os2) {
    LineMetrics hheaMetrics = hhea ? readLineMetrics(status, hhea) : LineMetrics{};
    // Kept separately from face.descender, which may come from OS/2 instead.
    face.hheaDescender = hhea ? hheaMetrics.descender : emFraction(face, kDefaultDescender);
    if (os2) {
        LineMetrics typo = typoMetrics(status, *os2);
        // The OS/2 typographic values win when they describe a positive height; equal values, such
        // as all zeros, fall through to hhea.
        if (typo.descender < typo.ascender) {
            face.ascender = typo.ascender;
            face.descender = typo.descender;
            face.lineGap = typo.lineGap;
            // Some fonts store the descender as a positive depth. If hhea has it below the
            // baseline, the sign is turned: typo 250 with hhea -250 gives -250.
            if (hhea && hheaMetrics.descender < 0 && typo.descender > 0) face.descender = -typo.descender;
            return;
        }
    }
    if (hhea) {
        face.ascender = hheaMetrics.ascender;
        face.descender = hheaMetrics.descender;
        face.lineGap = hheaMetrics.lineGap;
    } else {
        face.ascender = emFraction(face, kDefaultAscender);
        face.descender = emFraction(face, kDefaultDescender);
        face.lineGap = emFraction(face, kDefaultLineGap);
    }
}

ScriptOffsetMetrics emFractions(const FontFace& face, ScriptOffsetMetrics m) {
    return {static_cast<int16_t>(emFraction(face, m.xSize)), static_cast<int16_t>(emFraction(face, m.ySize)),
            static_cast<int16_t>(emFraction(face, m.xOffset)), static_cast<int16_t>(emFraction(face, m.yOffset))};
}

void readOs2(FontFace& face, FontStatus* status, SfntTable* os2) {
    if (!os2) {
        face.subscript = emFractions(face, kDefaultSubscript);
        face.superscript = emFractions(face, kDefaultSuperscript);
        face.strikeoutPosition = emFraction(face, kDefaultStrikeoutPosition);
        face.strikeoutSize = emFraction(face, kDefaultStrikeoutSize);
        // Marks the weight as unknown, since the face has no OS/2 table.
        face.weightClass = -1;
    } else {
        uint8_t contrast = panoseContrast(status, *os2);
        // Used by emboldenExtent, which widens high-contrast faces by half as much.
        face.highContrast = contrast >= 5 && contrast <= 9;
        face.serifStyle = panoseSerifStyle(status, *os2);
        face.subscript = subscriptMetrics(status, *os2);
        face.superscript = superscriptMetrics(status, *os2);
        StrikeoutMetrics strikeout = strikeoutMetrics(status, *os2);
        face.strikeoutPosition = strikeout.position;
        face.strikeoutSize = strikeout.size;
        face.xHeight = xHeight(status, *os2);
        face.capHeight = capHeight(status, *os2);
        face.weightClass = weightClass(status, *os2);
        face.embeddingFlags = embeddingFlags(status, *os2);
    }
    // These tests also cover a missing OS/2 table, as both heights are still zero from the face's
    // allocation.
    if (face.xHeight < 1) face.xHeight = emFraction(face, kDefaultXHeight);
    if (face.capHeight < 1) face.capHeight = emFraction(face, kDefaultCapHeight);
}

void readPost(FontFace& face, FontStatus* status, SfntTable* post) {
    // Without post, the italic angle and fixed-pitch flag keep their zero values.
    if (!post) {
        face.underlinePosition = emFraction(face, kDefaultUnderlinePosition);
        face.underlineThickness = emFraction(face, kDefaultUnderlineThickness);
        return;
    }
    UnderlineMetrics underline = underlineMetrics(status, *post);
    face.underlinePosition = underline.position;
    face.underlineThickness = underline.thickness;
    face.italicAngle = italicAngle(status, *post);
    face.isFixedPitch = isFixedPitch(status, *post) != 0;
}

void chooseCharacterMaps(FontFace& face, FontStatus* status) {
    face.cmapDirectory = createCmapDirectory(*face.allocator, status, face.tables.cmap);
    if (!face.cmapDirectory) return;
    int32_t index = -1;
    for (const MapChoice& choice : kMapPreference) {
        index = findSubtable(*face.cmapDirectory, status, choice.platform, choice.encoding);
        // The first map found in preference order is final; if it cannot be opened, the build
        // fails without trying the next.
        if (index < 0) continue;
        // Set when the symbol map was the best one available.
        face.isSymbolFont = choice.platform == 3 && choice.encoding == 0;
        break;
    }
    if (index >= 0) face.cmap = createSubtable(*face.cmapDirectory, status, index);
    if (!face.cmap) {
        setFontStatus(status, kNoCharacterMap);
        return;
    }
    // Platform 0, encoding 5 holds variation sequences. It is optional and is not a candidate for
    // the main map.
    int32_t variations = findSubtable(*face.cmapDirectory, status, 0, 5);
    if (variations >= 0) face.variationMap = createVariationSubtable(*face.cmapDirectory, status, variations);
    // Codes 32 to 127 are looked up once here so that glyphForCode can answer them from the array;
    // this needs face.cmap to be in place.
    for (uint32_t i = 0; i < 96; ++i) face.asciiGlyphs[i] = lookupGlyph(*face.cmap, status, 32 + i);
}

void releaseTables(FontFace& face) {
    // What layout keeps names the tables by their readers.
    releaseFaceLayoutCache(face);
// Expands to one releaseTable call for each entry of the face's table list, so a table member left
// out of that list would not be released here.
#define LUMIO_RELEASE_FACE_TABLE(member, tag) releaseTable(face.tables.member);
    LUMIO_FONT_FACE_TABLES(LUMIO_RELEASE_FACE_TABLE)
#undef LUMIO_RELEASE_FACE_TABLE
}

// The face's tables and derived records, as far as they were built.
void buildFace(FontFace& face, FontStatus* status, const FaceOptions* options) {
    // These five tables are needed just while the derived values are read, so they stay in locals
    // and are released below. Tables stored in face.tables live on with the face.
    SfntTable* hhea = openTable(face, status, "hhea");
    SfntTable* vhea = openTable(face, status, "vhea");
    SfntTable* head = openTable(face, status, "head");
    SfntTable* os2 = openTable(face, status, "OS/2");
    SfntTable* post = openTable(face, status, "post");
    face.tables.hmtx = openTable(face, status, "hmtx");
    face.tables.vmtx = openTable(face, status, "vmtx");
    face.horizontalMetrics = makeMetrics(face, status, hhea, face.tables.hmtx);
    face.verticalMetrics = makeMetrics(face, status, vhea, face.tables.vmtx);
    if (!head) {
        setFontStatus(status, kNoHead);
    } else if (readFontHeader(status, *head, face.head) && options) {
        // Bold and italic are synthesized when asked for and not already declared by the font's
        // own style bits.
        face.syntheticBold = options->boldWanted && !(face.head.macStyle & 1);
        face.syntheticItalic = options->italicWanted && !(face.head.macStyle & 2);
    }
    // Line metrics, OS/2 and post defaults depend on unitsPerEm, so they wait until the header has
    // been read without failure.
    if (!failed(status)) {
        readLineMetricsOf(face, status, hhea, os2);
        readOs2(face, status, os2);
        readPost(face, status, post);
        face.tables.cmap = openTable(face, status, "cmap");
        chooseCharacterMaps(face, status);
    }
    // Runs before the failure check, so the temporary readers are released on either outcome.
    for (SfntTable* table : {hhea, vhea, head, os2, post}) {
        if (table) table->release();
    }
    // What the face holds so far is left for destroyFace.
    if (failed(status)) return;
    face.tables.kern = openTable(face, status, "kern");
    // An empty kern table is treated as absent, and pairKerning then returns no adjustment.
    if (face.tables.kern && face.tables.kern->length() != 0) {
        face.kernTable = createKernTable(*face.allocator, status, *face.tables.kern);
    } else {
        releaseTable(face.tables.kern);
    }
    face.tables.gdef = openTable(face, status, "GDEF");
    if (face.tables.gdef) face.firstClassRange = createFirstClassRange(*face.allocator, status, *face.tables.gdef);
    computeBaselines(face, status);
    face.tables.loca = openTable(face, status, "loca");
    face.tables.glyf = openTable(face, status, "glyf");
    // With both loca and glyf present the outlines are TrueType, and the hinting tables and glyph
    // count are loaded too. Otherwise CFF is tried, and glyphCount stays 0.
    if (face.tables.loca && face.tables.glyf) {
        face.tables.cvt = openTable(face, status, "cvt ");
        face.tables.prep = openTable(face, status, "prep");
        face.tables.fpgm = openTable(face, status, "fpgm");
        face.tables.maxp = openTable(face, status, "maxp");
        // Offset 4 of maxp is the number of glyphs.
        if (face.tables.maxp) face.glyphCount = face.tables.maxp->readU16(status, 4);
        face.glyphLocations = createGlyphLocations(*face.allocator, status, face.tables.loca, face.tables.glyf);
    } else {
        face.tables.cff = openTable(face, status, "CFF ");
    }
    face.tables.gsub = openTable(face, status, "GSUB");
    face.tables.gpos = openTable(face, status, "GPOS");
    face.tables.vorg = openTable(face, status, "VORG");
    face.tables.name = openTable(face, status, "name");
    face.tables.hdmx = openTable(face, status, "hdmx");
}

}  // namespace

FontFace* createFace(FontAllocator& allocator, FontStatus* status, FontSource* source, uint32_t faceIndex,
                     const FaceOptions* options) {
    if (!source) {
        setFontStatus(status, kBadSource);
        return nullptr;
    }
    // The memory is zeroed and no constructor runs, so each member must be meaningful as all zero
    // bytes or be set below.
    auto* face = allocateZeroed<FontFace>(allocator);
    if (!face) {
        setFontStatus(status, kFaceAllocation);
        return nullptr;
    }
    face->allocator = &allocator;
    face->source = source;
    face->faceIndex = faceIndex;
    // -1 means not yet determined; the zero left by the allocation would read as a settled "no".
    face->builtByMakerTool = -1;
    // Sources of kind 1 are locked around the whole build and unlocked before any failure cleanup.
    if (source->kind() == 1) source->lock();
    buildFace(*face, status, options);
    if (source->kind() == 1) source->unlock();
    if (failed(status)) {
        destroyFace(face);
        return nullptr;
    }
    return face;
}

// Accepts null and partly built faces. The source is not released here; releaseFaceTables does
// that.
void destroyFace(FontFace* face) {
    if (!face) return;
    // User data goes first, while the face is still whole. The derived records follow, and then
    // the tables they were built from.
    if (face->userData && face->userDataRelease) face->userDataRelease(face->userData);
    releaseGlyphLocations(face->glyphLocations);
    destroySubtable(face->cmap);
    destroySubtable(face->variationMap);
    destroyCmapDirectory(face->cmapDirectory);
    releaseMetricsTable(face->horizontalMetrics);
    releaseMetricsTable(face->verticalMetrics);
    releaseKernTable(face->kernTable);
    releaseFirstClassRange(face->firstClassRange);
    releaseTables(*face);
    face->allocator->release(face);
}

// Gives up the tables and the source but keeps the face object and its user data; sourceIdentifier
// returns 0 from then on.
void releaseFaceTables(FontFace* face) {
    if (!face) return;
    releaseTables(*face);
    if (face->source) face->source->release();
    face->source = nullptr;
}

void setUserData(FontFace* face, uintptr_t data, void (*release)(uintptr_t)) {
    if (!face) return;
    // The old value is released through the callback stored with it, before both are replaced. A
    // zero value counts as no data and is not released.
    if (face->userData && face->userDataRelease) face->userDataRelease(face->userData);
    face->userData = data;
    face->userDataRelease = release;
}

uintptr_t userData(const FontFace* face) { return face ? face->userData : 0; }

uintptr_t sourceIdentifier(const FontFace* face) {
    return face && face->source ? face->source->identifier() : 0;
}

uint16_t glyphForCode(FontStatus* status, const FontFace& face, uint32_t code) {
    // The 96 cached codes skip the character map; others go through it, and without a map the
    // answer is glyph 0.
    if (code >= 0x20 && code <= 0x7F) return face.asciiGlyphs[code - 0x20];
    return face.cmap ? lookupGlyph(*face.cmap, status, code) : 0;
}

// Returns a character code, not a glyph. A code up to 255 that has no glyph is looked for in the
// private-use pages where symbol fonts put their characters: if 0x41 is unmapped but 0xF041 is
// mapped, the result is 0xF041. When nothing matches, the code comes back unchanged.
uint32_t symbolCode(FontStatus* status, const FontFace& face, uint32_t code) {
    if (!face.cmap || code > 255 || lookupGlyph(*face.cmap, status, code) != 0) return code;
    for (uint32_t page : {0xF000u, 0xF100u, 0xF200u}) {
        if (lookupGlyph(*face.cmap, status, code + page) != 0) return code + page;
    }
    return code;
}

uint16_t variationGlyph(const FontFace& face, FontStatus* status, uint32_t base, uint32_t selector) {
    if (!face.variationMap) return 0;
    VariationResult result = lookupVariation(*face.variationMap, status, base, selector);
    // The font says this sequence looks like the plain base character, so the ordinary map
    // supplies the glyph. An unlisted sequence gives 0.
    if (result.answer == VariationAnswer::DefaultGlyph) return glyphForCode(status, face, base);
    return result.answer == VariationAnswer::Glyph ? result.glyph : 0;
}

uint32_t unitsPerEm(const FontFace* face) { return face ? face->head.unitsPerEm : 0; }

int32_t advance(FontStatus* status, const FontFace& face, uint32_t glyph) {
    return face.horizontalMetrics ? advanceOf(status, *face.horizontalMetrics, glyph) : 0;
}

int32_t leftSideBearing(FontStatus* status, const FontFace& face, uint32_t glyph) {
    return face.horizontalMetrics ? sideBearingOf(status, *face.horizontalMetrics, glyph) : 0;
}

int32_t topSideBearing(FontStatus* status, const FontFace& face, uint32_t glyph) {
    return face.verticalMetrics ? sideBearingOf(status, *face.verticalMetrics, glyph) : 0;
}

int32_t verticalAdvance(FontStatus* status, const FontFace& face, uint32_t glyph) {
    // Without vertical metrics, each glyph advances by one em.
    return face.verticalMetrics ? advanceOf(status, *face.verticalMetrics, glyph) : face.head.unitsPerEm;
}

// The VORG table is preferred. Next comes the glyph's top edge plus its top side bearing, as in
// yMax 1600 + bearing 160 = 1760. Last is the face's ideographic top for horizontal text.
int32_t glyphVerticalOrigin(FontStatus* status, const FontFace& face, uint32_t glyph) {
    if (face.tables.vorg) return verticalOrigin(status, face.tables.vorg, glyph);
    if (face.verticalMetrics && face.glyphLocations) {
        GlyphBounds bounds = glyphBounds(status, face.glyphLocations, face.head.indexToLocFormat != 0, glyph);
        return bounds.yMax + topSideBearing(status, face, glyph);
    }
    return face.baselines[0][kIdeographicTop];
}

int32_t glyphDeviceAdvance(FontStatus* status, const FontFace& face, uint32_t glyph, uint32_t ppem) {
    if (face.tables.hdmx) {
        uint32_t width = deviceAdvance(*face.tables.hdmx, glyph, ppem);
        // hdmx may have no width for this glyph or size; the advance is then scaled linearly.
        if (width != kNoDeviceAdvance) return static_cast<int32_t>(width);
    }
    // Without this test, the division by zero would return an extreme value instead of 0.
    if (face.head.unitsPerEm == 0) return 0;
    // Rounded to whole pixels: an advance of 1139 in a 2048-unit em at 12 ppem is 6.67, giving 7.
    return fixedMulDiv(advance(status, face, glyph), static_cast<int32_t>(ppem), face.head.unitsPerEm);
}

int32_t baseline(FontStatus* status, const FontFace& face, int index, bool vertical) {
    if (index < 0 || index >= kBaselineCount) {
        setFontStatus(status, kBadBaselineIndex);
        return 0;
    }
    // Row 0 holds the baselines for horizontal text and row 1 those for vertical text.
    return face.baselines[vertical ? 1 : 0][index];
}

EmBox emBox(const FontFace& face) {
    // Baselines of vertical text are x positions and those of horizontal text are y positions, so
    // row 1 gives the horizontal extent of the box and row 0 the vertical.
    return {face.baselines[1][kIdeographicBottom], face.baselines[0][kIdeographicBottom],
            face.baselines[1][kIdeographicTop], face.baselines[0][kIdeographicTop]};
}

int32_t emboldenStrength(const FontFace& face) {
    // Three percent of the em in whole units, truncated: 2048 gives 61. Zero unless bold is being
    // synthesized.
    return face.syntheticBold ? 3 * face.head.unitsPerEm / 100 : 0;
}

int32_t emboldenExtent(const FontFace& face) {
    if (!face.syntheticBold) return 0;
    // Two percent of the em, or one for high-contrast faces: 2048 gives 40 or 20.
    return face.head.unitsPerEm * (face.highContrast ? 1 : 2) / 100;
}

PairAdjustment pairKerning(FontStatus* status, const FontFace& face, uint32_t left, uint32_t right) {
    if (!face.kernTable) return {};
    // The kern table has one value per pair, so the second part of the adjustment is zero.
    return {kernValue(status, *face.kernTable, left, right), 0};
}

}  // namespace lumio::fonts
