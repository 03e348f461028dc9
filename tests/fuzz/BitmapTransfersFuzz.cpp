// The pixel transfers of BitmapData's setPixels, setVector and copyPixelsToByteArray: a small bitmap,
// a script rectangle of any doubles (rounded with saturation, then clipped) and arbitrary bytes. No
// crash, no byte read past the input, no pixel written outside the clipped rectangle.
//
// Input: width byte, height byte (each 1 to 32), mode byte (bit 0 transparent, bit 1 little-endian,
// bits 2-3 the transfer: bytes in, words in, bytes out), x, y, width and height as 8-byte doubles,
// then the bytes (or 4-byte words) to store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "base/geom/SaturatingConversion.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/BitmapTransfers.h"
#include "render/bitmap/NativeBitmapData.h"

namespace {

constexpr size_t kHeaderBytes = 3 + 4 * sizeof(double);

std::vector<uint32_t> wordsOf(const lumio::NativeBitmapData& bitmap) {
    std::vector<uint32_t> words;
    for (int32_t y = 0; y < bitmap.height(); ++y) {
        const uint32_t* row = bitmap.row(y);
        words.insert(words.end(), row, row + bitmap.width());
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeaderBytes) return 0;
    const int32_t width = 1 + data[0] % 32, height = 1 + data[1] % 32;
    const uint8_t mode = data[2];
    double edges[4];
    std::memcpy(edges, data + 3, sizeof edges);
    lumio::NativeBitmapData bitmap(13, width, height, (mode & 1) != 0, 0x80402010u);
    const lumio::SRECT rounded{lumio::saturatingRound(edges[0]), lumio::saturatingRound(edges[0] + edges[2]),
                               lumio::saturatingRound(edges[1]), lumio::saturatingRound(edges[1] + edges[3])};
    const lumio::SRECT clip = lumio::clipToBitmap(rounded, width, height);
    const std::span<const uint8_t> input(data + kHeaderBytes, size - kHeaderBytes);
    const bool littleEndian = (mode & 2) != 0;
    const std::vector<uint32_t> before = wordsOf(bitmap);
    switch ((mode >> 2) & 3) {
        case 0: (void)lumio::writePixelBytes(bitmap, clip, input, littleEndian); break;
        case 1: {
            std::vector<uint32_t> words(input.size() / 4);
            if (!words.empty()) std::memcpy(words.data(), input.data(), words.size() * 4);
            (void)lumio::writePixelWords(bitmap, clip, words);
            break;
        }
        default: {
            std::vector<uint8_t> out(static_cast<size_t>(lumio::pixelCount(clip)) * 4);
            lumio::readPixelBytes(bitmap, clip, littleEndian, out.data());
            break;
        }
    }
    const std::vector<uint32_t> after = wordsOf(bitmap);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const bool inside = !clip.isEmpty() && x >= clip.xmin && x < clip.xmax && y >= clip.ymin && y < clip.ymax;
            const size_t index = static_cast<size_t>(y) * width + x;
            if (!inside && before[index] != after[index]) std::abort();
        }
    }
    return 0;
}
