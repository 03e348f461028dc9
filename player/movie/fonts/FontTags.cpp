/*
 * Reads font definition, information and alignment zone tags into a character's FontData and
 * enters the names they carry in the name tables. The definition has to come before the zones,
 * which need its glyph count and a record span that starts at the glyph offset table. Names,
 * metrics, bounds, kerning and zones are copied, while glyphData, nameToTable and info point into
 * the reader's bytes, which must outlive the font. Trouble is reported through the reader's error
 * flag, and what was stored up to then mostly stays.
 */
#include "player/movie/fonts/FontTags.h"

#include <algorithm>
#include <string_view>

#include "player/movie/TagCatalogue.h"

namespace lumio {

namespace {

constexpr int32_t kLegacyLanguageVersion = 5;
constexpr uint8_t kLanguageLatin = 1;
constexpr uint8_t kLanguageJapanese = 2;
// The information tag has its own bit order: 0x02 is bold here but italic in FontData's flags, so
// these bits are translated before they go into a key.
constexpr uint8_t kInfoShiftJis = 0x10;
constexpr uint8_t kInfoSmallText = 0x20;
constexpr uint8_t kInfoItalic = 0x04;
constexpr uint8_t kInfoBold = 0x02;
constexpr int32_t kFontMetricsBytes = 6;  // ascent, descent, leading
constexpr int32_t kZoneEntryBytes = 4;

// Made on first use, so that whichever font tag reaches the record first creates the data and
// later ones add to it.
FontData& fontDataOf(CharacterRecord& font) {
    if (!font.font) font.font = std::make_unique<FontData>();
    return *font.font;
}

// The name at the reader (length byte, then the bytes); empty with the error flag on a short read.
std::string_view readFontName(LmvReader& reader) {
    if (reader.remaining() < 1) {
        reader.fail();
        return {};
    }
    const int32_t length = reader.readU8();
    if (reader.remaining() < length) {
        reader.fail();
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(reader.data() + reader.position());
    reader.skip(length);
    // The view points into the reader's bytes and has no terminating zero; it is copied where it
    // has to last.
    return {text, static_cast<size_t>(length)};
}

// Offsets of count glyphs at table start must lie, with the table itself, before the tag end.
bool glyphOffsetsFit(const LmvReader& reader, int32_t tableStart, int32_t count, bool wide) {
    const int32_t entry = wide ? 4 : 2;
    const int64_t tableEnd = tableStart + int64_t{count} * entry;
    // The smaller of the two ends counts, so a tag that claims to run past the data block cannot
    // lead the reads below out of it.
    const int32_t limit = std::min(reader.end(), reader.blockLength());
    if (tableEnd > limit) return false;
    const uint8_t* table = reader.data() + tableStart;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* at = table + i * entry;
        const uint32_t offset = wide ? (uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24)
                                     : (uint32_t{at[0]} | uint32_t{at[1]} << 8);
        // Offsets count from the start of the table: with the table at 100 and the limit at 200,
        // offset 99 passes and 100 fails.
        if (tableStart + int64_t{offset} >= limit) return false;
    }
    return true;
}

// The offset of the code table: the offset table's entry after the last glyph's; -1 when the span is
// too short to hold it.
int64_t codeTableOffset(const uint8_t* table, uint32_t spanLength, const FontData& data) {
    const bool wide = (data.flags & FontData::kWideOffsets) != 0;
    const uint32_t entry = wide ? 4 : 2;
    const uint64_t at = uint64_t{data.glyphCount} * entry;
    // For 3 glyphs with 4-byte entries the wanted entry is at byte 12 and the span must hold 16.
    // The result is 64 bits wide so that a full 32-bit offset stays distinct from -1.
    if (at + entry > spanLength) return -1;
    const uint8_t* p = table + at;
    return wide ? int64_t{uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24}
                : int64_t{uint32_t{p[0]} | uint32_t{p[1]} << 8};
}

// The layout tables' code table, ascent, descent and advances, the reader left after them; false,
// with the error flag, when they run past the tag.
bool readFontLayoutMetrics(FontData& data, LmvReader& reader, int32_t tableStart) {
    const uint32_t spanLength = static_cast<uint32_t>(reader.end() - tableStart);
    const int64_t codeOffset = codeTableOffset(reader.data() + tableStart, spanLength, data);
    // Past this test the offset is no larger than the span, which is shorter than the block, so
    // the narrowing to int32_t below keeps its value.
    if (codeOffset < 0 || spanLength < codeOffset || int64_t{spanLength} >= reader.blockLength()) {
        reader.fail();
        return false;
    }
    const bool wideCodes = (data.flags & FontData::kWideCodes) != 0;
    reader.setPosition(tableStart + static_cast<int32_t>(codeOffset));
    // A code and a two-byte advance for each glyph, plus the six fixed bytes: 10 glyphs with wide
    // codes take 10 * 4 + 6 = 46. Checked before metrics is created, so a short tag leaves it
    // unset and the loops need no checks of their own.
    const int64_t tableBytes = int64_t{data.glyphCount} * ((wideCodes ? 2 : 1) + 2) + kFontMetricsBytes;
    if (tableBytes > reader.remaining()) {
        reader.fail();
        return false;
    }
    FontLayoutMetrics& metrics = data.metrics.emplace();
    metrics.codes.reserve(data.glyphCount);
    for (uint32_t i = 0; i < data.glyphCount; ++i) metrics.codes.push_back(wideCodes ? reader.readU16() : reader.readU8());
    metrics.ascent = reader.readU16();
    metrics.descent = reader.readU16();
    reader.skip(2);  // leading
    metrics.advances.reserve(data.glyphCount);
    for (uint32_t i = 0; i < data.glyphCount; ++i) metrics.advances.push_back(reader.readS16());
    return true;
}

// The rest of the layout tables, after the advances: glyph bounds and kerning pairs.
void readFontLayout(FontData& data, LmvReader& reader) {
    const bool wideCodes = (data.flags & FontData::kWideCodes) != 0;
    data.bounds.reserve(data.glyphCount);
    // Stops when the tag runs out or a rectangle fails, so bounds can hold fewer entries than
    // glyphCount; go by its size.
    for (uint32_t i = 0; i < data.glyphCount && reader.remaining() > 0; ++i) {
        SRECT rect;
        reader.readRect(rect);
        if (reader.failed()) return;
        data.bounds.push_back(rect);
    }
    const uint16_t kerningCount = reader.readU16();
    if (kerningCount == 0 || reader.failed()) return;
    data.kerning = std::make_unique<std::unordered_map<uint32_t, int16_t>>(kerningCount);
    // Two codes and a two-byte adjustment: 2 + 2 + 2 bytes with wide codes, 1 + 1 + 2 without. A
    // cut-off last pair is left out without an error.
    const int32_t recordBytes = wideCodes ? 6 : 4;
    for (uint32_t i = 0; i < kerningCount && reader.remaining() >= recordBytes; ++i) {
        const uint32_t code1 = wideCodes ? reader.readU16() : reader.readU8();
        const uint32_t code2 = wideCodes ? reader.readU16() : reader.readU8();
        // Codes 65 and 86 make the key 0x00410056. For a repeated pair the first adjustment stays.
        data.kerning->emplace(code1 << 16 | code2, reader.readS16());
    }
}

}  // namespace

// Returns where the glyph offset table starts for the second and third forms, even though the
// reader may have moved on through the layout. The other forms, and a header that fails early,
// return the reader's position.
int32_t readFontDefinition(CharacterRecord& font, uint16_t code, LmvReader& reader, FontNameTables& names,
                           int32_t lmvVersion) {
    FontData& data = fontDataOf(font);
    // Set before the flags are read, so for DefineFont4 it starts at the flags byte, as
    // EmbeddedFontOutlines::openCharacterFont expects.
    data.glyphData = reader.data() + reader.position();
    data.glyphLength = static_cast<uint32_t>(reader.remaining());
    const auto tag = static_cast<TagCode>(code);
    if (tag == TagCode::DefineFont) return reader.position();
    if (tag == TagCode::DefineFont4) {
        data.embedded = true;
        data.flags = reader.readU8();
        const char* name = reader.readString();
        if (reader.failed() || name == nullptr) {
            reader.fail();
            return reader.position();
        }
        data.name = name;
        names.add(true, data.name, data.flags & (FontData::kBold | FontData::kItalic), &font);
        return reader.position();
    }
    // The second and third forms.
    if (reader.remaining() < 2) {
        reader.fail();
        return reader.position();
    }
    data.flags = reader.readU8();
    data.language = reader.readU8();
    // Content up to version 5 has its language byte overruled by the Shift-JIS flag; later content
    // keeps the byte, with 0 taken as Latin.
    if (lmvVersion <= kLegacyLanguageVersion) {
        data.language = (data.flags & FontData::kShiftJis) != 0 ? kLanguageJapanese : kLanguageLatin;
    } else if (data.language == 0) {
        data.language = kLanguageLatin;
    }
    const int32_t nameStart = reader.position();
    const std::string_view name = readFontName(reader);
    if (reader.failed()) return reader.position();
    // These three bits have the same values as the key's bold, italic and third flag, so they pass
    // untranslated. The key takes the name as stored, trailing zeros included.
    names.add(false, name, data.flags & (FontData::kBold | FontData::kItalic | FontData::kShiftJis), &font);
    // For an empty name or one of zeros alone the search gives npos, and adding 1 wraps to 0,
    // which leaves an empty string.
    data.name = name.substr(0, name.find_last_not_of('\0') + 1);
    data.glyphCount = reader.readU16();
    // Covers the length byte, the name and the glyph count, so ClassicCodeTable can step over them
    // to the offsets.
    data.nameToTable = reader.data() + nameStart;
    data.nameToTableLength = static_cast<uint32_t>(reader.position() - nameStart);
    const int32_t tableStart = reader.position();
    if (reader.failed()) return tableStart;
    const bool offsetsFit = glyphOffsetsFit(reader, tableStart, data.glyphCount, (data.flags & FontData::kWideOffsets) != 0);
    // Text fields measure with the code table and advances even when a glyph's offset is out of range.
    const bool hasMetrics = (data.flags & FontData::kHasLayout) != 0 && readFontLayoutMetrics(data, reader, tableStart);
    if (!offsetsFit) {
        reader.fail();
        return tableStart;
    }
    if (hasMetrics) readFontLayout(data, reader);
    return tableStart;
}

void readFontInfo(CharacterRecord* font, uint16_t code, LmvReader& reader, FontNameTables& names) {
    if (font == nullptr || font->kind != CharacterKind::Font) return;
    FontData& data = fontDataOf(*font);
    // The first information tag keeps its place as the source of codes; a later one still sets the
    // language and adds its name.
    if (data.info == nullptr) {
        data.info = reader.data() + reader.position();
        data.infoLength = static_cast<uint32_t>(reader.remaining());
        data.infoTagCode = code;
    }
    const std::string_view name = readFontName(reader);
    const uint8_t infoFlags = reader.readU8();
    // One check serves both reads, as a failed name leaves the error flag set.
    if (reader.failed()) return;
    if (static_cast<TagCode>(code) == TagCode::DefineFontInfo2) {
        data.language = reader.readU8();
    } else {
        data.language = (infoFlags & kInfoShiftJis) != 0 ? kLanguageJapanese : kLanguageLatin;
    }
    // Flags 0x06 become bold and italic, style 3. The third flag comes from the small text bit
    // here, but from the Shift-JIS bit in a definition.
    const uint32_t style = ((infoFlags & kInfoBold) != 0 ? FontNameTables::kBold : 0) |
                           ((infoFlags & kInfoItalic) != 0 ? FontNameTables::kItalic : 0) |
                           ((infoFlags & kInfoSmallText) != 0 ? FontNameTables::kThirdFlag : 0);
    names.add(false, name, style, font);
}

void readFontAlignZones(CharacterRecord* font, LmvReader& reader) {
    if (font == nullptr || font->kind != CharacterKind::Font) return;
    FontData& data = fontDataOf(*font);
    // The hint is the top two bits: 0x40 gives 1 and 0x80 gives 2. It is taken before the return
    // below, so a second zones tag changes the hint but not the zones.
    data.csmHint = static_cast<uint8_t>(reader.readU8() >> 6);
    if (data.zones || data.glyphCount == 0 || reader.failed()) return;
    const int64_t codeOffset = codeTableOffset(font->span.data, font->span.length, data);
    const bool wideCodes = (data.flags & FontData::kWideCodes) != 0;
    const int64_t codeBytes = int64_t{data.glyphCount} * (wideCodes ? 2 : 1);
    // The codes are read straight from the span, outside the reader's own checks, so the whole
    // table has to fit first.
    if (codeOffset < 0 || codeOffset + codeBytes > font->span.length) {
        reader.fail();
        return;
    }
    const uint8_t* codes = font->span.data + codeOffset;
    data.zones = std::make_unique<std::unordered_map<uint32_t, FontAlignZone>>(data.glyphCount);
    for (uint32_t i = 0; i < data.glyphCount && !reader.failed(); ++i) {
        const uint32_t glyphCode = wideCodes ? (uint32_t{codes[2 * i]} | uint32_t{codes[2 * i + 1]} << 8) : codes[i];
        FontAlignZone zone;
        // A record holds its count of zone entries; the first two are kept.
        const int32_t count = reader.readU8();
        if (count >= 1) zone.first = reader.readU32();
        if (count >= 2) zone.second = reader.readU32();
        // The mask follows the last entry, so surplus ones must be stepped over: a count of 4
        // skips 8 bytes.
        if (count > 2) {
            if (reader.remaining() < (count - 2) * kZoneEntryBytes) reader.fail();
            reader.skip((count - 2) * kZoneEntryBytes);
        }
        zone.mask = reader.readU8();
        // Keyed by character code, not glyph index; when two glyphs share a code the first one's
        // zone stays.
        data.zones->emplace(glyphCode, zone);
    }
    // A zones tag that breaks off takes the glyphs with it: with a count of 0 ClassicCodeTable
    // finds no codes, and a later zones tag stops at the count test above.
    if (reader.failed()) {
        data.zones.reset();
        font->span = {};
        data.glyphCount = 0;
    }
}

}  // namespace lumio
