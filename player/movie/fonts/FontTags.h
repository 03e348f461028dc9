#pragma once

#include <cstdint>

#include "player/movie/CharacterRecord.h"
#include "player/movie/LmvReader.h"
#include "player/movie/fonts/FontNameTables.h"

namespace lumio {

// The font tags. Each reads from just after the font id to its tag end; damaged tables set the
// reader's error flag, and the caller's rule for a damaged tag stops the movie.

// A font definition (the four forms) into its new record; registers its name and answers where the
// record's data span starts (the glyph offset table, or the embedded form's font data).
[[nodiscard]] int32_t readFontDefinition(CharacterRecord& font, uint16_t code, LmvReader& reader,
                                         FontNameTables& names, int32_t lmvVersion);
// An information tag for font (null or not a font: ignored): the first one's bytes stay attached,
// every one's name is registered.
void readFontInfo(CharacterRecord* font, uint16_t code, LmvReader& reader, FontNameTables& names);
// The alignment zones of font's glyphs (null or not a font: ignored); the first table stays.
void readFontAlignZones(CharacterRecord* font, LmvReader& reader);

}  // namespace lumio
