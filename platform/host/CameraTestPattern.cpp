/*
 * Draws a moving test picture from the size and frame number alone, with no state kept between
 * frames. The drawing takes the square's place from the same two functions callers can ask, so
 * their answers match the pixels.
 */
#include "platform/host/CameraTestPattern.h"

#include <algorithm>
#include <cstring>

namespace host {

int32_t CameraTestPattern::blockSide(int32_t width, int32_t height) { return std::max(std::min(width, height) / 4, 1); }

int32_t CameraTestPattern::blockLeft(int32_t width, int32_t height, uint64_t frame) {
    const int32_t side = blockSide(width, height);
    // The left edge runs from 0 to width - side. At 640x480 the side is 120, giving 521 positions
    // and a step of 20: frame 26 is at 520, frame 27 at 540 % 521 = 19, so a new pass need not
    // begin at 0.
    const uint64_t positions = static_cast<uint64_t>(std::max(width - side + 1, 1));
    const uint64_t step = static_cast<uint64_t>(std::max(width / 32, 1));
    return static_cast<int32_t>(frame * step % positions);
}

void CameraTestPattern::draw(uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerRow, uint64_t frame) {
    const int32_t side = blockSide(width, height);
    const int32_t left = blockLeft(width, height, frame);
    const int32_t top = (height - side) / 2;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are bytesPerRow apart, which must be at least width * 4; padding beyond that is
        // left untouched.
        uint8_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(bytesPerRow);
        const bool upper = y < height / 2;
        const bool inBlockRows = y >= top && y < top + side;
        for (int32_t x = 0; x < width; ++x) {
            uint32_t colour = upper ? (x < width / 2 ? kTopLeft : kTopRight) : (x < width / 2 ? kBottomLeft : kBottomRight);
            if (inBlockRows && x >= left && x < left + side) colour = kBlock;
            // 0xAARRGGBB stored little-endian: blue, green, red, alpha.
            const uint8_t bgra[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                                     static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 24)};
            std::memcpy(row + static_cast<size_t>(x) * 4, bgra, 4);
        }
    }
}

}  // namespace host
