#pragma once

#include <cstdint>

#include "base/geom/SRECT.h"

namespace lumio {

// The accelerated (GPU) interface of a surface: what the CPU-side bitmap fills and rectangle copies
// ask of the GPU renderer that keeps a copy of the surface. Rectangles in surface pixels, half-open.
class AcceleratedSurface {
public:
    virtual ~AcceleratedSurface() = default;
    // Whether the surface's device has a GPU context to draw with.
    [[nodiscard]] virtual bool hasGpuContext() = 0;
    // Binds the device to the surface and fills the rectangle with the colour (the surface's format);
    // false when the GPU did not fill it.
    virtual bool fill(const SRECT& rect, uint32_t color) = 0;
    // The CPU side of a GPU-resident surface changed these pixels, replacing them or merging into them;
    // the answer is the result of the operation that changed them.
    virtual int32_t upload(const SRECT& changed, bool merged) = 0;
};

}  // namespace lumio
