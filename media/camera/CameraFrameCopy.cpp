/*
 * Moves camera pixels in two steps: captured frames into a gapless buffer, and rectangles of such
 * a buffer out as colour values. copyCapturedFrame checks both sides before writing, works out the
 * shared span of each axis, then copies one block or row by row, with reverseCopy32 turning
 * mirrored rows. copyRectToPixels clips its rectangle first and reads the buffer bottom up. No
 * state is kept between calls, and the memory on both sides belongs to the caller.
 */
#include "media/camera/CameraFrameCopy.h"

#include <algorithm>
#include <cstring>

namespace lumio::media {

namespace {

constexpr size_t kCameraPixelBytes = 4;

// The opaque 0xFFRRGGBB value of the buffer pixel at p (blue, green, red first in memory).
uint32_t opaqueCameraPixel(const uint8_t* p) {
    return 0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// The part of one axis both sides share when the smaller is centred in the larger.
struct CentredSpan {
    int32_t sourceStart = 0;
    int32_t targetStart = 0;
    int32_t length = 0;
};

// An odd difference rounds down, so the spare pixel falls at the far end. Source 640 into target
// 160 gives {240, 0, 160}; source 120 into target 160 gives {0, 20, 120}.
CentredSpan centredSpan(int32_t source, int32_t target) {
    if (target >= source) return {0, (target - source) / 2, source};
    return {(source - target) / 2, 0, target};
}

bool frameIsCopyable(const CapturedFrame& frame) {
    if (frame.pixels == nullptr || frame.format != CapturedPixelFormat::Bgra32) return false;
    if (frame.width <= 0 || frame.height <= 0 || frame.bytesPerRow <= 0) return false;
    const uint64_t rowBytes = static_cast<uint64_t>(frame.width) * kCameraPixelBytes;
    if (static_cast<uint64_t>(frame.bytesPerRow) < rowBytes) return false;
    // The last row needs only its pixels, not its padding: width 2, height 3 and 12 bytes per row
    // need 12 * 2 + 8 = 32 bytes, not 36. The 64-bit arithmetic keeps large sizes from wrapping to
    // a small number that would pass.
    const uint64_t needed = static_cast<uint64_t>(frame.bytesPerRow) * static_cast<uint64_t>(frame.height - 1) + rowBytes;
    return frame.byteCount >= needed;
}

bool targetIsWritable(const CameraBufferTarget& target) {
    if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return false;
    const uint64_t needed = static_cast<uint64_t>(target.width) * static_cast<uint64_t>(target.height) * kCameraPixelBytes;
    return target.byteCount >= needed;
}

}  // namespace

bool copyCapturedFrame(const CapturedFrame& frame, const CameraBufferTarget& target, CameraFlips flips) {
    if (!frameIsCopyable(frame) || !targetIsWritable(target)) return false;
    const CentredSpan columns = centredSpan(frame.width, target.width);
    const CentredSpan rows = centredSpan(frame.height, target.height);
    const size_t sourceStride = static_cast<size_t>(frame.bytesPerRow);
    const size_t targetStride = static_cast<size_t>(target.width) * kCameraPixelBytes;
    const size_t copiedBytes = static_cast<size_t>(columns.length) * kCameraPixelBytes;
    // Both pointers start at the first shared pixel, so the loops below count rows from 0 without
    // adding the centring offsets again.
    const uint8_t* source = frame.pixels + static_cast<size_t>(rows.sourceStart) * sourceStride +
                            static_cast<size_t>(columns.sourceStart) * kCameraPixelBytes;
    uint8_t* destination = target.pixels + static_cast<size_t>(rows.targetStart) * targetStride +
                           static_cast<size_t>(columns.targetStart) * kCameraPixelBytes;

    // Whole rows on both sides and nothing turned: one block.
    if (!flips.vertical && !flips.horizontal && sourceStride == targetStride && copiedBytes == targetStride) {
        std::memcpy(destination, source, copiedBytes * static_cast<size_t>(rows.length));
        return true;
    }
    for (int32_t row = 0; row < rows.length; ++row) {
        // The flip mirrors rows inside the shared span, not the whole frame, so a cropped picture
        // keeps the same centre rows either way up.
        const int32_t sourceRow = flips.vertical ? rows.length - 1 - row : row;
        const uint8_t* from = source + static_cast<size_t>(sourceRow) * sourceStride;
        uint8_t* to = destination + static_cast<size_t>(row) * targetStride;
        if (flips.horizontal) {
            reverseCopy32(to, from, copiedBytes);
        } else {
            std::memcpy(to, from, copiedBytes);
        }
    }
    return true;
}

// The ranges must not overlap: output written at the front would overwrite source words that are
// read last. Bytes beyond the last whole word are ignored.
void reverseCopy32(uint8_t* dst, const uint8_t* src, size_t bytes) {
    // Eight words at a time turned in vector registers, then the words left over one by one.
    using FourWords = uint32_t __attribute__((vector_size(16)));
    const size_t words = bytes / kCameraPixelBytes;
    size_t i = 0;
    // With 10 words, one pass puts source words 9 to 2 in places 0 to 7, and the loop after it
    // moves words 1 and 0. The memcpy loads and stores allow unaligned addresses.
    for (; i + 8 <= words; i += 8) {
        FourWords high;
        FourWords low;
        std::memcpy(&high, src + (words - 4 - i) * kCameraPixelBytes, sizeof high);
        std::memcpy(&low, src + (words - 8 - i) * kCameraPixelBytes, sizeof low);
        high = __builtin_shufflevector(high, high, 3, 2, 1, 0);
        low = __builtin_shufflevector(low, low, 3, 2, 1, 0);
        std::memcpy(dst + i * kCameraPixelBytes, &high, sizeof high);
        std::memcpy(dst + (i + 4) * kCameraPixelBytes, &low, sizeof low);
    }
    for (; i < words; ++i) {
        std::memcpy(dst + i * kCameraPixelBytes, src + (words - 1 - i) * kCameraPixelBytes, kCameraPixelBytes);
    }
}

size_t copyRectToPixels(const CameraFrameView& frame, CameraRect rect, uint32_t* out) {
    // Three bytes are read for each pixel, so a smaller pixel size would run past the end of the
    // last one.
    if (frame.pixels == nullptr || frame.bytesPerPixel < 3) return 0;
    const int32_t xmin = std::max(rect.xmin, 0);
    const int32_t xmax = std::min(rect.xmax, frame.width);
    const int32_t ymin = std::max(rect.ymin, 0);
    const int32_t ymax = std::min(rect.ymax, frame.height);
    if (xmax <= xmin || ymax <= ymin) return 0;
    const size_t stride = static_cast<size_t>(frame.width) * static_cast<size_t>(frame.bytesPerPixel);
    size_t written = 0;
    for (int32_t y = ymin; y < ymax; ++y) {
        // The picture's top row is the buffer's last.
        const uint8_t* row = frame.pixels + static_cast<size_t>(frame.height - 1 - y) * stride;
        // The output is packed to the clipped width: xmin -2 and xmax 3 give three values a row,
        // not five.
        for (int32_t x = xmin; x < xmax; ++x) {
            out[written++] = opaqueCameraPixel(row + static_cast<size_t>(x) * static_cast<size_t>(frame.bytesPerPixel));
        }
    }
    return written;
}

}  // namespace lumio::media
