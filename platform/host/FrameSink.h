#pragma once

#include <cstdint>
#include <span>

namespace host {

// Where presented frames go: pixels as RGBA bytes, 8 bits each, top row first, no padding.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void writeFrame(uint64_t frame, int32_t width, int32_t height, std::span<const uint8_t> rgba) = 0;
};

}  // namespace host
