#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "media/microphone/MicrophoneClient.h"

namespace lumio::media {

class MicrophoneCore;
class MicrophoneInstance;

// The script side of an instance: its "activity", "sampleData" and "status" events.
class MicrophoneInstanceListener {
public:
    // Whether someone listens for "sampleData" (the capture keeps the samples only then).
    [[nodiscard]] virtual bool listensForSamples() const = 0;
    virtual void microphoneActivity(bool activating) = 0;
    // The samples captured since the last frame, the first of them at position (silent blocks count
    // in the positions without being delivered).
    virtual void microphoneSamples(const std::vector<int16_t>& samples, int64_t position) = 0;
    // The instance was detached: its microphone is no longer available to it.
    virtual void microphoneUnavailable() = 0;

protected:
    ~MicrophoneInstanceListener() = default;
};

// Plays an instance's audio back on the timelines it is attached to, through each timeline's speaker
// (made on first use). Fed on the capture thread under the instance's lock; a timeline is released on
// the player's thread once the instance no longer feeds it.
class MicrophoneLoopBack {
public:
    virtual void playBack(const void* timeline, const MicrophoneInstance& instance, const StreamMessage& message) = 0;
    virtual void releaseTimeline(const void* timeline) = 0;

protected:
    ~MicrophoneLoopBack() = default;
};

// A player's use of one microphone core: the timelines that play it back, its sample listener, and
// the activity switches the capture thread marks, reported once per player frame. Registered with the
// core from construction to destruction; detached when the core's device is taken by another core or
// the capture mode switches, after which the player drops it.
class MicrophoneInstance final : public MicrophoneClient {
public:
    MicrophoneInstance(MicrophoneCore& core, bool defaultRequested);
    ~MicrophoneInstance();
    MicrophoneInstance(const MicrophoneInstance&) = delete;
    MicrophoneInstance& operator=(const MicrophoneInstance&) = delete;

    [[nodiscard]] MicrophoneCore& core() const { return core_; }
    [[nodiscard]] bool defaultRequested() const { return defaultRequested_; }
    [[nodiscard]] bool detached() const { return detached_.load(std::memory_order_acquire); }
    void setListener(MicrophoneInstanceListener* listener) { listener_ = listener; }
    // Where the attached timelines play the audio; set before the first timeline is attached.
    void setLoopBack(MicrophoneLoopBack* loopBack);

    // A timeline that plays the microphone back (its key: the timeline's address); added once. Detaching
    // releases the timeline's speaker.
    void attachClip(const void* timeline);
    void detachClip(const void* timeline);
    [[nodiscard]] bool playsBackOn(const void* timeline) const;
    // Starts or stops the core's capture by the consumers and listeners (leaving: the caller is about to
    // go and still counts).
    void update(bool leaving);
    // The instance is done with: its timelines get the empty message that ends the audio, and it
    // reports itself unavailable at its next frame and is then dropped.
    void detach();

    // One player frame: the pending activity event, the unavailable status of a detached instance, then
    // the samples kept since the last frame.
    void frameStep();

    // ---- MicrophoneClient -------------------------------------------------------------------------
    [[nodiscard]] int32_t captureWeight() const override;
    [[nodiscard]] bool listensForSamples() const override;
    void markActivityPending() override { activityPending_.store(true, std::memory_order_release); }
    void deliverAudio(const StreamMessage& message) override;

private:
    MicrophoneCore& core_;
    const bool defaultRequested_;
    MicrophoneInstanceListener* listener_ = nullptr;
    std::atomic<bool> activityPending_{false};
    std::atomic<bool> detached_{false};

    // Guards the consumers and the loop-back player.
    mutable std::mutex lock_;
    std::vector<const void*> clips_;
    MicrophoneLoopBack* loopBack_ = nullptr;
};

}  // namespace lumio::media
