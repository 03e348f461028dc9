#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/system/PlatformCriticalSection.h"

namespace lumio::media {

class CSoundChannel;
class SoundPlayer;

// The output format of the mixer: 44.1 kHz, 16-bit, stereo, in a sound definition's format layout.
inline constexpr uint32_t kMixOutputFormat = 0xF;

// One output buffer's state between the mixer and the device.
struct MixSlot {
    // Filled and handed to the device, not reported back yet.
    bool inUse = false;
    int32_t size = 0;
    int32_t index = 0;
    // Bytes the device took.
    int32_t consumed = 0;
};

// The process's mixer: every playing sound is a channel in its list. The device asks for one output
// buffer at a time (fillBuffer), the mixing pass renders every live channel into it, and the device's
// notices that buffers were queued and heard advance the channels' play positions. Channels that ran
// out are marked completed and reaped from the player's frame step. The mixer's lock guards the list,
// the channels' flags and the slots; the device takes it around each fill.
//
// The device is a subclass: it opens and closes the platform output and submits filled buffers.
//
// Lock order: the device lock, then the output's locks, then the mixer's lock, then a queue's own.
// The output holds its lock while it hands a played buffer back, and the device's callback takes the
// mixer's lock to refill it; so opening and closing (which make and destroy the output's queue, and
// destroying waits for a callback in flight) run under the device lock alone, taking the mixer's lock
// only around the state the callback shares, and nothing that holds the mixer's lock opens or closes.
class SoundMix {
public:
    static constexpr int32_t kMaxChannels = 32;
    // Content of version 7 and below may hold at most 8 channels.
    static constexpr int32_t kLowPriorityLimit = 8;
    static constexpr int32_t kMaxBuffers = 8;
    static constexpr int32_t kSpectrumFrames = 512;

    virtual ~SoundMix();
    SoundMix(const SoundMix&) = delete;
    SoundMix& operator=(const SoundMix&) = delete;

    // Asks the device for its format and buffers; the mixer then runs.
    void init();
    // Stops and reaps every channel, closes the device and frees the buffers.
    void shutdown();

    [[nodiscard]] platform::PlatformCriticalSection& lock() { return lock_; }

    // Takes the channel into the list (priority: the starting content's version). False when it is
    // refused: the limits, no decompressor, nothing to play between its in and out points, a stop
    // channel, or an output that cannot open.
    [[nodiscard]] bool addChannel(const std::shared_ptr<CSoundChannel>& channel, int32_t priority);
    void removeStoppedChannels();
    // Stops every channel of the definition, of every player, or of one player.
    void stopDefinition(const void* definition);
    void stopAll();
    void stopPlayer(const SoundPlayer* player);
    [[nodiscard]] bool isDefinitionPlaying(const void* definition) const;
    [[nodiscard]] size_t channelCount() const { return channels_.size(); }
    // The output device is open (the mixer plays, if only silence). Any thread.
    [[nodiscard]] bool isOpen() const;

    // The player's frame step: starts deferred channels whose data arrived, asks generated sounds
    // for data, and reaps.
    void pollChannels(const SoundPlayer* player);
    // The frame loop's idle check: a device that may close when idle closes after ten idle seconds.
    void checkIdle();
    // The player pauses: the device closes when every channel is that player's (or there is none).
    void pausePlayer(const SoundPlayer* player);
    // The player resumes: a closed device opens again when the player has a channel, which fades in.
    void resumePlayer(const SoundPlayer* player);

    // Playback mode: 0 media, 1 voice, 2 ambient.
    void setPlaybackMode(int32_t mode);
    [[nodiscard]] int32_t playbackMode() const { return playbackMode_; }
    virtual void setSpeakerphone(bool on) { speakerphone_ = on; }
    [[nodiscard]] bool speakerphone() const { return speakerphone_; }

