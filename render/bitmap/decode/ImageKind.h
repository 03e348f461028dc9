#pragma once

#include <cstdint>

namespace lumio {

// The kinds of image data a bitmap record may hold; None means nothing to decode.
enum class ImageKind : uint32_t {
    None = 0,
    Gif = 1,
    Png = 2,
    Jpeg = 3,
    JpegXr = 4,
    Zud = 5,
    Lossless = 6,
};

// The kind of image file data by its first bytes: PNG, GIF, JPEG XR and ZUD signatures; JPEG otherwise.
[[nodiscard]] ImageKind sniffImageKind(const uint8_t* data, int32_t length);

}  // namespace lumio
