#include "media/capture/MicrophoneInstance.h"

#include <algorithm>

#include "media/microphone/MicrophoneCore.h"

namespace lumio::media {

MicrophoneInstance::MicrophoneInstance(MicrophoneCore& core, bool defaultRequested)
    : core_(core), defaultRequested_(defaultRequested) {
    core_.addClient(*this);
}

MicrophoneInstance::~MicrophoneInstance() {
    core_.removeClient(*this);
    core_.updateCapture(false);
}

void MicrophoneInstance::attachClip(const void* timeline) {
    {
        std::lock_guard hold(lock_);
        if (std::find(clips_.begin(), clips_.end(), timeline) == clips_.end()) clips_.push_back(timeline);
    }
    core_.updateCapture(false);
}

void MicrophoneInstance::setLoopBack(MicrophoneLoopBack* loopBack) {
    std::lock_guard hold(lock_);
    loopBack_ = loopBack;
}

void MicrophoneInstance::detachClip(const void* timeline) {
    if (!playsBackOn(timeline)) return;
    core_.updateCapture(true);
    MicrophoneLoopBack* loopBack = nullptr;
    {
        std::lock_guard hold(lock_);
        std::erase(clips_, timeline);
        loopBack = loopBack_;
    }
    // Nothing feeds the timeline any more: its speaker goes.
    if (loopBack != nullptr) loopBack->releaseTimeline(timeline);
}

bool MicrophoneInstance::playsBackOn(const void* timeline) const {
    std::lock_guard hold(lock_);
    return std::find(clips_.begin(), clips_.end(), timeline) != clips_.end();
}

void MicrophoneInstance::update(bool leaving) { core_.updateCapture(leaving); }

void MicrophoneInstance::detach() {
    std::lock_guard hold(lock_);
    if (detached_.exchange(true, std::memory_order_acq_rel)) return;
    if (loopBack_ == nullptr) return;
    // The end of audio carries the time of the capture's last block.
    StreamMessage endOfAudio;
    endOfAudio.timestampMs = core_.lastTimestamp();
    for (const void* timeline : clips_) loopBack_->playBack(timeline, *this, endOfAudio);
}

int32_t MicrophoneInstance::captureWeight() const {
    std::lock_guard hold(lock_);
    // One consumer counts 1, more than one 2 (publishing streams join the playback timelines here).
    const int32_t clips = clips_.empty() ? 0 : (clips_.size() > 1 ? 2 : 1);
    return clips + (listensForSamples() ? 1 : 0);
}

bool MicrophoneInstance::listensForSamples() const { return listener_ != nullptr && listener_->listensForSamples(); }

void MicrophoneInstance::deliverAudio(const StreamMessage& message) {
    // A detached instance takes nothing; detach() sets the flag under the lock, so a block that found
    // the flag clear before the detach finds it set here. There are no publishing streams on this host;
    // the timelines play the audio back.
    if (detached()) return;
    std::lock_guard hold(lock_);
    if (detached() || loopBack_ == nullptr) return;
    for (const void* timeline : clips_) loopBack_->playBack(timeline, *this, message);
}

void MicrophoneInstance::frameStep() {
    const bool activity = activityPending_.exchange(false, std::memory_order_acq_rel);
    if (listener_ == nullptr) return;
    if (activity) listener_->microphoneActivity(!core_.silent());
    if (detached()) {
        listener_->microphoneUnavailable();
        return;
    }
    if (!listener_->listensForSamples()) return;
    int64_t position = 0;
    const std::vector<int16_t> samples = core_.drainRaw(position);
    if (!samples.empty()) listener_->microphoneSamples(samples, position);
}

}  // namespace lumio::media
