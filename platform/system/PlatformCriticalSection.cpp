#include "platform/system/PlatformCriticalSection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

void requireMutexCreated(int error) {
    if (error == 0) return;
    std::fprintf(stderr, "fatal: a lock's mutex could not be made: %s\n", std::strerror(error));
    std::abort();
}

PlatformCriticalSection::PlatformCriticalSection() {
    pthread_mutexattr_t attributes;
    int error = pthread_mutexattr_init(&attributes);
    requireMutexCreated(error);
    error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    if (error == 0) error = pthread_mutex_init(&mutex_, &attributes);
    pthread_mutexattr_destroy(&attributes);
    requireMutexCreated(error);
    initialised_ = true;
}

PlatformCriticalSection::~PlatformCriticalSection() {
    // A locked mutex must not be destroyed: give up the counted levels first.
    unwind();
    destroyMutex();
}

int PlatformCriticalSection::destroyMutex() {
    if (!initialised_) return 0;
    initialised_ = false;
    // A mutex that another thread holds is left alone.
    int error = pthread_mutex_trylock(&mutex_);
    if (error != 0) return error;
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
