#pragma once

#include <cstdint>
#include <span>

namespace lumio::media {

// Raw samples at sampleRate (float pairs in 16-bit units, left then right) to outFrames frames of
// 44.1 kHz 16-bit stereo through a windowed-sinc filter of 32 taps per phase (4 phases for 11025,
// 22050 and 88200 Hz, 64 for other rates; none at 44100 Hz, where each output is the frame read
// 31 frames before the newest). Output past the input is silence.
void resamplePcmTo44100(std::span<const float> input, int32_t sampleRate, int16_t* output, int32_t outFrames);

}  // namespace lumio::media
