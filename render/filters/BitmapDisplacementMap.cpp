/*
 * Passes every request on to the shared bitmap, which provides the surfaces; the pointer given at
 * construction must hold a bitmap.
 */
#include "render/filters/BitmapDisplacementMap.h"

#include "render/bitmap/NativeBitmapData.h"

namespace lumio {

void BitmapDisplacementMap::refresh() { bitmap_->refresh(); }

BitmapSurface* BitmapDisplacementMap::surface() { return bitmap_->surface(); }

BitmapSurface* BitmapDisplacementMap::scaledCopy(int32_t width, int32_t height) {
    return bitmap_->scaledCopy(width, height);
}

}  // namespace lumio
