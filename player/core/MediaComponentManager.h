#pragma once

#include <cstdint>
#include <vector>

#include "platform/system/TMutex.h"

namespace lumio {

// A part of the player that wants a share of each frame's network step and hears about the loss and the
// return of the GPU context. A component removes itself from the manager before it is destroyed.
class MediaComponent {
public:
    virtual ~MediaComponent() = default;
    // One slice of work; true when something was done.
    virtual bool doWork() = 0;
    // Releases GPU-bound resources.
    virtual void gpuLost() = 0;
    // The GPU context exists again.
    virtual void gpuRestored() = 0;
};

// The player's media components. The lock is not held while a component works, so a component may add or
// remove components, itself included, inside its own doWork; removal from another thread waits until the
// component's doWork has returned.
class MediaComponentManager {
public:
    MediaComponentManager() { components_.reserve(8); }
    MediaComponentManager(const MediaComponentManager&) = delete;
    MediaComponentManager& operator=(const MediaComponentManager&) = delete;

    void append(MediaComponent& component);
    // Runs every component's doWork in order; true when any of them did something.
    bool runAll();
    void gpuLostAll();
    void gpuRestoredAll();
    // Removes every occurrence of the component, after waiting while another thread runs it.
    void remove(MediaComponent& component);

private:
    // Tells every component, in order, under the lock.
    void tellAll(void (MediaComponent::*notice)());
    std::vector<MediaComponent*> components_;
    MediaComponent* current_ = nullptr;
    uintptr_t currentThread_ = 0;  // the thread running current_, 0 when none
    platform::TMutex lock_;
};

}  // namespace lumio
