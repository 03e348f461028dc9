/*
 * Works out when queued audio starts and how much of it is still unheard, from byte counts and the
 * stream's byte rate, and scales samples in place.
 */
#include "platform/os/AudioQueueTiming.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/os/Clocks.h"

namespace platform {

uint64_t queuedStartMicros(const AudioStreamFormat& format, uint64_t bytesAhead) {
    const uint64_t bytesPerSecond = uint64_t{format.sampleRate} * format.bytesPerFrame();
    const uint64_t now = mediaMicros();
    // At 44100 Hz and 4 bytes a frame, 88200 bytes ahead add 500000 microseconds. A format with a
    // zero rate would divide by zero, so it starts now.
    return bytesPerSecond == 0 ? now : now + bytesAhead * 1'000'000 / bytesPerSecond;
}

uint64_t unheardBytes(const AudioQueueBuffer& buffer, uint64_t filledBytes, uint64_t bytesPerSecond,
                      uint64_t nowMicros) {
    const uint64_t start = buffer.startMicros;
    // A start of 0 means unknown and counts nothing as played. A start still to come does the
    // same, as the unsigned difference would wrap.
    const uint64_t played = start != 0 && nowMicros > start ? (nowMicros - start) * bytesPerSecond / 1'000'000 : 0;
    return filledBytes - std::min(played, filledBytes);
}

void applyQueueGain(AudioQueueBuffer& buffer, const AudioStreamFormat& format, float gain) {
    if (gain >= 1.0f) return;
    // Gains in 1/65536 steps keep the scaling exact for 0 and 1 and cheap in between.
    const auto scale = static_cast<int32_t>(std::lround(double(gain > 0 ? gain : 0) * 65536.0));
    // With gain 0.5 the scale is 32768, so 1000 becomes 500; the shift rounds down, so -1 stays
    // -1. Samples of other widths are left unscaled.
    if (format.bitsPerChannel == 16) {
        // An odd last byte is left alone, and memcpy avoids assuming that the data is aligned.
        for (uint32_t at = 0; at + 2 <= buffer.byteSize; at += 2) {
            int16_t sample;
            std::memcpy(&sample, buffer.data + at, 2);
            sample = static_cast<int16_t>((int32_t{sample} * scale) >> 16);
            std::memcpy(buffer.data + at, &sample, 2);
        }
    } else if (format.bitsPerChannel == 8) {
        for (uint32_t at = 0; at < buffer.byteSize; ++at) {
            const auto sample = static_cast<int8_t>(buffer.data[at]);
            buffer.data[at] = static_cast<uint8_t>(static_cast<int8_t>((int32_t{sample} * scale) >> 16));
        }
    }
}

}  // namespace platform
