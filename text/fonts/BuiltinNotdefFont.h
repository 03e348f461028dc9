#pragma once

#include <cstdint>
#include <span>

namespace lumio::fonts {

// The built-in fallback font file: an OpenType font with CFF outlines, 1000 units per em, one
// glyph (advance 500, bounds 0,0 to 500,700), ascender 678, descender -322, line gap 200, a Windows
// Unicode character map that maps nothing, underline -75/50 and vertical origin 700.
[[nodiscard]] std::span<const uint8_t> builtinNotdefFont();

}  // namespace lumio::fonts
