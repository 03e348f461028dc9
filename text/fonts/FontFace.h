#pragma once

#include <cstdint>

#include "text/fonts/CharacterMap.h"
#include "text/fonts/GlyphLocations.h"
#include "text/fonts/KernTable.h"
#include "text/fonts/MetricTables.h"
#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

struct FirstClassRange;
struct FaceLayoutCache;
class ShapingBuffer;

// The table readers a face opens, in one list: each becomes a member of FontFace::Tables.
#define LUMIO_FONT_FACE_TABLES(X) \
    X(cmap, "cmap")               \
    X(hmtx, "hmtx")               \
    X(vmtx, "vmtx")               \
    X(gsub, "GSUB")               \
    X(gpos, "GPOS")               \
    X(gdef, "GDEF")               \
    X(vorg, "VORG")               \
    X(kern, "kern")               \
    X(name, "name")               \
    X(cff, "CFF ")                \
    X(loca, "loca")               \
    X(glyf, "glyf")               \
    X(hdmx, "hdmx")               \
    X(cvt, "cvt ")                \
    X(prep, "prep")               \
    X(fpgm, "fpgm")               \
    X(maxp, "maxp")

struct FaceOptions {
    bool boldWanted = false;
    bool italicWanted = false;
};

// Baseline indexes of a row: ideographic top, centre and bottom, roman, ascent, descent.
enum BaselineIndex { kIdeographicTop, kIdeographicCenter, kIdeographicBottom, kRoman, kAscent, kDescent };
constexpr int kBaselineCount = 6;

// One opened font: the object asked for metrics, glyphs, baselines and layout.
struct FontFace {
    FontAllocator* allocator;
    FontSource* source;
    uint32_t faceIndex;
    bool syntheticBold, syntheticItalic;
    uintptr_t userData;
    void (*userDataRelease)(uintptr_t);
    CmapDirectory* cmapDirectory;
    CmapSubtable* cmap;
    CmapSubtable* variationMap;
    uint16_t asciiGlyphs[96];
    bool isSymbolFont;
    MetricsTable* horizontalMetrics;
    MetricsTable* verticalMetrics;
    KernTable* kernTable;
    GlyphLocations* glyphLocations;
    FirstClassRange* firstClassRange;
    // What layout keeps between calls (its feature sets and prepared lookups), from the first call
    // until the tables are released (null until then). A face is used by one thread at a time, as
    // the loading of its tables on first use already asks.
    FaceLayoutCache* layoutCache;
    struct Tables {
#define LUMIO_FACE_TABLE_MEMBER(member, tag) SfntTable* member;
        LUMIO_FONT_FACE_TABLES(LUMIO_FACE_TABLE_MEMBER)
#undef LUMIO_FACE_TABLE_MEMBER
    } tables;
    FontHeader head;
    int32_t ascender, descender, lineGap;
    ScriptOffsetMetrics subscript, superscript;
    int32_t underlinePosition, underlineThickness;
    int32_t strikeoutPosition, strikeoutSize;
    int32_t xHeight, capHeight;
    bool highContrast;
    int32_t hheaDescender;
    int32_t weightClass;
    int32_t italicAngle;
    bool isFixedPitch;
    int32_t embeddingFlags;
    int32_t serifStyle;
    uint32_t glyphCount;
    int32_t builtByMakerTool;
    int32_t baselines[2][kBaselineCount];
};

// Creation and lifetime.
[[nodiscard]] FontFace* createFace(FontAllocator& allocator, FontStatus* status, FontSource* source,
                                   uint32_t faceIndex, const FaceOptions* options);
void destroyFace(FontFace* face);
// Releases the table readers and then the source (the platform font code's teardown).
void releaseFaceTables(FontFace* face);
void setUserData(FontFace* face, uintptr_t data, void (*release)(uintptr_t));
[[nodiscard]] uintptr_t userData(const FontFace* face);
[[nodiscard]] uintptr_t sourceIdentifier(const FontFace* face);

// Character maps.
[[nodiscard]] uint16_t glyphForCode(FontStatus* status, const FontFace& face, uint32_t code);
[[nodiscard]] uint32_t symbolCode(FontStatus* status, const FontFace& face, uint32_t code);
[[nodiscard]] uint16_t variationGlyph(const FontFace& face, FontStatus* status, uint32_t base, uint32_t selector);

// Queries.
[[nodiscard]] uint32_t unitsPerEm(const FontFace* face);
[[nodiscard]] inline bool isCffFace(const FontFace& face) { return face.tables.cff != nullptr; }
[[nodiscard]] inline bool hasGsub(const FontFace& face) { return face.tables.gsub != nullptr; }
[[nodiscard]] inline bool hasGpos(const FontFace& face) { return face.tables.gpos != nullptr; }
[[nodiscard]] inline bool hasKerning(const FontFace& face) { return face.kernTable != nullptr; }
[[nodiscard]] inline bool hasVerticalMetrics(const FontFace& face) { return face.verticalMetrics != nullptr; }
[[nodiscard]] int32_t advance(FontStatus* status, const FontFace& face, uint32_t glyph);
[[nodiscard]] int32_t leftSideBearing(FontStatus* status, const FontFace& face, uint32_t glyph);
[[nodiscard]] int32_t topSideBearing(FontStatus* status, const FontFace& face, uint32_t glyph);
[[nodiscard]] int32_t verticalAdvance(FontStatus* status, const FontFace& face, uint32_t glyph);
[[nodiscard]] int32_t glyphVerticalOrigin(FontStatus* status, const FontFace& face, uint32_t glyph);
[[nodiscard]] int32_t glyphDeviceAdvance(FontStatus* status, const FontFace& face, uint32_t glyph, uint32_t ppem);
[[nodiscard]] int32_t baseline(FontStatus* status, const FontFace& face, int index, bool vertical);

struct EmBox {
    int32_t verticalBottom, horizontalBottom, verticalTop, horizontalTop;
};
[[nodiscard]] EmBox emBox(const FontFace& face);
[[nodiscard]] int32_t emboldenStrength(const FontFace& face);
[[nodiscard]] int32_t emboldenExtent(const FontFace& face);

struct PairAdjustment {
    int32_t x = 0, y = 0;
};
[[nodiscard]] PairAdjustment pairKerning(FontStatus* status, const FontFace& face, uint32_t left, uint32_t right);

// Whether the face was built by an older version of the maker's font tool (its version string);
// computed on first use and kept.
[[nodiscard]] bool builtByMakerTool(FontFace& face);

// Family names: (UTF-16 text, length, bold, italic, capacity 512) -> 1 to go on, 0 to stop.
using FamilyNameCallback = int (*)(const uint16_t* text, uint32_t length, bool bold, bool italic, uint32_t capacity,
                                   void* context);
int forEachFamilyName(FontStatus* status, const FontFace& face, FamilyNameCallback callback, void* context);

}  // namespace lumio::fonts
