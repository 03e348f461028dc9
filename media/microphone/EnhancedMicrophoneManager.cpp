#include "media/microphone/EnhancedMicrophoneManager.h"

#include "media/microphone/MicrophoneCore.h"

namespace lumio::media {

MicrophoneDevice* EnhancedMicrophoneManager::acquireShared(MicrophoneCore& core) {
    MicrophoneCore* holder = nullptr;
    {
        std::lock_guard hold(lock_);
        if (holder_ != &core) holder = holder_;
    }
    // The holder's thread stops (its run closes and releases the device) before the device changes
    // hands: it must not read a device another core has opened. Not under the lock, which its run
    // takes to release the device.
    if (holder != nullptr) holder->detachClients();
    std::lock_guard hold(lock_);
    if (holder_ != nullptr && holder_ != &core) return nullptr;
    if (shared_ == nullptr && sharedDevices_) shared_ = sharedDevices_();
    if (shared_ == nullptr) return nullptr;
    holder_ = &core;
    return shared_.get();
}

void EnhancedMicrophoneManager::releaseShared(const MicrophoneCore& core) {
    std::lock_guard hold(lock_);
    if (holder_ == &core) holder_ = nullptr;
}

}  // namespace lumio::media
