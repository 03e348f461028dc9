/*
 * Tells image files apart by their leading bytes, checking the length before each compare so that
 * short data is not overread. The four kinds differ in their first byte, so the order of the tests
 * is free.
 */
#include "render/bitmap/decode/ImageKind.h"

#include <cstring>

namespace lumio {

ImageKind sniffImageKind(const uint8_t* data, int32_t length) {
    static constexpr uint8_t kPng[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    static constexpr uint8_t kJpegXr[4] = {0x49, 0x49, 0xBC, 0x01};
    if (data == nullptr) return ImageKind::Jpeg;
    if (length >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageKind::Png;
    if (length >= 6 && (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
        return ImageKind::Gif;
    }
    if (length >= 4 && std::memcmp(data, kJpegXr, 4) == 0) return ImageKind::JpegXr;
    if (length >= 3 && std::memcmp(data, "ZUD", 3) == 0) return ImageKind::Zud;
    return ImageKind::Jpeg;
}

}  // namespace lumio
