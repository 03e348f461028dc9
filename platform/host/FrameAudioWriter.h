#pragma once

#include "platform/os/AudioSink.h"
#include "platform/os/HostAudioQueue.h"
#include "platform/host/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace host {

// Sound on the virtual clock: after frame k the sink holds exactly the samples of the first k+1 frame
// intervals, (k+1) × rate / fps sample frames, whatever the rounding of each interval. The mixer fills
// them; until one is attached the sink gets silence.
class FrameAudioWriter {
public:
    // Fills the buffer with the next sample frames of the stream (interleaved, in the writer's format).
    using Mixer = std::function<void(std::span<uint8_t> bytes)>;

    static constexpr platform::AudioStreamFormat kFormat{44100, 2, 16};

    FrameAudioWriter(const VirtualClock& clock, std::unique_ptr<platform::AudioSink> sink);

    void attachMixer(Mixer mixer) { mixer_ = std::move(mixer); }
    // Writes the samples due by the end of the given frame's interval.
    void writeThroughFrame(uint64_t frame);
    [[nodiscard]] uint64_t sampleFramesWritten() const { return written_; }

private:
    const VirtualClock& clock_;
    std::unique_ptr<platform::AudioSink> sink_;
    Mixer mixer_;
    uint64_t written_ = 0;
};

}  // namespace host
