/*
 * Builds a table indexed by tag code at compile time and answers every lookup from it. Each lookup
 * checks the range first, so a code above 1023 counts as unknown instead of reading past the
 * table.
 */
#include "player/movie/TagCatalogue.h"

#include <array>

namespace lumio {

namespace {

struct TagEntry {
    std::string_view name;
    TagStep step = TagStep::Unknown;
    bool definesCharacter = false;
};

// One entry per code a tag header can carry, filled from the catalogue.
constexpr std::array<TagEntry, kMaxTagCode + 1> makeTable() {
    std::array<TagEntry, kMaxTagCode + 1> table{};
// Each catalogue line expands to one assignment; codes without a line keep TagEntry's defaults.
#define MOVIE_TAG(code, tagName, step, defines) table[code] = TagEntry{#tagName, TagStep::step, defines != 0};
#include "base/format/TagCatalogue.def"
#undef MOVIE_TAG
    return table;
}

constexpr auto kTable = makeTable();

}  // namespace

TagStep tagStep(uint16_t code) { return code <= kMaxTagCode ? kTable[code].step : TagStep::Unknown; }

std::string_view tagName(uint16_t code) {
    return code <= kMaxTagCode && kTable[code].step != TagStep::Unknown ? kTable[code].name : "Unknown";
}

bool definesCharacter(uint16_t code) { return code <= kMaxTagCode && kTable[code].definesCharacter; }

}  // namespace lumio
