// Movie fonts measured by text fields.
#include "player/movie/fonts/MovieFieldFonts.h"

#include <algorithm>

#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/FontNameTables.h"

namespace lumio {

namespace {

// Ascent, descent and leading between the code table and the advances.
constexpr uint32_t kFieldFontMetricsBytes = 6;

uint32_t fieldFontU16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }

}  // namespace

std::string movieFontName(const CharacterRecord& font) {
    if (!font.font || font.font->nameToTable == nullptr || font.font->nameToTableLength == 0) return {};
    const FontData& data = *font.font;
    const uint32_t length = std::min<uint32_t>(data.nameToTable[0], data.nameToTableLength - 1);
    std::string name(reinterpret_cast<const char*>(data.nameToTable + 1), length);
    while (!name.empty() && name.back() == '\0') name.pop_back();
    return name;
}

std::unique_ptr<MovieFieldFont> MovieFieldFont::open(const CharacterRecord& record) {
    if (record.kind != CharacterKind::Font || !record.font) return nullptr;
    const FontData& data = *record.font;
    if (data.embedded || (data.flags & FontData::kHasLayout) == 0 || data.nameToTable == nullptr) return nullptr;
    const uint8_t* table = data.nameToTable + data.nameToTableLength;
    const uint8_t* end = data.glyphData + data.glyphLength;
    const bool wideOffsets = (data.flags & FontData::kWideOffsets) != 0;
    const bool wideCodes = (data.flags & FontData::kWideCodes) != 0;
    const uint64_t entry = wideOffsets ? 4 : 2;
    const uint64_t count = data.glyphCount;
    // Tables beyond the font's data are corrupt: the movie is asked to stop.
    const auto corrupt = [&record] {
        if (record.movie != nullptr) record.movie->requestShutdown(-1, "font layout tables past their data");
        return nullptr;
    };
    if (table + (count + 1) * entry > end) return corrupt();
    const uint8_t* at = table + count * entry;
    const uint64_t codeOffset = wideOffsets ? (fieldFontU16(at) | uint64_t{fieldFontU16(at + 2)} << 16) : fieldFontU16(at);
    const uint64_t codeBytes = count * (wideCodes ? 2 : 1);
    if (codeOffset + codeBytes + kFieldFontMetricsBytes + count * 2 > static_cast<uint64_t>(end - table)) {
        return corrupt();
    }
    std::unique_ptr<MovieFieldFont> font(new MovieFieldFont(record));
    const uint8_t* codes = table + codeOffset;
    for (uint64_t i = 0; i < count; ++i) {
        font->codes_.push_back(static_cast<uint16_t>(wideCodes ? fieldFontU16(codes + 2 * i) : codes[i]));
    }
    const uint8_t* metrics = codes + codeBytes;
    font->ascent_ = static_cast<int32_t>(fieldFontU16(metrics));
    font->descent_ = static_cast<int32_t>(fieldFontU16(metrics + 2));
    for (uint64_t i = 0; i < count; ++i) {
        font->advances_.push_back(static_cast<int16_t>(fieldFontU16(metrics + kFieldFontMetricsBytes + 2 * i)));
    }
    font->em_ = record.tagCode == static_cast<uint16_t>(TagCode::DefineFont3) ? 20480 : 1024;
    font->smallText_ = (data.flags & FontData::kSmallText) != 0;
    return font;
}

uint16_t MovieFieldFont::glyphIndex(uint16_t code) const {
    // The code table is sorted; a damaged one may not be, so the search falls back to a scan.
    const auto found = std::lower_bound(codes_.begin(), codes_.end(), code);
    if (found != codes_.end() && *found == code) return static_cast<uint16_t>(found - codes_.begin());
    const auto scanned = std::find(codes_.begin(), codes_.end(), code);
    return scanned != codes_.end() ? static_cast<uint16_t>(scanned - codes_.begin()) : kNoGlyph;
}

int32_t MovieFieldFont::advance(uint16_t glyph) const {
    return glyph < advances_.size() ? advances_[glyph] : 0;
}

int32_t MovieFieldFont::kerning(uint16_t left, uint16_t right) const {
    const auto& pairs = record_.font->kerning;
    if (!pairs) return 0;
    const auto found = pairs->find(uint32_t{left} << 16 | right);
    return found != pairs->end() ? found->second : 0;
}

const MovieFieldFont* MovieFieldFonts::find(const std::string& name, bool bold, bool italic) {
    const uint32_t style = (bold ? FontNameTables::kBold : 0) | (italic ? FontNameTables::kItalic : 0);
    CharacterRecord* record = movie_.dictionary().fontNames().find(name, style, false, true, movie_.lmvVersion());
    if (record == nullptr) return nullptr;
    auto [slot, added] = fonts_.try_emplace(record);
    if (added) slot->second = MovieFieldFont::open(*record);
    return slot->second.get();
}

const classic::EmbeddedFieldFont* MovieFieldFonts::findEmbeddedFont(const std::string& name, bool bold, bool italic) {
    return find(name, bold, italic);
}

}  // namespace lumio
