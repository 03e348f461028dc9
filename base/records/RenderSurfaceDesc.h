#pragma once

#include <cstdint>

namespace lumio {

// What the GPU renderer tells the device when it sets up a render surface: the size first, then the
// device's further description. The renderer fills it after reset; it lives inside render targets and
// blitters, or on the stack for one device call.
struct RenderSurfaceDesc {
    int32_t width;
    int32_t height;
    uint64_t format;
    uint64_t usage;
    uint16_t sampleCount;
    uint32_t mipLevels;
    uint32_t arraySize;
    uint32_t flags;

    // Every field zero.
    void reset() { *this = RenderSurfaceDesc{}; }
};

}  // namespace lumio