    // ---- The buffer protocol the device uses ------------------------------------------------------
    // Not with the mixer's lock held (see the lock order above).
    void open();
    void close();
    // Applies the pending heard notice of that index, then fills the buffer (silence or a mix) and
    // submits it.
    void fillBuffer(int32_t bufferIndex, bool silent);
    // The device took the buffer's data; it is heard delayMs from now.
    void bufferQueued(int32_t bufferIndex, int32_t delayMs);
    void prepareSlot(int32_t bufferIndex);
    [[nodiscard]] bool isSlotFree(int32_t bufferIndex) const;
    void releaseSlot(int32_t bufferIndex);

    [[nodiscard]] int32_t bufferFrames44() const { return bufferFrames44_; }
    [[nodiscard]] int32_t bufferCount() const { return bufferCount_; }
    [[nodiscard]] const std::array<int16_t, kSpectrumFrames>& spectrumLeft() const { return spectrumLeft_; }
    [[nodiscard]] const std::array<int16_t, kSpectrumFrames>& spectrumRight() const { return spectrumRight_; }

protected:
    SoundMix() = default;

    // ---- What the device implements -------------------------------------------------------------
    virtual void queryFormat(uint32_t& format, int32_t& bufferCount, int32_t& bufferBytes) = 0;
    // Both run under the device lock and without the mixer's lock, which they take only around what
    // the output's callback shares with them.
    [[nodiscard]] virtual bool openDevice() = 0;
    virtual void closeDevice() = 0;
    // Under either lock.
    [[nodiscard]] virtual bool isDeviceOpen() const = 0;
    virtual void submit(MixSlot& slot) = 0;
    virtual void applyPlaybackMode() {}
    [[nodiscard]] virtual bool canCloseWhenIdle() const { return false; }

    [[nodiscard]] const std::vector<int16_t>& buffer(int32_t index) const { return buffers_[static_cast<size_t>(index)]; }
    [[nodiscard]] MixSlot& slot(int32_t index) { return slots_[static_cast<size_t>(index)]; }
    [[nodiscard]] static int32_t nowMs();
    [[nodiscard]] platform::PlatformCriticalSection& deviceLock() { return deviceLock_; }

private:
    [[nodiscard]] bool startChannel(CSoundChannel& channel);
    // Marks every channel the test picks as stopping, then reaps.
    template <typename Test> void stopWhere(Test test);
    // The mixing pass for the buffer of that index (MixingPass.cpp).
    void mix(int32_t bufferIndex);
    void allocateBuffers();

    // Taken by open and close only, before any other lock: one device opens or closes at a time.
    platform::PlatformCriticalSection deviceLock_;
    mutable platform::PlatformCriticalSection lock_;
    std::vector<std::shared_ptr<CSoundChannel>> channels_;
    int32_t idlePasses_ = 0;
    int32_t bufferFrames44_ = 0;
    int32_t bufferCount_ = 4;
    int32_t framesPerBuffer_ = 0;
    int32_t bytesPerBuffer_ = 0;
    std::array<std::vector<int16_t>, kMaxBuffers> buffers_;
    std::array<MixSlot, kMaxBuffers> slots_{};
    std::array<int32_t, kMaxBuffers> playedAtMs_{};
    // Channel buffers of one pass, kept from pass to pass; the last one takes the channels past 32,
    // which advance unheard.
    std::array<std::vector<int16_t>, kMaxChannels + 1> scratch_;
    std::array<int32_t, 1024> accumulator_{};
    // A script channel was added: the spectrum of each mixed buffer is captured.
    bool captureOn_ = false;
    std::array<int16_t, kSpectrumFrames> spectrumLeft_{};
    std::array<int16_t, kSpectrumFrames> spectrumRight_{};
    bool needsReap_ = false;
    int32_t playbackMode_ = 0;
    bool speakerphone_ = false;
    uint32_t outputFormat_ = kMixOutputFormat;
};

}  // namespace lumio::media
