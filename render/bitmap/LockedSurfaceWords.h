#pragma once

#include <cstddef>
#include <cstdint>

#include "base/geom/SRECT.h"
#include "render/bitmap/CopyRect.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

inline constexpr uint32_t kOpaqueAlphaBits = 0xFF000000u;

[[nodiscard]] inline bool isOpaqueWordSurface(const BitmapSurface& surface) {
    return surface.format() == static_cast<uint32_t>(SurfaceFormat::Xrgb32);
}
[[nodiscard]] inline bool isWordSurface(const BitmapSurface& surface) {
    return surface.format() == static_cast<uint32_t>(SurfaceFormat::Xrgb32) ||
           surface.format() == static_cast<uint32_t>(SurfaceFormat::Argb32);
}

// A 32-bit surface locked over a rectangle for the life of this object, its pixels addressed by surface
// coordinates. Not ready (and not locked) for another format, an empty rectangle or a refused lock.
class LockedSurfaceWords {
public:
    LockedSurfaceWords(BitmapSurface& surface, const SRECT& rect) : surface_(surface) {
        if (!isWordSurface(surface) || rect.xmin >= rect.xmax || rect.ymin >= rect.ymax) return;
        if (!surface.lock(&rect)) return;
        locked_ = true;
        int32_t step = 0;
        row0_ = surfaceRowAddress(surface, SRECT{0, 1, 0, 1}, step);
        rowStep_ = step;
    }
    ~LockedSurfaceWords() {
        if (locked_) surface_.unlock();
    }
    LockedSurfaceWords(const LockedSurfaceWords&) = delete;
    LockedSurfaceWords& operator=(const LockedSurfaceWords&) = delete;

    [[nodiscard]] bool ready() const { return row0_ != nullptr; }
    [[nodiscard]] uint32_t* row(int32_t y) const {
        return reinterpret_cast<uint32_t*>(row0_ + static_cast<ptrdiff_t>(y) * rowStep_);
    }
    [[nodiscard]] uint32_t& at(int32_t x, int32_t y) const { return row(y)[x]; }

private:
    BitmapSurface& surface_;
    uint8_t* row0_ = nullptr;
    ptrdiff_t rowStep_ = 0;
    bool locked_ = false;
};

}  // namespace lumio
