/*
 * Hands out one player's microphone instances by device index and runs them once per player frame.
 * The instances are owned here, but they are made and dropped through the shared
 * PlatformMicrophoneManager. Detaching leaves an instance in the list; frameStep() removes it
 * after the stepping pass, so pointers from getMicrophone() must be checked with owns() once a
 * frame has run.
 */
#include "media/capture/MicrophoneInstanceManager.h"

#include <algorithm>
#include <iterator>

#include "media/capture/MicrophoneInstance.h"
#include "media/capture/PlatformMicrophoneManager.h"
#include "media/microphone/MicrophoneCore.h"

namespace lumio::media {

MicrophoneInstanceManager::MicrophoneInstanceManager(PlatformMicrophoneManager& microphones,
                                                     MicrophoneSettingsStore& settings)
    : microphones_(microphones), settings_(settings) {
    microphones_.addPlayer(*this);
}

MicrophoneInstanceManager::~MicrophoneInstanceManager() {
    microphones_.removePlayer(*this);
    clear();
}

MicrophoneInstance* MicrophoneInstanceManager::getMicrophone(int32_t index) {
    // The flag is taken before -1 is replaced, so the default microphone and the same device asked
    // for by number get separate instances. Detached ones are passed over, and a new request gets
    // a fresh instance.
    const bool byDefault = index == -1;
    if (byDefault) index = defaultIndex();
    for (const auto& instance : instances_) {
        if (instance->core().index() == index && instance->defaultRequested() == byDefault && !instance->detached()) {
            return instance.get();
        }
    }
    // Tested after the search, so an attached instance is still found when its index is beyond the
    // current device count. It also turns away a default that came back as -1.
    if (index < 0 || index >= microphones_.deviceCount()) return nullptr;
    instances_.insert(instances_.begin(), microphones_.makeInstance(index, settings_.microphoneGain(),
                                                                    settings_.microphoneEchoSuppression(), byDefault));
    return instances_.front().get();
}

int32_t MicrophoneInstanceManager::defaultIndex() {
    // The setting is read at each call, so a changed name takes effect at once. An empty or
    // unmatched name falls back to the platform's default, which is remembered once it is
    // something other than -1.
    const std::string named = settings_.defaultMicrophone();
    if (!named.empty()) {
        for (int32_t index = 0; index < microphones_.deviceCount(); ++index) {
            if (microphones_.deviceName(index) == named) return index;
        }
    }
    if (cachedDefaultIndex_ == -1) cachedDefaultIndex_ = microphones_.defaultIndex();
    return cachedDefaultIndex_;
}

std::optional<std::string> MicrophoneInstanceManager::deviceName(int32_t index) {
    return microphones_.deviceName(index == -1 ? defaultIndex() : index);
}

std::vector<std::optional<std::string>> MicrophoneInstanceManager::names() {
    // Refreshed before the count is read, so the loop walks the refreshed list. A device without a
    // name still gets an element, which keeps positions equal to indices.
    microphones_.refreshCores();
    std::vector<std::optional<std::string>> listed;
    for (int32_t index = 0; index < microphones_.deviceCount(); ++index) listed.push_back(microphones_.deviceName(index));
    return listed;
}

// Only addresses are compared, so a pointer to an instance already destroyed can be asked about.
bool MicrophoneInstanceManager::owns(const MicrophoneInstance* instance) const {
    return instance != nullptr && std::any_of(instances_.begin(), instances_.end(),
                                              [&](const auto& owned) { return owned.get() == instance; });
}

void MicrophoneInstanceManager::detachAll() {
    for (const auto& instance : instances_) instance->detach();
}

void MicrophoneInstanceManager::frameStep() {
    if (instances_.empty()) return;
    microphones_.catchUp();
    // An instance's events may ask for more microphones: the list is walked by a copy.
    std::vector<MicrophoneInstance*> stepped;
    for (const auto& instance : instances_) stepped.push_back(instance.get());
    for (MicrophoneInstance* instance : stepped) {
        // An earlier instance's event may have emptied the list, so each copied pointer is checked
        // before use.
        if (owns(instance)) instance->frameStep();
    }
    // Kept instances move to the front in their old order, newest first. One that was both made
    // and detached during these events is not in the copy, so it stays until its own step in the
    // next frame.
    const auto dropped = std::stable_partition(instances_.begin(), instances_.end(), [&](const auto& instance) {
        return !instance->detached() || std::find(stepped.begin(), stepped.end(), instance.get()) == stepped.end();
    });
    std::vector<std::unique_ptr<MicrophoneInstance>> gone(std::make_move_iterator(dropped),
                                                          std::make_move_iterator(instances_.end()));
    // The owners were moved out above, so this erases only empty pointers.
    instances_.erase(dropped, instances_.end());
    // Most frames drop none: the process-wide microphone lock is taken only for some.
    if (!gone.empty()) microphones_.dropInstances(std::move(gone));
}

void MicrophoneInstanceManager::clear() {
    std::vector<std::unique_ptr<MicrophoneInstance>> gone;
    // The list is already empty while the instances are being dropped, so owns() finds none of
    // them during that time.
    gone.swap(instances_);
    microphones_.dropInstances(std::move(gone));
}

}  // namespace lumio::media
