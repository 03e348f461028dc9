#pragma once

#include <cstddef>
#include <memory>

#include "media/sound/SoundPlayer.h"
#include "media/sound/SoundXform.h"
#include "platform/gc/GCMember.h"
#include "api/events/EventDispatcherObject.h"

namespace lumio {
class PlayerVmCore;
}

namespace lumio::media {
class CSoundChannel;
class PlayerSoundState;
}

namespace vexcore {

class SoundObject;

// The native half of lumio.media::SoundChannel: the mixer's channel while the sound plays. A playing
// channel object is pinned in its core, so that "soundComplete" reaches it even when no script refers
// to it; stop and completion release the channel and the pin.
class SoundChannelObject final : public EventDispatcherObject, public lumio::media::ScriptChannelLink {
public:
    // A "sampleData" event may deliver at most this many bytes (8192 float pairs).
    static constexpr uint32_t kMaxSampleDataBytes = 65536;
    // A delivery of fewer frames ends a generated sound.
    static constexpr uint32_t kFullSampleDataFrames = 2048;

    SoundChannelObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    ~SoundChannelObject() override;
    static ScriptObject* createInstance(ClassClosure* classObject);
    bool trace(pelgc::GC* gc, std::size_t cursor) override;

    // Makes the mixer's channel for the sound and adds it; false when the mixer refuses it.
    [[nodiscard]] bool start(SoundObject& sound, lumio::media::PlayerSoundState& sounds, int32_t loops,
                             double startTimeMs, int32_t priority);
    void setTransform(const lumio::media::SoundXform& xform);
    [[nodiscard]] lumio::media::SoundXform transform() const;
    [[nodiscard]] double position();
    // The peak of one side of the last mixed buffer, 0 to 1; peaks are measured from the first read on.
    [[nodiscard]] double peak(bool left);
    void stop();

    void soundCompleted() override;
    void requestSampleData() override;

private:
    [[nodiscard]] lumio::PlayerVmCore* playerCore() const;
    // Lets the channel go and unpins the object.
    void releaseChannel();

    lumio::media::SoundXform cachedTransform_;
    double lastPosition_ = 0;
    pelgc::GCMember<SoundObject> sound_;
    std::shared_ptr<lumio::media::CSoundChannel> channel_;
};

}  // namespace vexcore
