#pragma once

#include "platform/os/ThreadPrimitives.h"
#include "platform/system/CriticalSection.h"

namespace platform {

// Stops the process when a lock's mutex could not be made (error: the failing call's code, 0 for
// success): a lock that locks nothing would let every thread in at once.
void requireMutexCreated(int error);

// The engine's lock: a recursive platform mutex with abort unwinding. A mutex that cannot be created
// stops the process (requireMutexCreated); only destroyMutex leaves a section that no longer locks.
// Every owner of a recursive platform mutex shares this one destruction: a section is given up when it
// is destroyed.
class PlatformCriticalSection : public CriticalSection {
public:
    PlatformCriticalSection();
    // Leaves the levels the destroying thread still holds inside the heap, then destroys the mutex.
    ~PlatformCriticalSection() override;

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

}  // namespace platform
