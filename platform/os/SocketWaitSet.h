#pragma once

#include "platform/os/SocketWaitEntry.h"

#include <cstdint>

namespace platform {

// A readiness wait over several descriptors, used by an owner's network thread: datagram sockets and the
// wake-up pipes that other threads signal. The set links the entries; it owns none of them.
class SocketWaitSet {
public:
    // Adds the entry at the end (an entry belongs to one set at a time); remove takes it out again.
    void add(SocketWaitEntry& entry);
    void remove(SocketWaitEntry& entry);
    [[nodiscard]] int32_t count() const { return count_; }

    // Waits until one entry's descriptor is readable or the time passed. Entries with a descriptor are
    // numbered from 1 in list order; the answer is the index of the first readable one whose onReadable
    // accepts it, or 0 on time-out. `error` is set when the wait failed or the readable entry refused.
    [[nodiscard]] int32_t wait(int32_t milliseconds, bool& error);

private:
    SocketWaitEntry* first_ = nullptr;
    int32_t count_ = 0;
};

}  // namespace platform
