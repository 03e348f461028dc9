#pragma once

#include <cstdint>
#include <memory>

#include <mad.h>

namespace lumio::media {

// The result of one Mp3Decoder::decode.
enum class Mp3Status : int32_t {
    // A frame was processed: its samples are in the caller's buffer, or it produced nothing because
    // its audio data failed for good.
    frameDone = 0,
    needsInput = 1,
    // No frame where one was expected; the next call searches on.
    lostSync = 2,
    // The stream cannot be decoded: the caller drops the decoder.
    fatal = 3,
    noSamples = 4,
};

// Decodes MPEG audio (MPEG-1, 2 and 2.5, Layers I to III) into interleaved signed 16-bit samples, one
// frame per call, over the MPEG decoder library. The input is read where it lies: the bytes handed to
// feed must stay valid until decoded or until rebase moves the decoder onto their new place. Only a
// frame cut off at the end of the input is copied, into the carry, which the next feed completes.
class Mp3Decoder {
public:
    // Room for the samples of the largest frame: 1152 stereo sample frames.
    static constexpr int32_t kMaxFrameBytes = 1152 * 4;

    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Fresh decoder state, no input, no carry.
    void reset();
    // Hands length bytes over; answers the bytes taken (all, or 0 for an empty feed).
    int32_t feed(int32_t length, const uint8_t* bytes);
    // The input is the end of the sound: the frame waiting in the carry gets the library's guard
    // bytes so that it decodes too. Answers false when there is nothing left to finish.
    bool finishInput();
    // Decodes the next frame into output (capacity bytes, at least kMaxFrameBytes). produced is always
    // written; rate and channels only when a frame header was read.
    [[nodiscard]] Mp3Status decode(int16_t* output, int32_t capacity, int32_t& produced, int32_t& rate,
                                   int32_t& channels);
    // The sound's data block moved from oldData (oldLength bytes) to newData.
    void rebase(const uint8_t* oldData, int32_t oldLength, const uint8_t* newData);
    // True when the current input lies inside [data, data + length).
    [[nodiscard]] bool usesBuffer(const uint8_t* data, int32_t length) const;

    // libmad's samples (28 fractional bits) to 16 bits, rounded and clamped.
    [[nodiscard]] static int16_t toPcm16(mad_fixed_t sample);

private:
    void finish();
    // Keeps the bytes from the current frame to the end of the input in the carry.
    void keepTail();

    mad_stream stream_{};
    mad_frame frame_{};
    mad_synth synth_{};
    bool hasInput_ = false;
    bool initialised_ = false;
    int32_t pcmPos_ = 0;
    int32_t pcmLen_ = 0;
    // Bytes of a cut-off frame waiting for the next feed.
    int32_t carryLen_ = 0;
    std::unique_ptr<uint8_t[]> carryBuf_;
    int32_t carryCap_ = 0;
    int32_t carryUsed_ = 0;
    // The carry already ends in guard bytes.
    bool guardSupplied_ = false;
};

}  // namespace lumio::media
