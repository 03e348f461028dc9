#include "player/core/MediaComponentManager.h"

#include <algorithm>

#include "platform/os/ThreadPrimitives.h"

namespace lumio {

void MediaComponentManager::append(MediaComponent& component) {
    lock_.enter();
    components_.push_back(&component);
    lock_.leave();
}

bool MediaComponentManager::runAll() {
    bool worked = false;
    lock_.enter();
    // Indexed, since a component may change the array while it works; a component that removed itself
    // leaves its slot to the next one, which must not be skipped.
    for (std::size_t i = 0; i < components_.size();) {
        MediaComponent* component = components_[i];
        current_ = component;
        currentThread_ = platform::currentThreadIdentity();
        lock_.leave();
        const bool didWork = component->doWork();
        lock_.enter();
        current_ = nullptr;
        currentThread_ = 0;
        worked = didWork || worked;
        if (i < components_.size() && components_[i] == component) ++i;
    }
    lock_.leave();
    return worked;
}

void MediaComponentManager::gpuLostAll() { tellAll(&MediaComponent::gpuLost); }

void MediaComponentManager::gpuRestoredAll() { tellAll(&MediaComponent::gpuRestored); }

void MediaComponentManager::tellAll(void (MediaComponent::*notice)()) {
    lock_.enter();
    // By index: a component may append or remove components while it is told (the lock is recursive).
    for (size_t i = 0; i < components_.size(); ++i) (components_[i]->*notice)();
    lock_.leave();
}

void MediaComponentManager::remove(MediaComponent& component) {
    lock_.enter();
    while (current_ == &component && currentThread_ != platform::currentThreadIdentity()) {
        lock_.leave();
        platform::yieldThread();
        lock_.enter();
    }
    std::erase(components_, &component);
    lock_.leave();
}

}  // namespace lumio
