#pragma once

#include "platform/os/SocketWaitEntry.h"

#include <cstdint>

namespace platform {

// A wait-set entry that other threads signal to end a wait early: a pipe whose read end is waited on. Both
// ends are non-blocking, so a signal never blocks (a full pipe already holds a pending wake-up).
class WakeupPipe : public SocketWaitEntry {
public:
    WakeupPipe();
    // Closes both ends.
    ~WakeupPipe() override;

    [[nodiscard]] bool isOpen() const { return readEnd_ >= 0 && writeEnd_ >= 0; }
    [[nodiscard]] int32_t descriptor() const override { return readEnd_; }
    // Takes one wake-up: whether exactly one byte was read.
    [[nodiscard]] bool onReadable() override;
    // Wakes the waiter: whether one byte was written. Any thread may call it.
    bool signal();

private:
    int32_t readEnd_ = -1;
    int32_t writeEnd_ = -1;
};

}  // namespace platform
