#pragma once

#include <cstdint>
#include <vector>

#include "render/stage3d/zud/ZudFormat.h"

namespace zudpack {

// Encodes width x height pixels of a format (rows of width x zudJxrPixelBytes bytes, as the format lays
// them out) as a lossless JPEG XR image with jxrlib's encoder. False when the library refuses.
[[nodiscard]] bool encodeJxr(lumio::ZudJxrFormat format, int32_t width, int32_t height,
                             const std::vector<uint8_t>& pixels, std::vector<uint8_t>& out);

// Encodes bytes as a packed stream: the 5-byte LZMA properties, then raw LZMA1 data (liblzma).
[[nodiscard]] bool encodeLzma(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out);

}  // namespace zudpack
