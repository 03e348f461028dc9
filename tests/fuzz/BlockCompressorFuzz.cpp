// Fuzz entry for the DXT compressor on random sizes, strides and formats: the first eight bytes pick
// the width and height (1 .. 64), the stride's slack and sign, the format code and the source offset;
// the rest are the pixels, repeated to fill the image. The blocks must have the size the sides give,
// and padding must make a compression of the image equal to that of its padded copy.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "render/stage3d/TextureBlockCompressor.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    const int32_t width = 1 + data[0] % 64;
    const int32_t height = 1 + data[1] % 64;
    const int32_t slack = data[2] % 9;  // bytes past the row, not always a whole pixel
    const bool bottomUp = (data[3] & 1) != 0;
    static constexpr int32_t kCodes[] = {0, 1, 2, 3, 5, 6};
    const int32_t code = kCodes[data[4] % 6];
    const int32_t offset = data[5] % 16;
    const uint8_t* pixels = data + 8;
    const size_t pixelBytes = size - 8;

    const int32_t pitch = 4 * width + slack;
    std::vector<uint8_t> image(static_cast<size_t>(pitch) * height + offset + 16);
    uint8_t* first = image.data() + offset;
    for (size_t i = 0; i < static_cast<size_t>(pitch) * height; ++i) {
        first[i] = pixelBytes == 0 ? static_cast<uint8_t>(i) : pixels[i % pixelBytes];
    }
    const uint8_t* top = bottomUp ? first + static_cast<ptrdiff_t>(height - 1) * pitch : first;
    const int32_t stride = bottomUp ? -pitch : pitch;

    std::vector<uint8_t> out;
    const bool known = code == 1 || code == 2 || code == 5;
    require(lumio::compressBlocks(top, width, height, stride, code, out, nullptr) == known);
    if (!known) return 0;
    const int32_t blocksX = (width + 3) / 4;
    const int32_t blocksY = (height + 3) / 4;
    require(out.size() == static_cast<size_t>(blocksX) * blocksY * (code == 5 ? 16 : 8));

    // The padded copy, top-down and tightly packed: its sides are multiples of 4.
    std::vector<uint8_t> padded(static_cast<size_t>(blocksX) * 16 * blocksY * 4);
    for (int32_t y = 0; y < blocksY * 4; ++y) {
        const uint8_t* row = top + static_cast<ptrdiff_t>(y < height ? y : height - 1) * stride;
        for (int32_t x = 0; x < blocksX * 4; ++x) {
            std::memcpy(&padded[(static_cast<size_t>(y) * blocksX * 4 + x) * 4], row + 4 * (x < width ? x : width - 1), 4);
        }
    }
    std::vector<uint8_t> again;
    require(lumio::compressBlocks(padded.data(), blocksX * 4, blocksY * 4, blocksX * 16, code, again, nullptr));
    require(again == out);
    return 0;
}
