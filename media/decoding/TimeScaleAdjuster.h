#pragma once

#include <cstdint>
#include <vector>

#include "media/codecs/TimeStretcher.h"
#include "media/decoding/AudioSpeedAdjuster.h"

namespace lumio {

// Compresses time without changing pitch: step n plays at speed n / (n - 1) through the pitch-keeping
// stretcher (stereo as mid and side), step 1 at speed 1 through it, step 0 passes the block unchanged
// until a stretch has begun and at speed 1 after. A new rate or channel count starts over. The
// stretcher works in whole blocks, so input waits for its block and output can run past the caller's
// room: what does not fit is held back and comes first in the next block.
class TimeScaleAdjuster final : public AudioSpeedAdjuster {
public:
    int32_t takePending(int16_t* out, int32_t maxSamples) override;
    int32_t process(int16_t* samples, int32_t frameCount, int32_t step, int32_t capacityBytes, uint8_t format) override;

    // The speed of the last block stretched (1 before any).
    [[nodiscard]] double speed() const { return speed_; }

private:
    media::StreamStretcher stretcher_;
    // Interleaved stretched frames beyond the last caller's room.
    std::vector<int16_t> held_;
    std::vector<int16_t> produced_;
    int32_t channels_ = 0;
    int32_t rate_ = 0;
    double speed_ = 1;
};

}  // namespace lumio
