#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

struct PcmBuffer;

// Plays audio slightly faster by shortening blocks of 16-bit PCM in place: a step n removes about one
// frame in n (step 0 leaves the block alone). The format is the stream's audio header byte: bit 0
// stereo, bits 2-3 the rate index, bits 4-7 the codec (the voice codecs fix their own rate).
class AudioSpeedAdjuster {
public:
    // Blocks longer than this are not processed.
    static constexpr int32_t kMaxFrames = 4096;

    virtual ~AudioSpeedAdjuster() = default;

    // process over the buffer's samples, with the buffer's room as the block's capacity.
    virtual int32_t processBuffer(PcmBuffer& buffer, int32_t frameCount, int32_t step, uint8_t format);
    // Samples the adjuster holds back, interleaved: their count. With out and room for all of them
    // (maxSamples) they are copied there and the adjuster lets go of them; with less room nothing is
    // copied or taken.
    virtual int32_t takePending(int16_t* out, int32_t maxSamples) = 0;
    // Shortens the frameCount frames at samples (room for capacityBytes) and answers the frames left
    // there.
    virtual int32_t process(int16_t* samples, int32_t frameCount, int32_t step, int32_t capacityBytes,
                            uint8_t format) = 0;

protected:
    [[nodiscard]] static int32_t channelsOf(uint8_t format) { return (format & 1) != 0 ? 2 : 1; }
    // The frames of 16-bit samples that fit capacityBytes.
    [[nodiscard]] static int32_t framesIn(int32_t capacityBytes, uint8_t format);
};

// The adjuster a stream's audio path catches up with: the frame drop for stereo formats, the time
// scaler for mono ones. (The mixer always takes the time scaler.)
[[nodiscard]] std::unique_ptr<AudioSpeedAdjuster> streamSpeedAdjuster(uint8_t format);

}  // namespace lumio
