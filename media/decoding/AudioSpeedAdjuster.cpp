/*
 * Bridges the PCM buffers to the in-place process of the concrete adjusters, and picks the
 * adjuster from the stereo bit of the audio format byte.
 */
#include "media/decoding/AudioSpeedAdjuster.h"

#include <algorithm>

#include "media/decoding/PcmBufferQueue.h"
#include "media/decoding/SampleDropAdjuster.h"
#include "media/decoding/TimeScaleAdjuster.h"

namespace lumio {

int32_t AudioSpeedAdjuster::processBuffer(PcmBuffer& buffer, int32_t frameCount, int32_t step, uint8_t format) {
    // The buffers' blocks come from operator new[], aligned for any scalar.
    return process(reinterpret_cast<int16_t*>(buffer.data), frameCount, step, buffer.capacity, format);
}

int32_t AudioSpeedAdjuster::framesIn(int32_t capacityBytes, uint8_t format) {
    // Rounds down to whole frames: 4098 bytes of stereo give 1024, and a negative capacity counts
    // as 0.
    return std::max(capacityBytes, 0) / (2 * channelsOf(format));
}

std::unique_ptr<AudioSpeedAdjuster> streamSpeedAdjuster(uint8_t format) {
    if ((format & 1) != 0) return std::make_unique<SampleDropAdjuster>();
    return std::make_unique<TimeScaleAdjuster>();
}

}  // namespace lumio
