/*
 * Decodes one JPEG XR image of a ZUD file and lays its pixels out as a level of the texture
 * output. decodeZudJxrImage fills the samples and checks their format, on which writeZudLevelImage
 * then relies to step through them. Codes 0 and 1 go by whole macroblocks when both sides are
 * multiples of 16; otherwise each pixel is checked by itself.
 */
#include "render/stage3d/zud/ZudJxrImage.h"

#include <cstring>

namespace lumio {

bool decodeZudJxrImage(const ZudImageRequest& request, ZudJxrImage& image) {
    if (request.length > static_cast<uint64_t>(INT32_MAX)) return false;
    if (!decodeJxrSamples(request.bytes, static_cast<int32_t>(request.length), request.maxWidth, request.maxHeight,
                          image.samples)) {
        return false;
    }
    // The samples are filled before this check, so image may hold a refused picture when false
    // comes back. The pixel size must agree too, as zudJxrPixelBytes is the stride used to walk
    // the bytes later.
    return image.samples.pixelFormat == static_cast<int32_t>(request.format) &&
           image.samples.bytesPerPixel == zudJxrPixelBytes(request.format);
}

namespace {

void putLevelPixel16(uint8_t* out, uint64_t room, uint64_t index, uint32_t value) {
    if (index * 2 + 2 > room) return;
    out[index * 2] = static_cast<uint8_t>(value);
    out[index * 2 + 1] = static_cast<uint8_t>(value >> 8);
}

// One 32-bit pixel of codes 0 and 1: blue, green, red, alpha (255 for code 0).
void putLevelPixel32(int32_t code, const uint8_t* pixel, uint8_t* out) {
    const ZudSamples s = zudPixelSamples(code == 0 ? ZudJxrFormat::Bgr24 : ZudJxrFormat::Bgra32, pixel);
    out[0] = static_cast<uint8_t>(s.c2);
    out[1] = static_cast<uint8_t>(s.c1);
    out[2] = static_cast<uint8_t>(s.c0);
    out[3] = static_cast<uint8_t>(code == 0 ? 255 : s.c3);
}

// Codes 0 and 1 with sides of whole macroblocks: one check a macroblock. One that would not fit clears
// the level's output to the end and is dropped.
void writeLevelMacroblocks(int32_t code, const ZudDecodedImage& image, uint8_t* out, uint64_t room) {
    const int32_t pixelBytes = zudJxrPixelBytes(image.format);
    const uint64_t width = static_cast<uint64_t>(image.width);
    for (int32_t my = 0; my < image.height / 16; ++my) {
        for (int32_t mx = 0; mx < image.width / 16; ++mx) {
            // Byte offset of the macroblock's bottom-right pixel, its highest address, so one test
            // covers all 256 pixels. For width 32, my 0 and mx 1 it is (15 * 32 + 31) * 4 = 2044,
            // needing a room of 2048. It grows with every step, so after one misfit the rest fail
            // too and the output ends all zero.
            const uint64_t last =
                (static_cast<uint64_t>(16 * my + 15) * width + static_cast<uint64_t>(16 * mx + 15)) * 4;
            if (last + 4 > room) {
                std::memset(out, 0, room);
                continue;
            }
            for (int32_t j = 0; j < 16; ++j) {
                const uint64_t y = static_cast<uint64_t>(16 * my + j);
                const uint8_t* in = image.bytes + (y * width + static_cast<uint64_t>(16 * mx)) * pixelBytes;
                uint8_t* row = out + (y * width + static_cast<uint64_t>(16 * mx)) * 4;
                for (int32_t i = 0; i < 16; ++i) putLevelPixel32(code, in + i * pixelBytes, row + i * 4);
            }
        }
    }
}

}  // namespace

void writeZudLevelImage(int32_t code, const ZudDecodedImage& image, uint8_t* out, uint64_t room) {
    if ((code == 0 || code == 1) && image.width % 16 == 0 && image.height % 16 == 0) {
        writeLevelMacroblocks(code, image, out, room);
        return;
    }
    const int32_t pixelBytes = zudJxrPixelBytes(image.format);
    const uint64_t width = static_cast<uint64_t>(image.width);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint8_t* in = image.bytes + static_cast<uint64_t>(y) * width * pixelBytes;
        // 16-bit images are written with their rows reversed.
        const uint64_t flippedRow = static_cast<uint64_t>(image.height - 1 - y) * width;
        for (uint64_t x = 0; x < width; ++x, in += pixelBytes) {
            const ZudSamples s = zudPixelSamples(image.format, in);
            if (code == 6) {
                // Keeps the top four bits of each sample: c2 0xF0, c1 0x80, c0 0x10 and c3 0xFF
                // give 0xF81F.
                putLevelPixel16(out, room, flippedRow + x,
                                (s.c2 >> 4) << 12 | (s.c1 >> 4) << 8 | (s.c0 >> 4) << 4 | s.c3 >> 4);
            } else if (code == 8) {
                // Packed without narrowing, so c0 has to fit in 5 bits and c1 in 6, or the fields
                // would overlap.
                putLevelPixel16(out, room, flippedRow + x, s.c2 << 11 | s.c1 << 5 | s.c0);
            } else {
                // A pixel past the room is dropped alone here; those already written stay, unlike
                // on the macroblock path.
                const uint64_t at = (static_cast<uint64_t>(y) * width + x) * 4;
                if (at + 4 <= room) putLevelPixel32(code, in, out + at);
            }
        }
    }
}

}  // namespace lumio
