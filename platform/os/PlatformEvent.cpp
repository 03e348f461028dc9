#include "platform/os/PlatformEvent.h"

namespace platform {

PlatformEvent::PlatformEvent(void* owner) : owner_(owner) {
    pthread_cond_init(&condition_, nullptr);
    pthread_mutex_init(&mutex_, nullptr);
}

PlatformEvent::~PlatformEvent() {
    pthread_cond_destroy(&condition_);
    pthread_mutex_destroy(&mutex_);
}

void PlatformEvent::signal() {
    pthread_mutex_lock(&mutex_);
    signalled_ = true;
    pthread_mutex_unlock(&mutex_);
    conditionSignal(condition_);
}

bool PlatformEvent::wait(uint32_t timeoutMillis) {
    pthread_mutex_lock(&mutex_);
    if (timeoutMillis == kWaitForever) {
        while (!signalled_) conditionWait(condition_, mutex_);
    } else {
        timespec deadline = deadlineAfterMillis(timeoutMillis);
        while (!signalled_) {
            if (conditionWaitUntil(condition_, mutex_, deadline) && !signalled_) {
                pthread_mutex_unlock(&mutex_);
                return true;
            }
        }
    }
    signalled_ = false;
    pthread_mutex_unlock(&mutex_);
    return false;
}

}  // namespace platform
