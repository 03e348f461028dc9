// Movie fonts measured by text fields.
#include "player/movie/fonts/MovieFieldFonts.h"

#include <algorithm>

#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "player/movie/fonts/FontData.h"
#include "player/movie/fonts/FontNameTables.h"
#include "player/movie/fonts/MovieFontLookup.h"

namespace lumio {

// A font of the embedded form also answers "", whatever name its data holds.
std::string movieFontName(const CharacterRecord& font) {
    return font.font && !font.font->embedded ? font.font->name : std::string();
}

// The layout tables are copied, but the record is kept by reference and kerning() reads its font
// data through it, so the record and that data must outlive the opened font.
std::unique_ptr<MovieFieldFont> MovieFieldFont::open(const CharacterRecord& record) {
    if (record.kind != CharacterKind::Font || !record.font) return nullptr;
    const FontData& data = *record.font;
    // These refusals are quiet; a font that claims a layout but has no metrics goes on to stop the
    // movie instead.
    if (data.embedded || (data.flags & FontData::kHasLayout) == 0 || data.nameToTable == nullptr) return nullptr;
    // Layout tables that did not fit the tag are corrupt: the movie is asked to stop.
    if (!data.metrics) {
        if (record.movie != nullptr) record.movie->requestShutdown(-1, "font layout tables past their data");
        return nullptr;
    }
    std::unique_ptr<MovieFieldFont> font(new MovieFieldFont(record));
    font->codes_ = data.metrics->codes;
    font->advances_ = data.metrics->advances;
    font->ascent_ = data.metrics->ascent;
    font->descent_ = data.metrics->descent;
    // The third form counts 20 units to each em unit, 1024 * 20 = 20480. Advances, ascent and
    // descent stay unscaled and have meaning only against this em.
    font->em_ = record.tagCode == static_cast<uint16_t>(TagCode::DefineFont3) ? 20480 : 1024;
    font->smallText_ = (data.flags & FontData::kSmallText) != 0;
    return font;
}

uint16_t MovieFieldFont::glyphIndex(uint16_t code) const {
    // The code table is sorted; a damaged one may not be, so the search falls back to a scan.
    const auto found = std::lower_bound(codes_.begin(), codes_.end(), code);
    // With codes 65, 70, 66 the search for 66 lands on 70, and the scan then finds glyph 2.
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
    // The left value fills the high half of the key, so order matters: 3 then 5 looks up
    // 0x00030005, 5 then 3 looks up 0x00050003.
    const auto found = pairs->find(uint32_t{left} << 16 | right);
    return found != pairs->end() ? found->second : 0;
}

const MovieFieldFont* MovieFieldFonts::find(const std::string& name, bool bold, bool italic) {
    const uint32_t style = (bold ? FontNameTables::kBold : 0) | (italic ? FontNameTables::kItalic : 0);
    CharacterRecord* record = findMovieFont(movie_, name, style, false, true, registered_);
    if (record == nullptr) return nullptr;
    // A refused font keeps its null entry, so it is neither opened again nor able to ask for
    // another shutdown from here.
    auto [slot, added] = fonts_.try_emplace(record);
    if (added) slot->second = MovieFieldFont::open(*record);
    return slot->second.get();
}

const classic::EmbeddedFieldFont* MovieFieldFonts::findEmbeddedFont(const std::string& name, bool bold, bool italic) {
    return find(name, bold, italic);
}

}  // namespace lumio
