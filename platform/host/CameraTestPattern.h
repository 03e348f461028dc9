#pragma once

#include <cstdint>

namespace host {

// The picture a synthetic camera shows: four coloured quarters (top-left red, top-right green,
// bottom-left blue, bottom-right yellow; the split at width / 2 and height / 2) under a white square of
// side min(width, height) / 4 (at least 1), centred vertically, that moves right by max(1, width / 32)
// pixels a frame and starts over at the left once it would leave the picture. Pixels are opaque BGRA.
struct CameraTestPattern {
    static constexpr uint32_t kTopLeft = 0xFFC82828;
    static constexpr uint32_t kTopRight = 0xFF28C828;
    static constexpr uint32_t kBottomLeft = 0xFF2828C8;
    static constexpr uint32_t kBottomRight = 0xFFC8C828;
    static constexpr uint32_t kBlock = 0xFFFFFFFF;

    // The square's left edge in frame number `frame`.
    [[nodiscard]] static int32_t blockLeft(int32_t width, int32_t height, uint64_t frame);
    [[nodiscard]] static int32_t blockSide(int32_t width, int32_t height);
    // Draws frame number `frame` into rows of bytesPerRow bytes.
    static void draw(uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerRow, uint64_t frame);
};

}  // namespace host
