/*
 * Runs the action manager's loop on a thread whose entry records its own POSIX handle before it
 * enters the loop.
 */
#include "shell/ios/PlatformDoActionsManager.h"

#include <pthread.h>

namespace ios {

PlatformDoActionsManager::~PlatformDoActionsManager() {
    // The thread works through a raw pointer to this object, so it has to end before the members
    // go.
    if (threadRunning()) quit();
}

bool PlatformDoActionsManager::startThread() {
    return thread_.start(&PlatformDoActionsManager::threadEntry, this, 0, nullptr, 0, nullptr);
}

uintptr_t PlatformDoActionsManager::currentThreadId() const {
    return static_cast<uintptr_t>(pthread_self());
}

void PlatformDoActionsManager::threadEntry(void* manager) {
    auto* self = static_cast<PlatformDoActionsManager*>(manager);
    self->setThreadId(self->currentThreadId());
    self->threadLoop();
}

}  // namespace ios
