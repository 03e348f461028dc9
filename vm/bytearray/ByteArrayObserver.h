#pragma once

namespace vexcore {

class ByteArray;

// A listener the heap owner may attach to follow byte arrays (memory profiling): told when one is
// made, when its storage changes and when it is destroyed. It must not throw or resize the array.
class ByteArrayObserver {
public:
    virtual ~ByteArrayObserver() = default;
    virtual void created(const ByteArray& array) noexcept = 0;
    virtual void bufferChanged(const ByteArray& array) noexcept = 0;
    virtual void destroyed(const ByteArray& array) noexcept = 0;
};

}  // namespace vexcore
