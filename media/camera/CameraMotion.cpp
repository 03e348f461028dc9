/*
 * Measures movement between two camera frames and turns it into an activity level. frameSimilarity
 * scores the frames block by block and lets the busiest block decide, so a small moving object is
 * not averaged away by a still background; activityFromSimilarity then scales that result.
 */
#include "media/camera/CameraMotion.h"

#include <algorithm>
#include <cstdlib>

namespace lumio::media {

namespace {

constexpr int32_t kMotionBlock = 16;
constexpr int32_t kMotionColourThreshold = 16;

bool pixelChanged(const uint8_t* a, const uint8_t* b) {
    for (int32_t channel = 0; channel < 3; ++channel) {
        // The limit is exclusive: 100 to 116 is unchanged, 100 to 117 is changed. A fourth byte is
        // never compared.
        if (std::abs(static_cast<int32_t>(a[channel]) - static_cast<int32_t>(b[channel])) > kMotionColourThreshold) return true;
    }
    return false;
}

}  // namespace

int32_t frameSimilarity(const CameraFrameView& previous, const CameraFrameView& current) {
    if (previous.pixels == nullptr || current.pixels == nullptr || previous.width != current.width ||
        previous.height != current.height || previous.bytesPerPixel != current.bytesPerPixel || current.bytesPerPixel < 3 ||
        current.width <= 0 || current.height <= 0) {
        return -1;
    }
    const size_t stride = static_cast<size_t>(current.width) * static_cast<size_t>(current.bytesPerPixel);
    int32_t mostChangedPercent = 0;
    for (int32_t top = 0; top < current.height; top += kMotionBlock) {
        for (int32_t left = 0; left < current.width; left += kMotionBlock) {
            const int32_t bottom = std::min(top + kMotionBlock, current.height);
            const int32_t right = std::min(left + kMotionBlock, current.width);
            int32_t changed = 0;
            for (int32_t y = top; y < bottom; ++y) {
                const size_t row = static_cast<size_t>(y) * stride;
                for (int32_t x = left; x < right; ++x) {
                    const size_t at = row + static_cast<size_t>(x) * static_cast<size_t>(current.bytesPerPixel);
                    if (pixelChanged(previous.pixels + at, current.pixels + at)) ++changed;
                }
            }
            // Edge blocks are divided by their real area. At 160 x 120 the bottom blocks are 16 x
            // 8, so 32 changed pixels give 3200 / 128 = 25 percent.
            mostChangedPercent = std::max(mostChangedPercent, changed * 100 / ((bottom - top) * (right - left)));
        }
    }
    return 100 - mostChangedPercent;
}

int32_t activityFromSimilarity(int32_t similarity) {
    const int32_t scaled = (100 - similarity) * 100;
    // Similarity 75 gives 2500 / 60 = 41; from 39 down the quotient would pass 100, so it is
    // capped here.
    if (scaled > 6059) return 100;
    return std::max(scaled / 60, 0);
}

}  // namespace lumio::media
