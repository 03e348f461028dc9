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

bool Rasterizer::dropPendingHiddenBy(const RColor& fill, const SRECT& pixels) {
    if (!pending_ || fill.mode != kModeOpaque || !fillsSolidRectDirectly(fill)) return false;
    // The pending area holds every pixel its edges touch, cut to the clip already.
    const SRECT area = pendingPixelArea();
    if (area.xmin < pixels.xmin || area.xmax > pixels.xmax || area.ymin < pixels.ymin || area.ymax > pixels.ymax) {
        return false;
    }
    reset();
    readsTarget_ = true;
    return true;
}

bool Rasterizer::paintsBefore(std::span<const SolidRectFill> rects) const {
    if (!pending_) return false;
    if (!readsTarget_) return true;
    const SRECT area = pendingPixelArea();
    return std::any_of(rects.begin(), rects.end(), [&area](const SolidRectFill& r) {
        return std::max(area.xmin, r.pixels.xmin) < std::min(area.xmax, r.pixels.xmax) &&
               std::max(area.ymin, r.pixels.ymin) < std::min(area.ymax, r.pixels.ymax);
    });
}

bool Rasterizer::fillSolidRects(std::span<const SolidRectFill> rects) {
    if (!readsTarget_ || paintsBefore(rects)) return false;
    if (!std::all_of(rects.begin(), rects.end(),
                     [this](const SolidRectFill& r) { return fillsSolidRectDirectly(*r.fill); })) {
        return false;
    }
    if (rects.empty()) return true;
    if (!lockTarget()) return false;
    if (bits_ == nullptr) {
        surface_->unlock();
        return false;
    }
    clearsForCompanion_ = false;
    baseLayer_ = procs_->readRun;
    for (const SolidRectFill& r : rects) {
        RColor& fill = *r.fill;
        // Outside clips and layers, as addShapeEdges leaves a record added outside them.
        fill.clipNext = nullptr;
        fill.blendGroup.reset();
        const SRECT area{std::max(r.pixels.xmin, pixelClip_.xmin), std::min(r.pixels.xmax, pixelClip_.xmax),
                         std::max(r.pixels.ymin, pixelClip_.ymin), std::min(r.pixels.ymax, pixelClip_.ymax)};
        if (area.xmin >= area.xmax || area.ymin >= area.ymax) continue;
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
    }
    surface_->unlock();
    bits_ = nullptr;
    return true;
}

}  // namespace lumio
