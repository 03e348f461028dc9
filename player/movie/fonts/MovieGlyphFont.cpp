/*
 * Turns the raw glyph tables of a font character into outlines, a shape hash and a style key for
 * the glyph renderer. A code becomes a glyph index through the field font or the character's own
 * code table, the index picks an entry of the offset table, and that offset leads to shape records
 * that are parsed into moves, lines and curves. Offsets for glyphs and for the code table count
 * from the start of the offset table. A bad offset asks the movie to shut down, while an absent
 * glyph is an ordinary failure. The hash is cached on the font data, so sources over the same font
 * share it.
 */
#include "player/movie/fonts/MovieGlyphFont.h"

#include <algorithm>
#include <span>

#include "base/geom/MATRIX.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/fonts/ClassicCodeTable.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/MovieFieldFonts.h"
#include "player/movie/shapes/ShapeParser.h"
#include "text/classic/FontHash.h"

namespace lumio {

namespace {

// The glyph offset table of a font with glyphs, and the bytes from it to the end of the font.
struct GlyphOffsetTable {
    const uint8_t* start = nullptr;
    // One past the last byte of the font's glyph data.
    const uint8_t* end = nullptr;
    uint32_t entryBytes = 2;
};

// The table begins right after the nameToTableLength bytes at nameToTable. Callers check
// nameToTable for null first, since the pointer arithmetic here does not.
GlyphOffsetTable glyphOffsetTable(const FontData& data) {
    return {data.nameToTable + data.nameToTableLength, data.glyphData + data.glyphLength,
            (data.flags & FontData::kWideOffsets) != 0 ? 4u : 2u};
}

// Entries are little-endian: bytes 34 12 (hex) in a two-byte table give 0x1234. An entry that does
// not fit gives -1, and a four-byte entry with its top bit set also comes out negative, so callers
// reject both with one range test.
int64_t glyphTableEntry(const GlyphOffsetTable& table, uint32_t index) {
    const uint8_t* entry = table.start + static_cast<size_t>(index) * table.entryBytes;
    if (table.end - entry < static_cast<ptrdiff_t>(table.entryBytes)) return -1;
    return table.entryBytes == 4 ? static_cast<int32_t>(entry[0] | entry[1] << 8 | entry[2] << 16 |
                                                        static_cast<uint32_t>(entry[3]) << 24)
                                 : int64_t{entry[0] | entry[1] << 8};
}

// Each 32-bit half of the zone holds two 16-bit values, the low one first: 0x00020001 gives 1,
// then 2.
classic::GlyphZoneRecord glyphZoneRecord(const FontAlignZone& zone) {
    return {static_cast<uint16_t>(zone.first), static_cast<uint16_t>(zone.first >> 16),
            static_cast<uint16_t>(zone.second), static_cast<uint16_t>(zone.second >> 16), zone.mask};
}

}  // namespace

std::optional<GlyphShapeSpan> glyphShapeSpan(ScriptPlayer& movie, const FontData& data, uint32_t index,
                                             bool& damaged) {
    damaged = false;
    if (data.nameToTable == nullptr) return std::nullopt;
    const GlyphOffsetTable table = glyphOffsetTable(data);
    // The table must reach past the whole entry: index 5 with two-byte entries needs 12 bytes.
    // Falling short is not treated as damage.
    if (table.end - table.start < static_cast<ptrdiff_t>((int64_t{index} + 1) * table.entryBytes)) return std::nullopt;
    const int64_t offset = glyphTableEntry(table, index);
    // An offset equal to the size is refused too, as no shape byte would be left to read.
    if (offset < 0 || offset >= table.end - table.start) {
        movie.requestShutdown(-1, "a glyph offset outside its font");
        damaged = true;
        return std::nullopt;
    }
    // The length runs to the end of the font, not to the next glyph; the shape's own end record is
    // what stops the parser. The start is relative to the movie's data block.
    const uint8_t* shape = table.start + offset;
    return GlyphShapeSpan{static_cast<int32_t>(shape - movie.dataBlock()->data()),
                          static_cast<int32_t>(table.end - shape)};
}

// The field font is kept by pointer and its record by reference, so both must outlive this source.
MovieGlyphFont::MovieGlyphFont(const MovieFieldFont& font) : record_(font.record()), field_(&font) {}

MovieGlyphFont::MovieGlyphFont(const CharacterRecord& font) : record_(font) {
    if (font.font) codes_.emplace(*font.font);
}

uint16_t MovieGlyphFont::glyphIndex(uint16_t code) const {
    // A field's font answers by its own table, and codes_ stays empty in that case.
    if (field_ != nullptr) return field_->glyphIndex(code);
    if (!codes_) return classic::EmbeddedFieldFont::kNoGlyph;
    const std::optional<uint32_t> index = codes_->indexOf(code);
    return index ? static_cast<uint16_t>(*index) : classic::EmbeddedFieldFont::kNoGlyph;
}

uint32_t MovieGlyphFont::fontHash() {
    const CharacterRecord& record = record_;
    if (!record.font || record.font->nameToTable == nullptr) return 0;
    const FontData& data = *record.font;
    if (data.glyphShapeHash) return *data.glyphShapeHash;
    // Stored before the checks, so a damaged font asks for shutdown once and later calls answer 0
    // from the cache.
    data.glyphShapeHash = 0;
    // The glyph shapes: from after the code table's offset entry up to the code table.
    const GlyphOffsetTable table = glyphOffsetTable(data);
    // The entry after the last glyph's holds the code table's offset. With 3 glyphs and two-byte
    // entries it lies at bytes 6 and 7, and the shapes start at (3 + 1) * 2 = 8.
    const int64_t codeOffset = glyphTableEntry(table, data.glyphCount);
    const int64_t shapesStart = int64_t{data.glyphCount + 1} * table.entryBytes;
    // A missing entry arrives as -1 and fails the first test. An offset equal to shapesStart
    // passes and hashes an empty span.
    if (codeOffset < shapesStart || codeOffset > table.end - table.start) {
        if (record.movie != nullptr) record.movie->requestShutdown(-1, "a code table offset outside its font");
        return 0;
    }
    data.glyphShapeHash =
        classic::fontDataHash(std::span<const uint8_t>(table.start + shapesStart, table.start + codeOffset));
    return *data.glyphShapeHash;
}

// Needs a character with font data, which is dereferenced without a test.
classic::CsmFontKey MovieGlyphFont::csmKey() {
    const FontData& data = *record_.font;
    classic::CsmFontKey key;
    key.name = data.name;
    key.bold = (data.flags & FontData::kBold) != 0;
    key.italic = (data.flags & FontData::kItalic) != 0;
    key.tableHint = data.csmHint;
    return key;
}

bool MovieGlyphFont::glyphOutline(uint16_t code, classic::GlyphOutline& out) {
    const CharacterRecord& record = record_;
    ScriptPlayer* movie = record.movie;
    const uint16_t index = glyphIndex(code);
    if (movie == nullptr || !record.font || index == classic::EmbeddedFieldFont::kNoGlyph) return false;
    bool damaged = false;
    const std::optional<GlyphShapeSpan> span = glyphShapeSpan(*movie, *record.font, index, damaged);
    if (!span) return false;
    ShapeParser parser(movie, movie->dataBlock(), span->start, span->length, MATRIX{});
    parser.nonZeroWinding = true;
    parser.prepareFills = false;
    parser.useGlyphFill(nullptr);
    // The index widths precede the first record, so they must be read before any edge.
    parser.readIndexWidths();
    // Third-form fonts keep 20 units to the em unit.
    const float unit = record.tagCode == static_cast<uint16_t>(TagCode::DefineFont3) ? 1.0f / 20 : 1.0f;
    out = {};
    bool contourOpen = false;
    SPOINT pen;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    // Must run before its point is added to the outline: an empty list tells it to start the box
    // at this point instead of stretching it from 0,0. The y is negated to turn the shape's
    // downward axis up.
    const auto cover = [&](const SPOINT& p) {
        const float x = p.x * unit, y = -p.y * unit;
        if (out.points.empty()) {
            xmin = xmax = x;
            ymin = ymax = y;
        }
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    };
    SCurve curve;
    while (true) {
        const int result = parser.readEdge(curve);
        // Tested before the result, so a shape cut short is not taken for a finished one. The
        // outline may already hold points when this answers false.
        if (parser.failed()) {
            movie->requestShutdown(-1, "damaged glyph shape records");
            return false;
        }
        if (result == ShapeParser::kEndRecord) break;
        // A style change starts a new contour at the next edge.
        if (result != ShapeParser::kEdge) {
            contourOpen = false;
            continue;
        }
        // A jump also starts a contour: after an edge ending at 100,0, an edge from 100,0
        // continues it and one from 10,10 begins with a new move.
        if (!contourOpen || !(curve.anchor1 == pen)) {
            cover(curve.anchor1);
            out.points.push_back({classic::OutlineCommand::MoveTo, curve.anchor1.x * unit, -curve.anchor1.y * unit});
            ++out.contourCount;
            contourOpen = true;
        }
        cover(curve.anchor2);
        if (curve.isLine) {
            out.points.push_back({classic::OutlineCommand::LineTo, curve.anchor2.x * unit, -curve.anchor2.y * unit});
        } else {
            // The curve stays inside the triangle of its three points, so including the control
            // point gives a box that surely holds it, though perhaps a loose one.
            cover(curve.control);
            out.points.push_back({classic::OutlineCommand::QuadTo, curve.anchor2.x * unit, -curve.anchor2.y * unit,
                                  curve.control.x * unit, -curve.control.y * unit});
        }
        pen = curve.anchor2;
    }
    // An edge adds at least a move and a line or curve in a fresh outline, so fewer than two
    // points means a glyph without edges, such as a blank.
    if (out.points.size() < 2) return false;
    out.xmin = xmin;
    out.xmax = xmax;
    out.ymin = ymin;
    out.ymax = ymax;
    out.emSize = 1024;
    out.characterCode = code;
    if (record.font->zones) {
        // Zones are looked up by character code, not by glyph index.
        const auto zone = record.font->zones->find(code);
        if (zone != record.font->zones->end()) out.zones = glyphZoneRecord(zone->second);
    }
    return true;
}

}  // namespace lumio
