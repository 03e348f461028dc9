#include "media/capture/PlatformMicrophoneManager.h"

#include <algorithm>

#include "media/capture/HostMicrophone.h"
#include "media/capture/MicrophoneInstanceManager.h"
#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/SpeakerManager.h"

namespace lumio::media {

PlatformMicrophoneManager::PlatformMicrophoneManager(host::DeviceProfile profile)
    : profile_(std::move(profile)),
      enhanced_([this] { return std::make_unique<HostMicrophone>(synthetic_, profile_.microphone, true); }) {}

PlatformMicrophoneManager::~PlatformMicrophoneManager() = default;

std::optional<std::string> PlatformMicrophoneManager::deviceName(int32_t index) const {
    if (index < 0 || index >= deviceCount()) return std::nullopt;
    return std::string(kDeviceName);
}

MicrophoneCore& PlatformMicrophoneManager::findOrCreateCore(int32_t index, int32_t gain, bool echoSuppression) {
    std::lock_guard hold(lock_);
    for (const auto& core : cores_) {
        if (core->index() == index) return *core;
    }
    auto devices = [this] { return std::make_unique<HostMicrophone>(synthetic_, profile_.microphone); };
    cores_.insert(cores_.begin(), std::make_unique<MicrophoneCore>(index, deviceName(index).value_or(std::string()),
                                                                   gain, echoSuppression, devices, &enhanced_));
    cores_.front()->setOutputPlaying([this] { return outputPlaying(); });
    return *cores_.front();
}

bool PlatformMicrophoneManager::outputPlaying() const {
    bool (*mixerOpen)() = mixerOpen_.load(std::memory_order_acquire);
    return (mixerOpen != nullptr && mixerOpen()) || !speakerManager().allIdle();
}

void PlatformMicrophoneManager::catchUp() {
    synthetic_.catchUp();
    {
        // A block due now may have made a capture reopen its device in a new format: the synthetic
        // microphone is closed meanwhile, and the new capture starts at the present time.
        std::lock_guard hold(lock_);
        for (const auto& core : cores_) core->waitForDevice();
    }
    synthetic_.catchUp();
}

void PlatformMicrophoneManager::addPlayer(MicrophoneInstanceManager& player) {
    std::lock_guard hold(lock_);
    players_.push_back(&player);
}

void PlatformMicrophoneManager::removePlayer(MicrophoneInstanceManager& player) {
    std::lock_guard hold(lock_);
    std::erase(players_, &player);
}

void PlatformMicrophoneManager::setEnhancedMode(bool enabled) {
    if (!enhanced_.setEnabled(enabled)) return;
    std::lock_guard hold(lock_);
    for (MicrophoneInstanceManager* player : players_) player->detachAll();
    // The speakers drop what they queued in the old mode and reopen their outputs in the new one.
    speakerManager().stopAll();
    speakerManager().restartAll(enabled);
    // Running captures reopen in the new mode now, on this thread, so that a listener added right after
    // the switch finds the capture running on the new device.
    for (const auto& core : cores_) core->restartCapture();
}

PlatformMicrophoneManager& platformMicrophoneManager() {
    static PlatformMicrophoneManager manager(
        host::deviceProfileFromEnvironment().profile.value_or(host::DeviceProfile{}));
    return manager;
}

}  // namespace lumio::media
