#pragma once

#include "platform/system/TMutex.h"

namespace platform {

class TSafeThread;

// The worker threads of one player, so that the player can suspend and resume them together when it is
// deactivated and activated. Holds at most 31 threads; further ones are not recorded.
class ThreadList {
public:
    static constexpr int kCapacity = 31;

    // Appends the thread; false when the list is full.
    bool add(TSafeThread* thread);
    // Removes the first entry equal to the thread, keeping the order of the others.
    void remove(TSafeThread* thread);
    void markAllSuspend();
    void resumeAll();

    [[nodiscard]] int count();
    [[nodiscard]] bool contains(TSafeThread* thread);

private:
    TSafeThread* threads_[kCapacity] = {};
    int count_ = 0;
    TMutex lock_;
};

}  // namespace platform
