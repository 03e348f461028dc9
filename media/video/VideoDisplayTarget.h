#pragma once

#include <cstdint>

namespace lumio {

class NativeBitmapData;

// What a video source draws its pictures into: the display object's picture bitmap and the video
// flags of the character it shows.
class VideoDisplayTarget {
public:
    virtual ~VideoDisplayTarget() = default;
    // Bit 0 smoothing, bits 1 to 3 the deblocking level.
    [[nodiscard]] virtual uint8_t videoFlags() const = 0;
    // The bitmap a picture of width x height is drawn into, made or resized for that size; null when
    // there is none to draw into.
    [[nodiscard]] virtual NativeBitmapData* prepareOutput(int32_t width, int32_t height) = 0;
    // The picture of width x height was drawn into the bitmap.
    virtual void pictureDrawn(int32_t width, int32_t height) = 0;
};

}  // namespace lumio
