#include "media/decoding/AudioSpeedAdjuster.h"

#include <algorithm>

#include "media/decoding/PcmBufferQueue.h"

namespace lumio {

int32_t AudioSpeedAdjuster::processBuffer(PcmBuffer& buffer, int32_t frameCount, int32_t step, uint8_t format) {
    // The buffers' blocks come from operator new[], aligned for any scalar.
    return process(reinterpret_cast<int16_t*>(buffer.data), frameCount, step, buffer.capacity, format);
}

int32_t AudioSpeedAdjuster::framesIn(int32_t capacityBytes, uint8_t format) {
    return std::max(capacityBytes, 0) / (2 * channelsOf(format));
}

}  // namespace lumio
