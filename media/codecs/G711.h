#pragma once

#include <array>
#include <cstdint>

namespace lumio::media {

// Telephone speech at one byte a sample: 16-bit linear samples to and from A-law and mu-law codes, in
// the standard's integer form.
[[nodiscard]] uint8_t linearToAlaw(int16_t sample);
[[nodiscard]] int16_t alawToLinear(uint8_t code);
[[nodiscard]] uint8_t linearToUlaw(int16_t sample);
[[nodiscard]] int16_t ulawToLinear(uint8_t code);

// Fills the gaps of lost G.711 frames with speech made from the recent signal: the last pitch
// periods repeated with overlap-added joins, fading by a fifth a frame from the second lost frame on
// and silent from the seventh, and blended into the next good frame. Its output trails its input by
// kDelay samples. The history keeps kDelay samples more than the largest frame, so that a frame of
// any allowed size leaves it whole. No allocation after construction.
class LossConcealer {
public:
    static constexpr int32_t kMaxFrame = 990;
    static constexpr int32_t kDelay = 30;

    LossConcealer() { reset(80); }

    // Silent history and frames of frameSize samples (1 to kMaxFrame).
    void reset(int32_t frameSize);
    [[nodiscard]] int32_t frameSize() const { return frameSize_; }
    // A good frame of frameSize samples arrived; on return the buffer holds the frame to play.
    void addToHistory(int16_t* frame);
    // A frame is missing; on return the buffer holds frameSize samples to play in its place.
    void conceal(int16_t* frame);
    // The stream has ended: out receives the kDelay samples still held back, and the history goes on as
    // if that many samples of silence had come after the last frame.
    void releaseDelayed(int16_t* out);

private:
    static constexpr int32_t kCorrLen = 640;
    static constexpr int32_t kCorrBufLen = 700;
    static constexpr int32_t kPitchRange = 40;
    static constexpr int32_t kPitchMax = 60;
    static constexpr int32_t kEndOverlapStep = 16;
    static constexpr int32_t kMaxErased = 6;

    [[nodiscard]] int32_t findPitch() const;
    // Copies n samples of the repeated pitch periods into out, going round them.
    void readPitch(int16_t* out, int32_t n);
    // The last overlap samples of the new pitch buffer start: the saved tail faded into them.
    void joinTail();
    void scale(int16_t* frame) const;
    void saveFrame(int16_t* frame);

    int32_t erasedCount_ = 0;
    int32_t overlapLen_ = 0;
    int32_t pitchOffset_ = 0;
    int32_t pitch_ = 0;
    int32_t pitchBufLen_ = 0;
    int32_t frameSize_ = 0;
    double attenuationStep_ = 0;
    std::array<int16_t, kMaxFrame> pitchBuf_{};
    std::array<int16_t, kDelay> lastTail_{};
    std::array<int16_t, kMaxFrame + kDelay> history_{};
};

}  // namespace lumio::media
