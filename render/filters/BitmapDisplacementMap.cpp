#include "render/filters/BitmapDisplacementMap.h"

#include "render/bitmap/LockedSurfaceWords.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

void BitmapDisplacementMap::refresh() { bitmap_->refresh(); }

BitmapSurface* BitmapDisplacementMap::surface() { return bitmap_->surface(); }

std::unique_ptr<BitmapSurface> BitmapDisplacementMap::scaledCopy(int32_t width, int32_t height) {
    BitmapSurface* from = bitmap_->surface();
    if (from == nullptr || width < 1 || height < 1) return nullptr;
    auto copy = MemoryBitmapSurface::create(width, height, from->format());
    if (!copy) return nullptr;
    const int32_t fromWidth = from->width(), fromHeight = from->height();
    const LockedSurfaceWords source(*from, SRECT{0, fromWidth, 0, fromHeight});
    const LockedSurfaceWords target(*copy, SRECT{0, width, 0, height});
    if (!source.ready() || !target.ready()) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        const auto sy = static_cast<int32_t>((int64_t{2} * y + 1) * fromHeight / (int64_t{2} * height));
        uint32_t* out = target.row(y);
        const uint32_t* in = source.row(sy);
        for (int32_t x = 0; x < width; ++x) out[x] = in[(int64_t{2} * x + 1) * fromWidth / (int64_t{2} * width)];
    }
    return copy;
}

}  // namespace lumio
