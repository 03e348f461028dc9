#pragma once

#include <cstddef>
#include <cstdint>

namespace lumio::media {

// The pixel formats a capture can hand over; only 32-bit BGRA frames are copied.
enum class CapturedPixelFormat : uint8_t { Bgra32, Other };

// A frame as the capture delivers it: rows of bytesPerRow bytes, byteCount bytes in all.
struct CapturedFrame {
    const uint8_t* pixels = nullptr;
    size_t byteCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerRow = 0;
    CapturedPixelFormat format = CapturedPixelFormat::Bgra32;
};

// A camera frame buffer to fill: width x height 32-bit pixels without gaps.
struct CameraBufferTarget {
    uint8_t* pixels = nullptr;
    size_t byteCount = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// How the captured rows and pixels are turned on their way into the buffer.
struct CameraFlips {
    bool vertical = false;
    bool horizontal = false;
};

// A filled camera buffer as consumers read it: the last row is the top of the picture.
struct CameraFrameView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 4;
};

// A rectangle of buffer pixels, picture rows counted from the top: [xmin, xmax) x [ymin, ymax).
struct CameraRect {
    int32_t xmin = 0;
    int32_t xmax = 0;
    int32_t ymin = 0;
    int32_t ymax = 0;
};

// Copies the centre of a captured frame into a camera buffer: a larger frame is cropped to the buffer,
// a smaller one lands in the middle of it (the rest keeps its contents). A frame that is not BGRA, whose
// rows are shorter than its width or whose bytes end before its last row, and a buffer smaller than its
// size, are dropped (false) without touching the buffer.
[[nodiscard]] bool copyCapturedFrame(const CapturedFrame& frame, const CameraBufferTarget& target, CameraFlips flips);

// Writes the bytes / 4 words of src to dst in reverse order; dst and src may be unaligned.
void reverseCopy32(uint8_t* dst, const uint8_t* src, size_t bytes);

// Writes the pixels of rect (clipped to the buffer) as 0xFFRRGGBB values row after row; returns how
// many were written. out must hold the clipped rectangle's pixel count.
size_t copyRectToPixels(const CameraFrameView& frame, CameraRect rect, uint32_t* out);

}  // namespace lumio::media
