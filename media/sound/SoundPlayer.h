#pragma once

#include <memory>

namespace lumio::media {

class CSoundChannel;
struct SoundXform;

// What the mixer needs of the player that owns a channel: its global transform and pause and mute
// flags, read while mixing; the queue in which channels that played to their end wait for their
// completion to be reported on the player's thread; and the notices that sounds start and stop.
class SoundPlayer {
public:
    [[nodiscard]] virtual const SoundXform& globalTransform() const = 0;
    [[nodiscard]] virtual bool soundPaused() const = 0;
    [[nodiscard]] virtual bool soundMuted() const = 0;
    virtual void queueCompletedChannel(std::shared_ptr<CSoundChannel> channel) = 0;
    virtual void noteSoundActivity(bool starting) = 0;

protected:
    ~SoundPlayer() = default;
};

// The script channel object behind a channel: it hears the completion (on the player's thread) and
// feeds a generated sound with the samples its script writes.
class ScriptChannelLink {
public:
    virtual void soundCompleted() = 0;
    virtual void requestSampleData() = 0;

protected:
    ~ScriptChannelLink() = default;
};

}  // namespace lumio::media
