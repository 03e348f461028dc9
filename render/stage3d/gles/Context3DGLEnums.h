#pragma once

#include "platform/gl/GLDispatch.h"

#include <cstdint>

namespace lumio {

// The GL enums of the core's blend factor, compare mode and stencil action numbers; codes outside
// the tables answer the first row.
[[nodiscard]] GLenum glBlendFactorOf(uint32_t factor);
[[nodiscard]] GLenum glCompareOf(uint32_t compare);
[[nodiscard]] GLenum glStencilActionOf(uint32_t action);

// The GL storage of a core texture format: internal format, pixel format and type (all 0: the
// format is not made as a plain GL texture).
struct GLTextureFormat {
    GLenum internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
};

// The table of the device's ES major version; every uncompressed format GL gets as RGBA-ordered
// bytes (BGRA sources are swapped on upload).
[[nodiscard]] GLTextureFormat glTextureFormatOf(uint32_t format, int32_t apiMajor);

}  // namespace lumio
