#pragma once

#include <cstdint>

namespace lumio {

// One row of pixels to convert, copy or composite. x advances by one per pixel for the ordered dither.
struct RowJob {
    void* destination = nullptr;
    const void* source = nullptr;
    int32_t count = 0;
    int32_t y = 0;
    int32_t x = 0;
};

using RowProc = void (*)(RowJob& job);

// Surface formats (0 RGB555, 1 XRGB32, 2 PARGB32) count three; rowProcTable[destination * 3 + source].
inline constexpr int32_t kSurfaceFormatCount = 3;
[[nodiscard]] RowProc rowProcFor(uint32_t destinationFormat, uint32_t sourceFormat);

void rowCopy16(RowJob& job);
void rowCopy32(RowJob& job);
void rowExpand16To32(RowJob& job);
void rowForceOpaque32(RowJob& job);
void rowBlendOver32(RowJob& job);
void rowDither32To16(RowJob& job);
void rowBlendDither32To16(RowJob& job);
// Scales each pixel by the alpha of its mask pixel (premultiplied 32-bit both).
void rowAlphaMask(uint32_t* pixels, const uint32_t* mask, int32_t count);

// The ordered dither matrix of 32-to-16-bit conversions, [y & 3][x & 3].
[[nodiscard]] uint32_t rowDitherAt(int32_t y, int32_t x);

}  // namespace lumio
