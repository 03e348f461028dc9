#include "media/decoding/SampleDropAdjuster.h"

#include <algorithm>

namespace lumio {

int32_t SampleDropAdjuster::takePending(int16_t* out, int32_t maxSamples) {
    (void)out;
    (void)maxSamples;
    return 0;
}

int32_t SampleDropAdjuster::process(int16_t* samples, int32_t frameCount, int32_t step, int32_t capacityBytes,
                                    uint8_t format) {
    if (step <= 0) return std::max(frameCount, 0);
    // A block never reaches past its room.
    const int32_t frames = std::clamp(frameCount, 0, framesIn(capacityBytes, format));
    const int32_t channels = channelsOf(format);
    int32_t kept = 0;
    for (int32_t i = 0; i < frames; ++i) {
        if (i % step == 0) continue;
        std::copy_n(samples + ptrdiff_t{i} * channels, channels, samples + ptrdiff_t{kept} * channels);
        ++kept;
    }
    return kept;
}

}  // namespace lumio
