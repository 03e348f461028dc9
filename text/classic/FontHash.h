#pragma once

#include <cstdint>
#include <span>

namespace lumio::classic {

// The 32-bit hash that keys a font's glyphs in the glyph caches: the incremental hash over the
// bytes of its glyph shapes, seeded with their count.
[[nodiscard]] uint32_t fontDataHash(std::span<const uint8_t> bytes);

}  // namespace lumio::classic
