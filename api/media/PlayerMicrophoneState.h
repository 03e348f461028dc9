#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "media/capture/MicrophoneInstance.h"
#include "media/capture/MicrophoneInstanceManager.h"
#include "media/sound/SoundXform.h"
#include "player/core/PlayerMicrophones.h"
#include "services/misc/MicrophoneProvider.h"

namespace lumio {
class CorePlayer;
class PlayerVmCore;
class ScriptPlayer;
}  // namespace lumio

namespace vexcore {
class MicrophoneObject;
}

namespace lumio::media {

class MicrophoneScriptBinding;
class TimelineSpeaker;

// A player's microphones for the microphone API: its instance manager over the process's microphones,
// the player's settings store the microphones read, the device records the API's provider hands out
// (one per instance: the instance's newest script Microphone, which hears its events), the instances'
// sound transforms, and the timelines that play an instance back with their speakers.
class PlayerMicrophoneState final : public PlayerMicrophones,
                                    public lumio::MicrophoneManager,
                                    private MicrophoneSettingsStore,
                                    private MicrophoneLoopBack {
public:
    PlayerMicrophoneState(CorePlayer& player, PlayerVmCore& vm);
    ~PlayerMicrophoneState() override;

    // The player's state, made on first use.
    [[nodiscard]] static PlayerMicrophoneState& of(CorePlayer& player, PlayerVmCore& vm);

    [[nodiscard]] MicrophoneInstanceManager& manager() { return manager_; }
    // The instance a script Microphone stands for when it is one of this player's.
    [[nodiscard]] MicrophoneInstance* instanceOf(const vexcore::MicrophoneObject& microphone) const;
    // The instance a device record of the provider stands for.
    [[nodiscard]] static MicrophoneInstance& instanceOfDevice(lumio::MicrophoneDevice& device);
    // The playback transform of one of the player's instances.
    [[nodiscard]] SoundXform transformOf(const MicrophoneInstance& instance) const;
    void setTransform(const MicrophoneInstance& instance, const SoundXform& transform);
    // Plays the instance back on the movie's timeline (or stops it); a timeline plays one at a time.
    void setLoopBack(MicrophoneInstance& instance, const ScriptPlayer* movie, bool state);

    void frameStep() override;
    // The movie's timeline stops playing its microphone back: its speaker goes, and a movie made later
    // at the same address starts with none.
    void movieContentGone(const ScriptPlayer& movie) override;

    // ---- The provider's device list -------------------------------------------------------------------
    [[nodiscard]] lumio::MicrophoneDevice* deviceAt(int32_t index) override;
    [[nodiscard]] std::optional<std::vector<std::optional<std::u16string>>> names() override;
    void setEnhancedEnabled(bool enabled) override;

private:
    [[nodiscard]] int32_t microphoneGain() override;
    [[nodiscard]] bool microphoneEchoSuppression() override;
    [[nodiscard]] std::string defaultMicrophone() override;
    [[nodiscard]] MicrophoneScriptBinding& bindingOf(MicrophoneInstance& instance);
    // ---- MicrophoneLoopBack (capture thread, and player thread for the release) ----------------------
    void playBack(const void* timeline, const MicrophoneInstance& instance, const StreamMessage& message) override;
    void releaseTimeline(const void* timeline) override;
    // Drops the records of instances the manager no longer holds.
    void forgetDroppedInstances();

    CorePlayer& player_;
    PlayerVmCore& vm_;
    std::map<MicrophoneInstance*, std::unique_ptr<MicrophoneScriptBinding>> bindings_;
    std::map<const ScriptPlayer*, MicrophoneInstance*> loopBacks_;
    // Guards the transforms and the speakers, which capture threads read.
    mutable std::mutex playbackLock_;
    std::map<const MicrophoneInstance*, SoundXform> transforms_;
    std::map<const void*, std::unique_ptr<TimelineSpeaker>> speakers_;
    // Last: the instances go before the bindings they call.
    MicrophoneInstanceManager manager_;
};

}  // namespace lumio::media
