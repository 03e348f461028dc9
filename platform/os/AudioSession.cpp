/*
 * Keeps the interruption listeners and the session's flags behind one mutex, and passes the host's
 * reports on to the listeners.
 */
#include "platform/os/AudioSession.h"

#include <mutex>
#include <vector>

namespace platform {

AudioSession::ListenerId AudioSession::addInterruptionListener(InterruptionListener listener) {
    std::lock_guard lock(mutex_);
    // Ids count up and are not reused, so a stale id cannot remove a later listener.
    const ListenerId id = nextId_++;
    listeners_.emplace(id, std::move(listener));
    return id;
}

void AudioSession::removeInterruptionListener(ListenerId id) {
    std::lock_guard lock(mutex_);
    listeners_.erase(id);
}

void AudioSession::prepare() {
    std::lock_guard lock(mutex_);
    prepared_ = true;
}

bool AudioSession::activate() {
    std::lock_guard lock(mutex_);
    // Only answers the flag set by setActivationAllowed; neither the session's state nor its
    // listeners change.
    return activationAllowed_;
}

void AudioSession::reportInterruption(bool began) {
    std::vector<InterruptionListener> listeners;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the calls run unlocked: a listener may add or remove listeners, which
        // would otherwise deadlock on the mutex. Such changes take effect from the next report,
        // and listeners are called in the order they were added.
        for (const auto& [id, listener] : listeners_) listeners.push_back(listener);
    }
    for (const InterruptionListener& listener : listeners) listener(began);
}

void AudioSession::setActivationAllowed(bool allowed) {
    std::lock_guard lock(mutex_);
    activationAllowed_ = allowed;
}

bool AudioSession::isPrepared() const {
    std::lock_guard lock(mutex_);
    return prepared_;
}

size_t AudioSession::listenerCount() const {
    std::lock_guard lock(mutex_);
    return listeners_.size();
}

}  // namespace platform
