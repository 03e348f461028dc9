#pragma once

#include <cstdint>
#include <span>

#include "media/sound/CSoundChannel.h"

namespace lumio::media {

// The sample routines of the mixing pass, on channel buffers in a definition's format.
namespace mixing {

// Scales frames44 (44.1 kHz) frames of samples from startPos44 by the envelope's levels, ramping
// linearly between points and holding the first and last levels outside them.
void applyEnvelope(uint32_t format, uint8_t* samples, int32_t frames44, int32_t startPos44,
                   std::span<const EnvelopePoint> points);
// Brings frames source frames of the channel's definition format to 44.1 kHz 16-bit stereo in place
// (the buffer holds room for the result). Rates double with the average of neighbouring frames, the
// previous buffer's last frame standing before the first.
void convertToOutput(CSoundChannel& channel, uint8_t* samples, int32_t frames);
// Sums the channel buffers into output with saturation; more than two go through the accumulator.
void sumChannels(std::span<int16_t* const> buffers, int16_t* output, int32_t samples, std::span<int32_t> accumulator);

}  // namespace mixing

}  // namespace lumio::media
