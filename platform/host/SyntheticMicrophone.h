#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

namespace host {

// A sine tone for the synthetic microphone: "tone:FREQUENCY" or "tone:FREQUENCY:AMPLITUDE" (hertz and
// the peak sample value, 8192 by default).
struct SyntheticTone {
    static constexpr int32_t kDefaultAmplitude = 8192;
    double frequency = 0;
    int32_t amplitude = kDefaultAmplitude;
};

// The tone a microphone setting names; none for another setting (a file name).
[[nodiscard]] std::optional<SyntheticTone> parseSyntheticTone(std::string_view setting);
// Samples first .. first + count - 1 of the tone at rate: floor(amplitude x sin(2 pi f n / rate) + 0.5).
void drawSyntheticTone(const SyntheticTone& tone, int32_t rate, int64_t first, int16_t* samples, int32_t count);

// The microphone of the device profile without hardware: while it captures, block k of the capture is
// due when the engine's clock (which the headless host moves itself) has moved k blocks' time past the
// start, so a run captures the same samples at the same engine times whatever the machine's speed.
// The capture thread takes due blocks with readDue; the player's thread waits with catchUp until the
// blocks due now have been taken and handled.
class SyntheticMicrophone {
public:
    // Fills the block of the capture that starts at sample first.
    using BlockSource = std::function<void(int64_t first, int16_t* samples, int32_t count)>;

    // Starts a capture of blocks of blockSamples samples at rate Hz; a running capture restarts.
    void open(int32_t blockSamples, int32_t rate, BlockSource source);
    void close();
    [[nodiscard]] bool isOpen() const;

    // The next block when it is due (true); otherwise waits a millisecond of real time at most and
    // answers false. Entering it again tells that the last block was handled.
    [[nodiscard]] bool readDue(int16_t* samples);
    // Waits until every block due at the present time was read and handled (a second of real time at
    // most), so that the player sees the samples its clock has reached.
    void catchUp();

private:
    [[nodiscard]] int64_t dueBlocks() const;

    mutable std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
    int32_t blockSamples_ = 0;
    int32_t rate_ = 0;
    uint64_t startMicros_ = 0;
    BlockSource source_;
    int64_t read_ = 0;
    int64_t handled_ = 0;
};

}  // namespace host
