#pragma once

#include <cstdint>

#include "render/bitmap/decode/JxrImage.h"
#include "render/stage3d/zud/ZudEndpointScatter.h"

namespace lumio {

// One decode of a JPEG XR image of a ZUD file: where its bytes lie in the file, the pixel format it
// must have and the largest size it may have.
struct ZudImageRequest {
    const uint8_t* bytes = nullptr;
    uint64_t length = 0;
    ZudJxrFormat format = ZudJxrFormat::None;
    int32_t maxWidth = 0;
    int32_t maxHeight = 0;
    bool operator==(const ZudImageRequest&) const = default;
};

// A JPEG XR image inside a ZUD file (a level image or an endpoint image), decoded to its samples.
struct ZudJxrImage {
    JxrSamples samples;

    [[nodiscard]] ZudDecodedImage view() const {
        return {samples.width, samples.height, static_cast<ZudJxrFormat>(samples.pixelFormat), samples.bytes.data()};
    }
};

// Decodes the request's bytes as a JPEG XR image that must have exactly its pixel format and be no
// larger than its largest size. False when it does not open or decode, or is refused.
[[nodiscard]] bool decodeZudJxrImage(const ZudImageRequest& request, ZudJxrImage& image);

// Writes the level image of a format code (0 and 1: 32-bit pixels; 6 and 8: 16-bit pixels, rows
// reversed) into the level's output at out, rows of the image's own width; room is the output left
// from the level's start, and no write goes beyond it.
void writeZudLevelImage(int32_t code, const ZudDecodedImage& image, uint8_t* out, uint64_t room);

}  // namespace lumio
