#include "api/media/PlayerMicrophoneState.h"

#include <optional>

#include "media/capture/MicrophoneInstance.h"
#include "media/capture/PlatformMicrophoneManager.h"
#include "media/microphone/SpeakerManager.h"
#include "api/media/MicrophoneObject.h"
#include "media/sound/ProcessSoundMix.h"
#include "media/sound/TimelineSpeaker.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "player/core/CorePlayer.h"
#include "player/core/SettingsManager.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/PlayerVmCore.h"
#include "vm/bytearray/ByteArray.h"
#include "vm/bytearray/ByteArrayObject.h"

namespace lumio::media {

namespace {

// Content from this version hears "Microphone.Unavailable" when its instance is detached.
constexpr int32_t kFirstUnavailableStatusVersion = 12;
// A sample's value as a float of -1 to just below 1.
constexpr double kMicrophoneSampleScale = 1.0 / 32768.0;

}  // namespace

// The provider's device record of one instance: the instance's events on its newest script Microphone,
// held weakly (a root over the record's own allocation keeps the weak reference alive, not the
// Microphone), and its playback transform. It goes after its instance.
class MicrophoneScriptBinding final : public pelgc::GCRoot,
                                      public lumio::MicrophoneDevice,
                                      public MicrophoneInstanceListener {
public:
    MicrophoneScriptBinding(CorePlayer& player, PlayerVmCore& vm, MicrophoneInstance& instance)
        : GCRoot(vm.gc()), player_(player), vm_(vm), instance_(instance) {
        instance_.setListener(this);
    }

    [[nodiscard]] MicrophoneInstance& instance() const { return instance_; }

    // ---- lumio::MicrophoneDevice ------------------------------------------------------------------------
    void setCurrentInstance(lumio::MicrophoneScriptInstance* microphone) override {
        auto* object = static_cast<vexcore::MicrophoneObject*>(microphone);
        microphone_ = object != nullptr ? vm_.gc()->getWeakRef(object) : nullptr;
    }
    void refreshCapture(bool leaving) override { instance_.update(leaving); }

    // ---- MicrophoneInstanceListener ---------------------------------------------------------------------
    [[nodiscard]] bool listensForSamples() const override {
        vexcore::MicrophoneObject* microphone = target();
        return microphone != nullptr && microphone->hasListenerInChain(vm_.constantString(ConstantString::SampleData), false);
    }
    void microphoneActivity(bool activating) override {
        vexcore::MicrophoneObject* microphone = target();
        if (microphone == nullptr) return;
        vm_.runEngineWork(std::nullopt, ".player.microphone", microphone, [&] {
            (void)microphone->dispatchActivityEvent(vm_.constantString(ConstantString::Activity), false, false, activating);
        });
    }
    void microphoneSamples(const std::vector<int16_t>& samples, int64_t position) override {
        vexcore::MicrophoneObject* microphone = target();
        if (microphone == nullptr) return;
        vm_.runEngineWork(std::nullopt, ".player.microphone", microphone, [&] {
            auto* bytes = static_cast<vexcore::ByteArrayObject*>(microphone->sampleBytes());
            vexcore::ByteArray& array = bytes->array();
            array.setLength(0);
            array.setPosition(0);
            for (const int16_t sample : samples) array.writeFloat(sample * kMicrophoneSampleScale);
            array.setPosition(0);
            (void)microphone->dispatchSampleDataEvent(vm_.constantString(ConstantString::SampleData), false, false,
                                                      static_cast<double>(position), bytes);
        });
    }
    void microphoneUnavailable() override {
        vexcore::MicrophoneObject* microphone = target();
        if (microphone == nullptr || player_.contentVersion() < kFirstUnavailableStatusVersion) return;
        vm_.runEngineWork(std::nullopt, ".player.microphone", microphone, [&] {
            static constexpr std::string_view kCode = "Microphone.Unavailable";
            vexcore::String* status = vm_.constantString(ConstantString::Status);
            (void)microphone->dispatchStatusEvent(status, false, false,
                                                  vm_.newStringUTF8(kCode.data(), static_cast<int32_t>(kCode.size())),
                                                  status);
        });
    }

private:
    [[nodiscard]] vexcore::MicrophoneObject* target() const {
        return microphone_ != nullptr ? microphone_->get<vexcore::MicrophoneObject>() : nullptr;
    }

    CorePlayer& player_;
    PlayerVmCore& vm_;
    MicrophoneInstance& instance_;
    pelgc::GCWeakRef* microphone_ = nullptr;
};

PlayerMicrophoneState::PlayerMicrophoneState(CorePlayer& player, PlayerVmCore& vm)
    : player_(player), vm_(vm), manager_(platformMicrophoneManager(), *this) {
    platformMicrophoneManager().setMixerOpenCheck(&processSoundOutputOpen);
}

PlayerMicrophoneState::~PlayerMicrophoneState() {
    // The instances stop their captures while their bindings still answer the cores.
    manager_.clear();
}

PlayerMicrophoneState& PlayerMicrophoneState::of(CorePlayer& player, PlayerVmCore& vm) {
    if (auto* existing = dynamic_cast<PlayerMicrophoneState*>(player.microphones())) return *existing;
    auto state = std::make_unique<PlayerMicrophoneState>(player, vm);
    PlayerMicrophoneState& made = *state;
    player.setMicrophones(std::move(state));
    return made;
}

MicrophoneScriptBinding& PlayerMicrophoneState::bindingOf(MicrophoneInstance& instance) {
    std::unique_ptr<MicrophoneScriptBinding>& binding = bindings_[&instance];
    if (binding == nullptr) binding = std::make_unique<MicrophoneScriptBinding>(player_, vm_, instance);
    return *binding;
}

MicrophoneInstance* PlayerMicrophoneState::instanceOf(const vexcore::MicrophoneObject& microphone) const {
    return manager_.owns(microphone.instance()) ? microphone.instance() : nullptr;
}

MicrophoneInstance& PlayerMicrophoneState::instanceOfDevice(lumio::MicrophoneDevice& device) {
    return static_cast<MicrophoneScriptBinding&>(device).instance();
}

SoundXform PlayerMicrophoneState::transformOf(const MicrophoneInstance& instance) const {
    std::lock_guard hold(playbackLock_);
    const auto found = transforms_.find(&instance);
    return found != transforms_.end() ? found->second : SoundXform{};
}

void PlayerMicrophoneState::setTransform(const MicrophoneInstance& instance, const SoundXform& transform) {
    std::lock_guard hold(playbackLock_);
    transforms_[&instance] = transform;
}

void PlayerMicrophoneState::playBack(const void* timeline, const MicrophoneInstance& instance,
                                     const StreamMessage& message) {
    std::lock_guard hold(playbackLock_);
    std::unique_ptr<TimelineSpeaker>& speaker = speakers_[timeline];
    if (speaker == nullptr) speaker = TimelineSpeaker::create(speakerManager());
    if (speaker == nullptr) return;
    const auto transform = transforms_.find(&instance);
    speaker->feed(message, transform != transforms_.end() ? transform->second : SoundXform{});
}

void PlayerMicrophoneState::releaseTimeline(const void* timeline) {
    std::unique_ptr<TimelineSpeaker> speaker;
    {
        std::lock_guard hold(playbackLock_);
        const auto found = speakers_.find(timeline);
        if (found == speakers_.end()) return;
        speaker = std::move(found->second);
        speakers_.erase(found);
    }
}

void PlayerMicrophoneState::setLoopBack(MicrophoneInstance& instance, const ScriptPlayer* movie, bool state) {
    const auto playing = loopBacks_.find(movie);
    MicrophoneInstance* previous = playing != loopBacks_.end() ? playing->second : nullptr;
    if (!state) {
        if (previous != &instance) return;
        loopBacks_.erase(playing);
        instance.detachClip(movie);
        return;
    }
    if (previous == &instance) return;
    if (previous != nullptr) previous->detachClip(movie);
    loopBacks_[movie] = &instance;
    instance.setLoopBack(this);
    instance.attachClip(movie);
}

void PlayerMicrophoneState::movieContentGone(const ScriptPlayer& movie) {
    const auto playing = loopBacks_.find(&movie);
    if (playing == loopBacks_.end()) return;
    MicrophoneInstance* instance = playing->second;
    loopBacks_.erase(playing);
    if (manager_.owns(instance)) {
        instance->detachClip(&movie);
    } else {
        releaseTimeline(&movie);
    }
}

void PlayerMicrophoneState::frameStep() {
    manager_.frameStep();
    forgetDroppedInstances();
}

void PlayerMicrophoneState::forgetDroppedInstances() {
    for (auto entry = loopBacks_.begin(); entry != loopBacks_.end();) {
        if (manager_.owns(entry->second)) {
            ++entry;
            continue;
        }
        // The instance went with its timeline attached: the timeline's speaker goes too.
        releaseTimeline(entry->first);
        entry = loopBacks_.erase(entry);
    }
    std::erase_if(bindings_, [&](const auto& entry) { return !manager_.owns(entry.first); });
    std::lock_guard hold(playbackLock_);
    std::erase_if(transforms_, [&](const auto& entry) { return !manager_.owns(entry.first); });
}

int32_t PlayerMicrophoneState::microphoneGain() { return player_.settingsManager().getInt(SettingsKeys::gain); }

bool PlayerMicrophoneState::microphoneEchoSuppression() {
    return player_.settingsManager().getBool(SettingsKeys::echoSuppression);
}

std::string PlayerMicrophoneState::defaultMicrophone() {
    return player_.settingsManager().getString(SettingsKeys::defaultMicrophone);
}

lumio::MicrophoneDevice* PlayerMicrophoneState::deviceAt(int32_t index) {
    MicrophoneInstance* instance = manager_.getMicrophone(index);
    return instance != nullptr ? &bindingOf(*instance) : nullptr;
}

std::optional<std::vector<std::optional<std::u16string>>> PlayerMicrophoneState::names() {
    std::vector<std::optional<std::u16string>> listed;
    for (const std::optional<std::string>& name : manager_.names()) {
        // The host's device names are ASCII.
        listed.push_back(name ? std::optional<std::u16string>(std::u16string(name->begin(), name->end())) : std::nullopt);
    }
    return listed;
}

void PlayerMicrophoneState::setEnhancedEnabled(bool enabled) { platformMicrophoneManager().setEnhancedMode(enabled); }

}  // namespace lumio::media
