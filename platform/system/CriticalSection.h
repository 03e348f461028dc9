#pragma once

#include "platform/gc/AbortUnwindObject.h"

#include <cstdint>

namespace platform {

// A recursive lock that takes part in the heap's abort unwinding. On its first entry on a thread that is
// inside the heap it registers with that thread's EnterFrame; an out-of-memory abort then unwinds it, which
// leaves every level it still holds. Entries made outside the heap hold the lock but are not counted.
// Code enters and leaves through CriticalSectionLock, or through enter and leave in pairs.
class CriticalSection : public pelgc::AbortUnwindObject {
public:
    // Destroying a section forgets the levels still counted, without unlocking, and takes it off its
    // frame's unwind list (the base class does that).
    CriticalSection() = default;

    void enter();
    // Leaves one counted level without unlocking; nothing outside the heap or when no level is counted.
    void dropEnter();
    void leave();

    // Leaves every counted level, unlocking each.
    void unwind() override;

    [[nodiscard]] uint32_t enterCount() const { return enterCount_; }

protected:
    virtual void lock() = 0;
    virtual void unlock() = 0;

private:
    // Takes one counted level off; the last one takes the section off its frame's unwind list.
    void releaseLevel();

    uint32_t enterCount_ = 0;
};

}  // namespace platform
