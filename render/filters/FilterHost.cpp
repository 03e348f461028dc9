#include "render/filters/FilterHost.h"

#include "render/gpu/BitmapSurface.h"

namespace lumio {

bool FilterHost::isValidBitmapSize(int32_t width, int32_t height) const {
    return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= 0xffffff;
}

std::unique_ptr<BitmapSurface> FilterHost::createSurface(int32_t width, int32_t height, uint32_t format) const {
    return MemoryBitmapSurface::create(width, height, format);
}

const FilterHost& defaultFilterHost() {
    static const FilterHost host;
    return host;
}

}  // namespace lumio
