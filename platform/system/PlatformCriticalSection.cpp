/*
 * Creates a recursive pthread mutex, locks it and gives it up once. The initialised flag is set
 * only after creation has succeeded and is cleared before destruction starts; while it is false,
 * lock and unlock do nothing.
 */
#include "platform/system/PlatformCriticalSection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void stopOnMutexCreationFailure(const char* step, int error) {
    std::fprintf(stderr, "fatal: cannot create a recursive mutex: %s failed: %s (%d)\n", step, std::strerror(error),
                 error);
    std::abort();
}

PlatformCriticalSection::PlatformCriticalSection() {
    pthread_mutexattr_t attributes;
    if (int error = pthread_mutexattr_init(&attributes); error != 0) {
        stopOnMutexCreationFailure("pthread_mutexattr_init", error);
    }
    int error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    const char* step = "pthread_mutexattr_settype";
    if (error == 0) {
        error = pthread_mutex_init(&mutex_, &attributes);
        step = "pthread_mutex_init";
    }
    pthread_mutexattr_destroy(&attributes);
    // Checked only after the attributes are destroyed, because the failure call does not return.
    if (error != 0) stopOnMutexCreationFailure(step, error);
    initialised_ = true;
}

PlatformCriticalSection::~PlatformCriticalSection() {
    // A locked mutex must not be destroyed: give up the counted levels first.
    unwind();
    destroyMutex();
}

int PlatformCriticalSection::destroyMutex() {
    if (!initialised_) return 0;
    // Cleared first, so a second call, such as the destructor's after an explicit one, returns 0
    // at once.
    initialised_ = false;
    // A mutex that another thread holds is left alone.
    int error = pthread_mutex_trylock(&mutex_);
    if (error != 0) return error;
    // The successful trylock took a level, which must go before pthread_mutex_destroy.
    error = pthread_mutex_unlock(&mutex_);
    if (error != 0) return error;
    return pthread_mutex_destroy(&mutex_);
}

void PlatformCriticalSection::lock() {
    if (initialised_) pthread_mutex_lock(&mutex_);
}

void PlatformCriticalSection::unlock() {
    if (initialised_) pthread_mutex_unlock(&mutex_);
}

}  // namespace platform
