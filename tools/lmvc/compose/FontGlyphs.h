#pragma once

// The glyphs of a font file through FreeType, scaled to a font tag's em square: outlines (y down,
// cubic curves cut into quadratic ones), advances, bounds, kerning between the chosen characters,
// and the font's metrics.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/lmvc/compose/ShapePath.h"
#include "tools/lmvc/format/Records.h"

namespace lmvc {

struct Glyph {
  std::uint32_t code = 0;
  std::vector<Contour> contours;
  std::int32_t advance = 0;
  Rect bounds;
};

struct KerningPair {
  std::uint32_t left = 0;
  std::uint32_t right = 0;
  std::int32_t adjustment = 0;
};

struct FontGlyphs {
  std::string family;
  bool bold = false;
  bool italic = false;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::int32_t leading = 0;
  std::vector<Glyph> glyphs;  // in code order
  std::vector<KerningPair> kerning;
};

// `codes` are the characters to take (each once, sorted); `emSquare` the units of the font tag's
// em (1024 for the second form, 20480 for the third). A ComposeError names `name`.
[[nodiscard]] FontGlyphs loadFontGlyphs(std::span<const std::uint8_t> file, const std::string& name,
                                        const std::vector<std::uint32_t>& codes, int emSquare);

}  // namespace lmvc
