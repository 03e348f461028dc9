/*
 * Moves pixels between a bitmap's rows and flat script buffers. The three transfers share
 * forEachClippedPixel(), which walks the clip and supplies a running pixel index; that index, not
 * x and y, locates the pixel in the buffer. The writers pass the buffer's length in pixels as the
 * limit, so a short buffer ends the transfer early.
 */
#include "render/bitmap/BitmapTransfers.h"

#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

namespace {

// Runs store(row, x) over the pixels of clip in order, at most limit of them; answers how many ran.
template <typename Store>
uint64_t forEachClippedPixel(const NativeBitmapData& bitmap, const SRECT& clip, uint64_t limit, Store&& store) {
    if (pixelCount(clip) == 0 || !bitmap.hasSurface()) return 0;
    uint64_t done = 0;
    for (int32_t y = clip.ymin; y < clip.ymax; ++y) {
        uint32_t* row = bitmap.row(y);
        for (int32_t x = clip.xmin; x < clip.xmax; ++x) {
            // Checked before each pixel, so index stays below limit. A clip 3 wide and 2 high with
            // limit 4 stores the first row and one pixel of the second, then answers 4.
            if (done == limit) return done;
            store(row[x], done++);
        }
    }
    return done;
}

}  // namespace

void readPixelBytes(const NativeBitmapData& bitmap, const SRECT& clip, bool littleEndian, uint8_t* out) {
    const bool transparent = bitmap.isTransparent();
    (void)forEachClippedPixel(bitmap, clip, UINT64_MAX, [&](uint32_t word, uint64_t index) {
        const uint32_t color = straightColorOf(word, transparent);
        uint8_t* bytes = out + index * 4;
        // Byte b of the colour, counted from the lowest, lands at b or mirrored at 3 - b:
        // 0x11223344 becomes 44 33 22 11 little-endian and 11 22 33 44 big-endian.
        for (int32_t b = 0; b < 4; ++b) bytes[littleEndian ? b : 3 - b] = static_cast<uint8_t>(color >> (8 * b));
    });
}

uint64_t writePixelBytes(NativeBitmapData& bitmap, const SRECT& clip, std::span<const uint8_t> bytes,
                         bool littleEndian) {
    const bool transparent = bitmap.isTransparent();
    // Reads four bytes without a check of its own; the limit of bytes.size() / 4 keeps it inside
    // the buffer and drops an incomplete last pixel, so 10 bytes give 2 pixels. The bytes are
    // widened to unsigned before shifting so that the top one cannot reach a sign bit.
    const auto colorAt = [&](uint64_t index) {
        const uint8_t* in = bytes.data() + index * 4;
        return littleEndian ? uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24
                            : uint32_t{in[3]} | uint32_t{in[2]} << 8 | uint32_t{in[1]} << 16 | uint32_t{in[0]} << 24;
    };
    if (!transparent) {
        // An opaque bitmap only forces each word's alpha: no conversion call for every pixel (a
        // debug drawer's canvas is a whole screen of them every frame).
        return forEachClippedPixel(bitmap, clip, bytes.size() / 4,
                                   [&](uint32_t& word, uint64_t index) { word = colorAt(index) | kOpaqueAlphaBits; });
    }
    return forEachClippedPixel(bitmap, clip, bytes.size() / 4, [&](uint32_t& word, uint64_t index) {
        word = storedWordOf(colorAt(index), transparent);
    });
}

uint64_t writePixelWords(NativeBitmapData& bitmap, const SRECT& clip, std::span<const uint32_t> words) {
    const bool transparent = bitmap.isTransparent();
    // One word per pixel, so the word count itself is the limit.
    return forEachClippedPixel(bitmap, clip, words.size(),
                               [&](uint32_t& word, uint64_t index) { word = storedWordOf(words[index], transparent); });
}

}  // namespace lumio
