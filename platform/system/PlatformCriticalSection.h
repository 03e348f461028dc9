#pragma once

#include "platform/os/ThreadPrimitives.h"
#include "platform/system/CriticalSection.h"

namespace platform {

// The engine's lock: a recursive platform mutex with abort unwinding. A mutex that cannot be created stops
// the process: a lock that does nothing would let two threads into what it guards. Every owner of a recursive
// platform mutex shares this one destruction: a section is given up when it is destroyed.
class PlatformCriticalSection : public CriticalSection {
public:
    PlatformCriticalSection();
    // Leaves the levels the destroying thread still holds inside the heap, then destroys the mutex.
    ~PlatformCriticalSection() override;

    // False once the mutex is destroyed.
    [[nodiscard]] bool isInitialised() const { return initialised_; }

    // Destroys the mutex when no other thread holds it; in every case the section is no longer initialised.
    // Answers the last error code.
    int destroyMutex();

protected:
    void lock() override;
    void unlock() override;

private:
    PlatformMutex mutex_;
    bool initialised_ = false;
};

// Stops the process with a message naming the failing creation step and its error code.
[[noreturn]] void stopOnMutexCreationFailure(const char* step, int error);

}  // namespace platform
