#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

// Half-open pixel rectangles: empty when xmin >= xmax or ymin >= ymax.
[[nodiscard]] inline bool isEmptyArea(const SRECT& r) { return r.xmin >= r.xmax || r.ymin >= r.ymax; }
[[nodiscard]] SRECT clipArea(const SRECT& a, const SRECT& b);
[[nodiscard]] inline SRECT movedArea(const SRECT& r, int32_t dx, int32_t dy) {
    return {r.xmin + dx, r.xmax + dx, r.ymin + dy, r.ymax + dy};
}
[[nodiscard]] inline SRECT grownArea(const SRECT& r, int32_t gx, int32_t gy) {
    return {r.xmin - gx, r.xmax + gx, r.ymin - gy, r.ymax + gy};
}
[[nodiscard]] inline SRECT surfaceArea(const BitmapSurface& surface) { return {0, surface.width(), 0, surface.height()}; }
[[nodiscard]] inline int64_t areaOf(const SRECT& r) {
    return isEmptyArea(r) ? 0 : static_cast<int64_t>(r.xmax - r.xmin) * (r.ymax - r.ymin);
}

// Premultiplied x over t: each channel x + t * (256 - alpha(x)) / 256, two channels per word.
[[nodiscard]] inline uint32_t premultipliedOver(uint32_t x, uint32_t t) {
    const uint32_t keep = 256 - (x >> 24);
    const uint32_t ag = (((t >> 8) & 0x00ff00ffu) * keep >> 8) & 0x00ff00ffu;
    const uint32_t rb = ((t & 0x00ff00ffu) * keep >> 8) & 0x00ff00ffu;
    return x + (ag << 8 | rb);
}

// A copy of a region of a 32-bit surface, in source coordinates: pixels inside `readable` (clipped to
// the surface) come from the surface (an XRGB32 pixel with alpha 255), the others hold `outside`.
// Not ready when the surface has another format, refuses the lock or the memory cannot be had.
class SourcePixels {
public:
    SourcePixels(BitmapSurface& surface, const SRECT& region, const SRECT& readable, uint32_t outside);

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] const SRECT& region() const { return region_; }
    [[nodiscard]] uint32_t at(int32_t x, int32_t y) const {
        return pixels_[static_cast<size_t>(y - region_.ymin) * static_cast<size_t>(width_) + static_cast<size_t>(x - region_.xmin)];
    }
    [[nodiscard]] uint32_t* data() { return pixels_.get(); }
    [[nodiscard]] size_t size() const { return size_; }
    // Replaces every pixel by its straight colour.
    void unpremultiplyAll();
    [[nodiscard]] const uint32_t* row(int32_t y) const {
        return pixels_.get() + static_cast<size_t>(y - region_.ymin) * static_cast<size_t>(width_);
    }

private:
    SRECT region_;
    int32_t width_ = 0;
    std::unique_ptr<uint32_t[]> pixels_;
    size_t size_ = 0;
    bool ready_ = false;
};

}  // namespace lumio

