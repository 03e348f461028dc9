#pragma once

#include <cstdint>
#include <vector>

namespace zudpack {

// The JPEG XR pixel formats of a ZUD file, by the last byte of their identifier.
enum class JxrFormat : uint8_t { Gray8 = 0x08, Bgr555 = 0x09, Bgr565 = 0x0a, Bgr24 = 0x0c, Bgra32 = 0x0f };

[[nodiscard]] int32_t jxrPixelBytes(JxrFormat format);

// Encodes width x height pixels of a format (rows of width x jxrPixelBytes bytes, as the format lays
// them out) as a lossless JPEG XR image with jxrlib's encoder. False when the library refuses.
[[nodiscard]] bool encodeJxr(JxrFormat format, int32_t width, int32_t height, const std::vector<uint8_t>& pixels,
                             std::vector<uint8_t>& out);

// Encodes bytes as a packed stream: the 5-byte LZMA properties, then raw LZMA1 data (liblzma).
[[nodiscard]] bool encodeLzma(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out);

}  // namespace zudpack
