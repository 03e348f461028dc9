#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "media/codecs/SoundDecompressor.h"

namespace lumio::media {

// The sound a script generates: "sampleData" handlers write float pairs, which wait in a ring of
// 16-bit stereo frames until the mixer pulls them. The ring is written on the player's thread and
// read on the device's; its lock guards the indices and the copies. An empty ring plays silence until
// the script has ended the sound.
class GeneratedSoundDecompressor final : public SoundDecompressor {
public:
    static constexpr int32_t kRingFrames = 44100;
    // The ring size before the first write sizes it.
    static constexpr int32_t kUnsizedRing = 88200;

    int32_t decompress(int16_t* destination, int32_t frames) override;
    [[nodiscard]] int32_t samplesAvailable() const override { return available(); }

    // Frames waiting in the ring.
    [[nodiscard]] int32_t available() const;
    // The position the next "sampleData" event reports, in frames.
    [[nodiscard]] double position() const;
    // Whether the script should be asked for more now.
    [[nodiscard]] bool wantsData() const;
    // Stores the frames of samples (float pairs, left then right); mixerFrames is the mixer's buffer
    // frames times its buffer count, the least the ring should hold.
    void write(std::span<const float> samples, int32_t mixerFrames);
    void reset(bool clearEnded);
    void end() { ended_ = true; }
    [[nodiscard]] bool ended() const { return ended_; }

private:
    mutable std::mutex ringLock_;
    std::vector<int16_t> ring_ = std::vector<int16_t>(static_cast<size_t>(kRingFrames) * 2);
    int64_t lag_ = 0;
    int64_t consumed_ = 0;
    bool ended_ = false;
    int32_t writeIndex_ = 0;
    int32_t readIndex_ = 0;
    int32_t available_ = 0;
    int32_t ringSize_ = kUnsizedRing;
    int32_t largestWrite_ = 0;
};

}  // namespace lumio::media
