#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "player/movie/LmvReader.h"
#include "player/movie/sound/SoundDefinition.h"

namespace lumio {

// One playing sound as the mixer sees it: the definition it plays, the sound-info record of its start
// tag, its start position in 44.1 kHz samples and, for a stream, what the feeder last handed it.
struct SoundChannel {
    const SoundDefinition* sound = nullptr;
    SoundInfo info;
    int64_t startPosition = 0;
    // Stream blocks: samples of the last block, its MP3 seek, and whether it carried an MP3 header.
    int32_t blockSamples = 0;
    int16_t blockSeek = 0;
    bool blockHeader = false;
    bool stopped = false;
    // A stream's feeder, which the mixer calls when the channel has played the block data it has:
    // it hands over the next frame's block and answers whether it supplied data. The stream's samples
    // per frame, and whether the feeder met the End tag.
    std::function<bool()> feed;
    int32_t frameSamples = 0;
    bool ended = false;
    // Called on the player's thread when an event sound has played to its end (not when stopped).
    std::function<void()> completed;
};

// What movies need of the sound mixer: it takes channels (or refuses them) and stops them.
class SoundMixer {
public:
    virtual ~SoundMixer() = default;
    // False when the mixer refuses the channel (no free voice, output off).
    [[nodiscard]] virtual bool addChannel(std::shared_ptr<SoundChannel> channel, int32_t contentVersion) = 0;
    virtual void stopChannel(SoundChannel& channel) = 0;
    // How far the channel has been heard: its start position plus the 44.1 kHz samples played since.
    [[nodiscard]] virtual int64_t heardPosition(const SoundChannel& channel) const = 0;
    // The player's sound buffer time in seconds: how far the stream feeder lets loading run ahead.
    [[nodiscard]] virtual double bufferSeconds() const = 0;
    // The player's frame step: channels offered while the mixer was mixing (event sounds a stream's
    // feeder met) start now.
    virtual void frameStep() {}
};

// The mixer that stands in until sound output exists: it records every channel it is given, in order,
// and refuses them while told to.
class RecordingSoundMixer final : public SoundMixer {
public:
    [[nodiscard]] bool addChannel(std::shared_ptr<SoundChannel> channel, int32_t contentVersion) override {
        if (refuse) return false;
        channels.push_back(std::move(channel));
        versions.push_back(contentVersion);
        return true;
    }
    void stopChannel(SoundChannel& channel) override { channel.stopped = true; }
    [[nodiscard]] int64_t heardPosition(const SoundChannel& channel) const override { return channel.startPosition + heard; }
    [[nodiscard]] double bufferSeconds() const override { return bufferTime; }

    bool refuse = false;
    double bufferTime = 0;
    // Samples every channel has been heard for.
    int64_t heard = 0;
    std::vector<std::shared_ptr<SoundChannel>> channels;
    std::vector<int32_t> versions;
};

}  // namespace lumio
