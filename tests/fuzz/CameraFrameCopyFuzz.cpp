// Fuzz entry for the copy of a captured frame into a camera buffer: the first bytes choose the frame's
// size, row padding, byte count and format, the buffer's size and the flips; the frame's pixels hold
// their own coordinates. The copy must touch nothing past the buffer (guard words), read nothing past
// the frame (the sanitizers watch its exact allocation), and agree pixel for pixel with a plain
// per-pixel centring; the rectangle copy out of the buffer must write only its clipped count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "media/camera/CameraFrameCopy.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

using namespace lumio::media;

constexpr uint32_t kUntouchedWord = 0xA5A5A5A5;
constexpr size_t kGuard = 16;

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t next(uint32_t limit) {
        uint32_t value = 0;
        for (int i = 0; i < 2; ++i) value = value << 8 | (at < size ? data[at++] : 0);
        return limit == 0 ? 0 : value % limit;
    }
};

// Where a target pixel comes from when the smaller side is centred in the larger: -1 for none.
int32_t sourceOf(int32_t target, int32_t sourceSize, int32_t targetSize, bool reversed) {
    const int32_t sourceStart = sourceSize > targetSize ? (sourceSize - targetSize) / 2 : 0;
    const int32_t targetStart = targetSize >= sourceSize ? (targetSize - sourceSize) / 2 : 0;
    const int32_t length = sourceSize < targetSize ? sourceSize : targetSize;
    const int32_t offset = target - targetStart;
    if (offset < 0 || offset >= length) return -1;
    return sourceStart + (reversed ? length - 1 - offset : offset);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBytes in{data, size};
    const int32_t frameWidth = static_cast<int32_t>(in.next(300));
    const int32_t frameHeight = static_cast<int32_t>(in.next(200));
    // Rows a little short, exact, or padded.
    const int32_t bytesPerRow = frameWidth * 4 + static_cast<int32_t>(in.next(64)) - 8;
    const int32_t shortfall = static_cast<int32_t>(in.next(4)) == 0 ? static_cast<int32_t>(in.next(16)) : 0;
    const bool bgra = in.next(8) != 0;
    const int32_t width = static_cast<int32_t>(in.next(300));
    const int32_t height = static_cast<int32_t>(in.next(200));
    const CameraFlips flips{in.next(2) != 0, in.next(2) != 0};

    const int64_t wanted = bytesPerRow <= 0 || frameHeight == 0
                               ? 0
                               : static_cast<int64_t>(bytesPerRow) * (frameHeight - 1) + frameWidth * 4 - shortfall;
    std::vector<uint8_t> frame(static_cast<size_t>(wanted > 0 ? wanted : 0));
    for (int32_t row = 0; row < frameHeight && bytesPerRow > 0; ++row) {
        for (int32_t column = 0; column < frameWidth; ++column) {
            const size_t at = static_cast<size_t>(row) * static_cast<size_t>(bytesPerRow) + static_cast<size_t>(column) * 4;
            const uint32_t coded = static_cast<uint32_t>(row) << 16 | static_cast<uint32_t>(column);
            if (at + 4 <= frame.size()) std::memcpy(&frame[at], &coded, 4);
        }
    }
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> buffer(pixels + kGuard, kUntouchedWord);
    const CapturedFrame captured{frame.empty() ? nullptr : frame.data(), frame.size(), frameWidth, frameHeight, bytesPerRow,
                                 bgra ? CapturedPixelFormat::Bgra32 : CapturedPixelFormat::Other};
    const bool copied = copyCapturedFrame(captured, {reinterpret_cast<uint8_t*>(buffer.data()), pixels * 4, width, height}, flips);
    for (size_t i = pixels; i < buffer.size(); ++i) require(buffer[i] == kUntouchedWord);

    const bool copyable = bgra && frameWidth > 0 && frameHeight > 0 && width > 0 && height > 0 && bytesPerRow >= frameWidth * 4 &&
                          shortfall == 0;
    require(copied == copyable);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t got = buffer[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            const int32_t sy = sourceOf(y, frameHeight, height, flips.vertical);
            const int32_t sx = sourceOf(x, frameWidth, width, flips.horizontal);
            const bool fromFrame = copied && sx >= 0 && sy >= 0;
            require(got == (fromFrame ? (static_cast<uint32_t>(sy) << 16 | static_cast<uint32_t>(sx)) : kUntouchedWord));
        }
    }

    // A rectangle anywhere around the buffer writes exactly its clipped pixels.
    if (pixels > 0) {
        const int32_t x0 = static_cast<int32_t>(in.next(400)) - 50;
        const int32_t x1 = static_cast<int32_t>(in.next(400)) - 50;
        const int32_t y0 = static_cast<int32_t>(in.next(300)) - 50;
        const int32_t y1 = static_cast<int32_t>(in.next(300)) - 50;
        const auto clippedSpan = [](int32_t low, int32_t high, int32_t size) {
            low = low < 0 ? 0 : low;
            high = high > size ? size : high;
            return high > low ? high - low : 0;
        };
        const size_t count = static_cast<size_t>(clippedSpan(x0, x1, width)) * static_cast<size_t>(clippedSpan(y0, y1, height));
        std::vector<uint32_t> out(count + kGuard, kUntouchedWord);
        const CameraFrameView view{reinterpret_cast<const uint8_t*>(buffer.data()), width, height, 4};
        require(copyRectToPixels(view, {x0, x1, y0, y1}, out.data()) == count);
        for (size_t i = count; i < out.size(); ++i) require(out[i] == kUntouchedWord);
    }
    return 0;
}
