#include "render/window/CacheTexture.h"

#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// The texture format of a cache surface's pixels: 16 bits (5 per channel, red from bit 10), 32 bits
// without alpha, premultiplied 32 bits; all blue first.
int32_t cacheTextureFormat(uint32_t surfaceFormat) {
    switch (surfaceFormat) {
        case 0: return 7;
        case 1: return 10;
        default: return 12;
    }
}

constexpr int32_t kPremultipliedCacheTexture = 12;

}  // namespace

bool CacheTexture::update(IGPURenderInterface& renderer, BitmapSurface& surface, bool changed) {
    const int32_t format = cacheTextureFormat(surface.format());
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
        if (texture_ == nullptr || !texture_->allocate(width_, height_, format_)) {
            texture_.reset();
            surface.unlock();
            return false;
        }
    }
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
    return (renderer.formatNeedsSwap(format_) ? GPUTextureFlags::kSwapRedBlue : 0u) |
           (format_ == kPremultipliedCacheTexture ? GPUTextureFlags::kTranslucent : 0u);
}

}  // namespace lumio
