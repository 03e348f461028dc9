#pragma once

#include <cstddef>
#include <cstdint>

#include "render/stage3d/zud/ZudFormat.h"

namespace lumio {

// The header of the reader's output: the 52-byte legacy PVR texture header (version 2), every field a
// 32-bit little-endian word.
inline constexpr size_t kZudPvrHeaderBytes = 52;
inline constexpr uint32_t kZudPvrMagic = 0x21525650;  // "PVR!" in byte order
// Flags above the pixel type.
inline constexpr uint32_t kZudPvrMipmapped = 0x100;
inline constexpr uint32_t kZudPvrCubeMap = 0x1000;
inline constexpr uint32_t kZudPvrLumaChroma = 0x20000;  // ours: formats 10 and 11, tested by the upload

// What the header tells, all of it settled by the reader before the header is written.
struct ZudPvrHeaderFields {
    uint32_t formatByte = 0;  // format code in bits 0-6, cube map in bit 7
    ZudTarget target = ZudTarget::dxt;
    bool hasAlpha = false;
    int32_t levelCount = 1;
    int32_t log2Width = 0;
    int32_t log2Height = 0;
    uint64_t outputSize = kZudPvrHeaderBytes;  // header included, below 2^32 - 1
};

// Writes the 52 header bytes at out.
void writeZudPvrHeader(const ZudPvrHeaderFields& fields, uint8_t* out);

}  // namespace lumio
