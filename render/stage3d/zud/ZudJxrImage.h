#pragma once

#include <cstdint>

#include "render/bitmap/decode/JxrImage.h"
#include "render/stage3d/zud/ZudEndpointScatter.h"

namespace lumio {

// A JPEG XR image inside a ZUD file (a level image or an endpoint image), decoded to its samples.
struct ZudJxrImage {
    JxrSamples samples;

    [[nodiscard]] ZudDecodedImage view() const {
        return {samples.width, samples.height, static_cast<ZudJxrFormat>(samples.pixelFormat), samples.bytes.data()};
    }
};

// Decodes the length bytes at data as a JPEG XR image that must have exactly the given pixel format
// and be no larger than maxWidth x maxHeight. False when it does not open or decode, or is refused.
[[nodiscard]] bool decodeZudJxrImage(const uint8_t* data, uint64_t length, ZudJxrFormat format, int32_t maxWidth,
                                     int32_t maxHeight, ZudJxrImage& image);

// Writes the level image of a format code (0 and 1: 32-bit pixels; 6 and 8: 16-bit pixels, rows
// reversed) into the level's output at out, rows of the image's own width; room is the output left
// from the level's start, and no write goes beyond it.
void writeZudLevelImage(int32_t code, const ZudDecodedImage& image, uint8_t* out, uint64_t room);

}  // namespace lumio
