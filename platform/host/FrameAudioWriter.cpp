#include "platform/host/FrameAudioWriter.h"

#include <algorithm>
#include <vector>

namespace host {

FrameAudioWriter::FrameAudioWriter(const VirtualClock& clock, std::unique_ptr<platform::AudioSink> sink)
    : clock_(clock), sink_(std::move(sink)) {}

void FrameAudioWriter::writeThroughFrame(uint64_t frame) {
    // Counted from the start each time, so the per-frame rounding never adds up.
    const uint32_t fps = clock_.framesPerSecond();
    const uint64_t intervals = frame + 1;
    const uint64_t due = intervals / fps * kFormat.sampleRate + intervals % fps * kFormat.sampleRate / fps;
    if (due <= written_) return;
    std::vector<uint8_t> bytes((due - written_) * kFormat.bytesPerFrame(), 0);
    if (mixer_) mixer_(bytes);
    if (sink_) sink_->play(bytes);
    written_ = due;
}

}  // namespace host
