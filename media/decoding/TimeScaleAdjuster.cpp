#include "media/decoding/TimeScaleAdjuster.h"

#include <algorithm>

#include "media/codecs/SoundDefinition.h"

namespace lumio {

int32_t TimeScaleAdjuster::process(int16_t* samples, int32_t frameCount, int32_t step, int32_t capacityBytes,
                                   uint8_t format) {
    frameCount = std::max(frameCount, 0);
    if (step == 0 && !stretcher_.active()) return frameCount;
    if (frameCount > kMaxFrames) return 0;
    const int32_t channels = channelsOf(format);
    const int32_t rate = media::SoundDefinition::streamRateOf(format);
    // Frames held for another format would play wrongly; the stretcher starts over as well.
    if (channels != channels_ || rate != rate_) held_.clear();
    channels_ = channels;
    rate_ = rate;
    const int32_t room = framesIn(capacityBytes, format);
    frameCount = std::min(frameCount, room);
    speed_ = media::StreamStretcher::speedForFactor(step);
    (void)stretcher_.process(samples, frameCount, channels, rate, step, produced_);
    held_.insert(held_.end(), produced_.begin(), produced_.end());
    const int32_t given = std::min(static_cast<int32_t>(held_.size()) / channels, room);
    const auto givenSamples = static_cast<ptrdiff_t>(given) * channels;
    std::copy_n(held_.begin(), givenSamples, samples);
    held_.erase(held_.begin(), held_.begin() + givenSamples);
    return given;
}

int32_t TimeScaleAdjuster::takePending(int16_t* out, int32_t maxSamples) {
    if (!stretcher_.active()) return 0;
    const auto heldCount = static_cast<int32_t>(held_.size());
    const int32_t total = heldCount + stretcher_.pendingFrames() * channels_;
    if (out == nullptr || maxSamples < total) return total;
    std::copy(held_.begin(), held_.end(), out);
    stretcher_.copyPendingFrames(out + heldCount);
    held_.clear();
    stretcher_ = media::StreamStretcher{};
    return total;
}

}  // namespace lumio
