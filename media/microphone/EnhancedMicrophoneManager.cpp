#include "media/microphone/EnhancedMicrophoneManager.h"

namespace lumio::media {

MicrophoneDevice* EnhancedMicrophoneManager::acquireShared(MicrophoneCore& core) {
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
