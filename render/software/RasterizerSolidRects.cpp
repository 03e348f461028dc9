// Solid rectangles of whole pixels filled straight into the target, with the painters a paint
// uses for a span of that fill alone.
#include <algorithm>

#include "render/gpu/BitmapSurface.h"
#include "render/software/Rasterizer.h"

namespace lumio {

bool Rasterizer::fillsSolidRectDirectly(const RColor& fill) const {
    return surface_ != nullptr && surface_->gpuTextureView() == nullptr && bitsPerPixel(target_.format) == 32 &&
           factor_ <= kLargestWholePixelFactor && fill.kind == FillKind::Solid && fill.rasterizer == this &&
           fill.mode <= kModeSourceOver;
}

void Rasterizer::fillSolidRect(RColor& fill, const SRECT& pixels) {
    if (!fillsSolidRectDirectly(fill) || pending_ || !readsTarget_) return;
    // Outside clips and layers, as addShapeEdges leaves a record added outside them.
    fill.clipNext = nullptr;
    fill.blendGroup.reset();
    const SRECT area{std::max(pixels.xmin, pixelClip_.xmin), std::min(pixels.xmax, pixelClip_.xmax),
                     std::max(pixels.ymin, pixelClip_.ymin), std::min(pixels.ymax, pixelClip_.ymax)};
    if (pixels.isEmpty() || pixelClip_.isEmpty() || area.xmin >= area.xmax || area.ymin >= area.ymax) return;
    if (!lockTarget()) return;
    if (bits_ == nullptr) {
        surface_->unlock();
        return;
    }
    clearsForCompanion_ = false;
    baseLayer_ = procs_->readRun;
    RColor* stack[] = {&fill};
    for (int32_t row = area.ymin; row < area.ymax; ++row) {
        bindPixelRow(row);
        // As a paint's span: an opaque fill covers, a translucent one goes over the target read back.
        if (fill.mode == kModeOpaque) {
            fill.paintRun(fill, area.xmin, area.xmax, true);
        } else {
            compositeStack(area.xmin, area.xmax, stack, 1);
        }
    }
    surface_->unlock();
    bits_ = nullptr;
}

}  // namespace lumio
