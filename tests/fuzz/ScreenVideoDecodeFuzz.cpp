// Fuzz entry for the screen video block grid: the input is a run of video tag bodies (codec 3 or
// 6 in their header byte), each preceded by its length in two bytes (big-endian). Each goes through
// one grid as the decoder sends it: the header laid out, the blocks decoded, and the picture painted
// into a surface whose every pixel is then read.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "media/video/screen/ScreenVideoBlocks.h"
#include "render/gpu/BitmapSurface.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio;

// Pictures up to this many pixels are painted; larger ones only decoded, to keep runs quick.
constexpr int64_t kLargestPaintedPicture = 512 * 512;

void checkPicture(const ScreenVideoBlocks& blocks) {
    std::unique_ptr<MemoryBitmapSurface> surface =
        MemoryBitmapSurface::create(blocks.width(), blocks.height(), uint32_t(SurfaceFormat::Xrgb32));
    require(surface != nullptr && blocks.paintInto(*surface) && surface->lock());
    const uint8_t* bits = surface->lockedBits();
    for (int32_t y = 0; y < blocks.height(); ++y) {
        for (int32_t x = 0; x < blocks.width(); ++x)
            require(bits[int64_t(y) * surface->rowBytes() + x * 4 + 3] == 0xFF);
    }
    surface->unlock();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ZlibScreenVideoBlocks blocks;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        const uint8_t* packet = data + at + 2;
        at += 2 + length;
        ScreenVideoFrameSize frame;
        if (!readScreenVideoFrameSize(packet, uint32_t(length), frame)) continue;
        require(blocks.setup(frame.width, frame.height, frame.blockWidth, frame.blockHeight));
        const int32_t consumed = blocks.decodeFrame(packet, uint32_t(length), packet[0] & 0x0F);
        require(consumed <= int32_t(length));
        if (consumed >= 0 && int64_t(frame.width) * frame.height <= kLargestPaintedPicture) checkPicture(blocks);
    }
    return 0;
}
