#pragma once

#include "vm/core/DomainMemorySubscriber.h"

namespace vexcore {

// Bytes that a script domain can use as its directly addressed memory (a ByteArray, above the
// core). A domain environment subscribes to the bytes it uses and is told where they are.
class DomainMemory {
public:
    // Refused (false) when the bytes cannot serve; otherwise the subscriber is told the base and
    // length at once and after every change.
    [[nodiscard]] virtual bool addSubscriber(DomainMemorySubscriber& subscriber) = 0;
    // Whether it was subscribed.
    virtual bool removeSubscriber(DomainMemorySubscriber& subscriber) = 0;

protected:
    ~DomainMemory() = default;
};

}  // namespace vexcore
