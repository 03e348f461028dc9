/*
 * Copies a bitmap surface's pixels into a GPU texture and lets a renderer bind it. The update step
 * decides between reusing, refilling and remaking the texture; binding and the flags rely on the
 * texture and row format it left, so it has to run first.
 */
#include "render/window/CacheTexture.h"

#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// The pixel format of a cache surface's rows: 16 bits (5 per channel, red from bit 10), 32 bits
// without alpha, premultiplied 32 bits; all blue first. Each is stored as the last, which every device
// takes.
int32_t cacheRowFormat(uint32_t surfaceFormat) {
    switch (surfaceFormat) {
        case 0: return 7;
        case 1: return 10;
        default: return 12;
    }
}

constexpr int32_t kCacheTextureFormat = 12;

}  // namespace

bool CacheTexture::update(IGPURenderInterface& renderer, BitmapSurface& surface, bool changed) {
    const int32_t format = cacheRowFormat(surface.format());
    // A surface going from format 2 to 1 changes the row format from 12 to 10, which alone forces
    // a new texture.
    const bool sameStorage = texture_ != nullptr && maker_ == &renderer && texture_->isValid() && source_ == &surface &&
                             width_ == surface.width() && height_ == surface.height() && format_ == format;
    if (sameStorage && !changed) return true;
    if (surface.width() <= 0 || surface.height() <= 0 || !surface.lock()) return false;
    if (!sameStorage) {
        texture_ = renderer.createTexture();
        maker_ = &renderer;
        source_ = &surface;
        width_ = surface.width();
        height_ = surface.height();
        format_ = format;
        if (texture_ == nullptr || !texture_->allocate(width_, height_, kCacheTextureFormat)) {
            // With no texture kept, the next call fails the reuse test and tries the allocation
            // again, even for unchanged pixels.
            texture_.reset();
            surface.unlock();
            return false;
        }
    }
    // New storage is filled here even when the pixels did not change.
    const bool uploaded =
        texture_->upload(0, 0, width_, height_, surface.lockedBits(), surface.rowBytes(), format_, nullptr);
    surface.unlock();
    if (uploaded) ++uploads_;
    return uploaded;
}

bool CacheTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return texture_ != nullptr && texture_->isValid() && texture_->bind(renderer, unit, levelShift, filter);
}

void CacheTexture::unbind(IGPURenderInterface& renderer, int32_t unit) {
    if (texture_ != nullptr) texture_->unbind(renderer, unit);
}

uint32_t CacheTexture::flags(const IGPURenderInterface& renderer) const {
    // The swap depends on the stored format, not on that of the uploaded rows.
    return (renderer.formatNeedsSwap(kCacheTextureFormat) ? GPUTextureFlags::kSwapRedBlue : 0u) |
           (format_ == kCacheTextureFormat ? GPUTextureFlags::kTranslucent : 0u);
}

}  // namespace lumio
