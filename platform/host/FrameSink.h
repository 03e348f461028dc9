#pragma once

#include <cstdint>
#include <span>

namespace host {

// Where presented frames go: pixels as RGBA bytes, 8 bits each, top row first, no padding.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Whether the sink takes this frame (a frame no sink takes is not read back).
    [[nodiscard]] virtual bool wantsFrame(uint64_t /*frame*/) const { return true; }
    virtual void writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) = 0;
};

}  // namespace host
