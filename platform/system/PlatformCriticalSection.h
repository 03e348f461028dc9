#pragma once

#include "platform/os/ThreadPrimitives.h"
#include "platform/system/CriticalSection.h"

namespace platform {

// The engine's lock: a recursive platform mutex with abort unwinding. When the mutex cannot be created
// the section still works as an object, but lock and unlock do nothing. Every owner of a recursive
// platform mutex shares this one destruction: a section is given up when it is destroyed.
class PlatformCriticalSection : public CriticalSection {
public:
    PlatformCriticalSection();
    // Leaves the levels the destroying thread still holds inside the heap, then destroys the mutex.
    ~PlatformCriticalSection() override;

    // The error code of the first failing creation step, 0 when the mutex exists.
    [[nodiscard]] int initError() const { return initError_; }
    [[nodiscard]] bool isInitialised() const { return initialised_; }

    // Destroys the mutex when no other thread holds it; in every case the section is no longer initialised.
    // Answers the last error code.
    int destroyMutex();

protected:
    void lock() override;
    void unlock() override;

private:
    PlatformMutex mutex_;
    int initError_ = 0;
    bool initialised_ = false;
};

}  // namespace platform
