#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

// YUV to RGB by table: each of Y, Cr and Cb looks up a packed partial sum of blue (bits 2-9), green
// (12-19) and red (22-29), each field with two guard bits above it, so that a pixel costs three loads,
// two additions and one test of the guard bits; only pixels that leave 0..255 in some channel take
// the clamp. The chroma tables carry a bias of 256 in every field so that negative contributions are
// stored as non-negative field values; the sum takes the two biases off again.
class YuvToRgbConverter {
public:
    // Tables for the colour matrix (1 BT.709, 2 SMPTE 240M, 3 FCC, any other BT.601) and range. Null
    // when memory runs out.
    [[nodiscard]] static std::unique_ptr<YuvToRgbConverter> create(int32_t matrix, bool fullRange);

    // Rebuilds the tables for another matrix or range; nothing when both equal the last build's.
    void rebuild(int32_t matrix, bool fullRange);

    // The packed, clamped sum of one pixel: red, green and blue in bits 22-29, 12-19 and 2-9.
    [[nodiscard]] uint32_t packedPixel(uint8_t y, uint8_t u, uint8_t v) const {
        const uint32_t sum = lumaTable_[y] + crTable_[v] + cbTable_[u] + kBiasRemoval;
        return (sum & kGuardBits) == 0 ? sum : clamp(sum);
    }
    [[nodiscard]] static uint32_t argbOf(uint32_t packed) {
        return 0xFF000000u | red(packed) << 16 | green(packed) << 8 | blue(packed);
    }
    [[nodiscard]] uint32_t argb(uint8_t y, uint8_t u, uint8_t v) const { return argbOf(packedPixel(y, u, v)); }
    // The premultiplied pixel under alpha a: 0 for a = 0, else each channel limited to a.
    [[nodiscard]] uint32_t argb(uint8_t y, uint8_t u, uint8_t v, uint8_t a) const;
    // 16-bit pixels: format 4 RGB555, any other RGB565 (whose lowest green bit is always 0).
    [[nodiscard]] uint16_t rgb16(uint8_t y, uint8_t u, uint8_t v, int32_t format) const;

    [[nodiscard]] int32_t matrix() const { return matrix_; }
    [[nodiscard]] bool fullRange() const { return fullRange_; }

private:
    YuvToRgbConverter() = default;

    static constexpr uint32_t kBiasRemoval = 0x7FDFF800u;  // minus the two chroma biases, 0x80200800
    static constexpr uint32_t kGuardBits = 0x40100400u;    // the low guard bit of each field
    [[nodiscard]] static uint32_t clamp(uint32_t sum);
    [[nodiscard]] static uint32_t red(uint32_t packed) { return (packed >> 22) & 0xFF; }
    [[nodiscard]] static uint32_t green(uint32_t packed) { return (packed >> 12) & 0xFF; }
    [[nodiscard]] static uint32_t blue(uint32_t packed) { return (packed >> 2) & 0xFF; }

    uint32_t lumaTable_[256] = {};
    uint32_t crTable_[256] = {};
    uint32_t cbTable_[256] = {};
    int32_t matrix_ = -1;  // unbuilt
    bool fullRange_ = false;
};

}  // namespace lumio
