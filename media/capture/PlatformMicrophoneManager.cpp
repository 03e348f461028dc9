#include "media/capture/PlatformMicrophoneManager.h"

#include <algorithm>

#include "media/capture/HostMicrophone.h"
#include "media/capture/MicrophoneInstance.h"
#include "media/capture/MicrophoneInstanceManager.h"
#include "media/microphone/MicrophoneCore.h"
#include "media/microphone/SpeakerManager.h"

namespace lumio::media {

PlatformMicrophoneManager::PlatformMicrophoneManager(host::DeviceProfile profile, DeviceLister lister)
    : profile_(std::move(profile)),
      lister_(lister ? std::move(lister) : DeviceLister([](const std::string& setting) {
          return host::listMicrophones(setting, kDeviceName);
      })),
      devices_(lister_(profile_.microphone)),
      enhanced_([this] { return std::make_unique<HostMicrophone>(synthetic_, profile_.microphone, true); }) {}

PlatformMicrophoneManager::~PlatformMicrophoneManager() = default;

int32_t PlatformMicrophoneManager::deviceCount() const {
    std::lock_guard hold(devicesLock_);
    return static_cast<int32_t>(devices_.devices.size());
}

int32_t PlatformMicrophoneManager::defaultIndex() const {
    std::lock_guard hold(devicesLock_);
    return devices_.defaultIndex;
}

std::optional<host::MicrophoneDeviceEntry> PlatformMicrophoneManager::device(int32_t index) const {
    std::lock_guard hold(devicesLock_);
    if (index < 0 || index >= static_cast<int32_t>(devices_.devices.size())) return std::nullopt;
    return devices_.devices[size_t(index)];
}

std::optional<std::string> PlatformMicrophoneManager::deviceName(int32_t index) const {
    const std::optional<host::MicrophoneDeviceEntry> entry = device(index);
    if (!entry) return std::nullopt;
    return entry->name;
}

std::unique_ptr<MicrophoneInstance> PlatformMicrophoneManager::makeInstance(int32_t index, int32_t gain,
                                                                           bool echoSuppression, bool defaultRequested) {
    std::lock_guard hold(lock_);
    return std::make_unique<MicrophoneInstance>(findOrCreateCore(index, gain, echoSuppression), defaultRequested);
}

void PlatformMicrophoneManager::dropInstances(std::vector<std::unique_ptr<MicrophoneInstance>> instances) {
    std::lock_guard hold(lock_);
    instances.clear();
}

MicrophoneCore& PlatformMicrophoneManager::findOrCreateCore(int32_t index, int32_t gain, bool echoSuppression) {
    for (const auto& core : cores_) {
        if (core->index() == index) return *core;
    }
    // Outside the list (the callers look first): a core without a name over the configured device.
    const host::MicrophoneDeviceEntry entry =
        device(index).value_or(host::MicrophoneDeviceEntry{std::string(), profile_.microphone});
    auto devices = [this, setting = entry.setting] { return std::make_unique<HostMicrophone>(synthetic_, setting); };
    cores_.insert(cores_.begin(),
                  std::make_unique<MicrophoneCore>(index, entry.name, gain, echoSuppression, devices, &enhanced_));
    cores_.front()->setOutputPlaying([this] { return outputPlaying(); });
    return *cores_.front();
}

void PlatformMicrophoneManager::refreshCores() {
    host::MicrophoneDeviceList listed = lister_(profile_.microphone);
    std::lock_guard hold(lock_);
    std::vector<std::unique_ptr<MicrophoneCore>> kept;
    for (std::unique_ptr<MicrophoneCore>& core : cores_) {
        const auto same =
            std::find_if(listed.devices.begin(), listed.devices.end(),
                         [&](const host::MicrophoneDeviceEntry& entry) { return entry.name == core->name(); });
        if (core->index() != -1 && same != listed.devices.end()) {
            core->setIndex(static_cast<int32_t>(same - listed.devices.begin()));
        } else if (core->hasClients()) {
            core->setIndex(-1);
        } else {
            continue;
        }
        kept.push_back(std::move(core));
    }
    // The cores no instance holds go here (they capture for nobody).
    cores_ = std::move(kept);
    std::lock_guard devicesHold(devicesLock_);
    devices_ = std::move(listed);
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
