#include "text/classic/GlyphBitmap.h"

#include <limits>
#include <new>

namespace lumio::classic {

GlyphBitmapRef GlyphBitmap::create(uint16_t width, uint16_t height) {
    // The rasteriser's distance grid holds a float per pixel; a box whose grid does not fit 32 bits
    // of bytes is refused like a failed allocation.
    if (uint64_t{width} * height * sizeof(float) > std::numeric_limits<uint32_t>::max()) return {};
    GlyphBitmapRef bitmap(new (std::nothrow) GlyphBitmap);
    if (!bitmap) return {};
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pixels.reset(new (std::nothrow) uint8_t[bitmap->byteSize() ? bitmap->byteSize() : 1]());
    return bitmap->pixels ? bitmap : GlyphBitmapRef{};
}

}  // namespace lumio::classic
