#pragma once

#include "media/decoding/AudioSpeedAdjuster.h"

namespace lumio {

// Drops every step-th frame (both samples of a stereo frame), starting with the first: quick, and
// fine for a backlog of music where a lost frame in hundreds is not heard. Holds nothing back.
class SampleDropAdjuster final : public AudioSpeedAdjuster {
public:
    int32_t takePending(int16_t* out, int32_t maxSamples) override;
    int32_t process(int16_t* samples, int32_t frameCount, int32_t step, int32_t capacityBytes, uint8_t format) override;
};

}  // namespace lumio
