#pragma once

#include <cstdint>

namespace vexcore {

// A user of a ByteArray's bytes as directly addressed memory (a script domain's memory). It is
// told the base and length when it subscribes and after every resize that moves or resizes the
// bytes. It unsubscribes (ByteArray::removeSubscriber) before it goes away; when the bytes go
// first (both are collected together), it is told so and must forget them without unsubscribing.
class DomainMemorySubscriber {
public:
    virtual ~DomainMemorySubscriber() = default;
    virtual void domainMemoryChanged(uint8_t* base, uint32_t length) noexcept = 0;
    virtual void domainMemoryReleased() noexcept = 0;
};

}  // namespace vexcore
