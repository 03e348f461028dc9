/*
 * Holds one texture together with the renderer, size and format it was made for. Upload reuses
 * that texture while all of these still match and makes a new one otherwise; bind and unbind
 * merely pass on to it and cope with there being none.
 */
#include "render/gpu/shapes/GPUPixelTexture.h"

namespace lumio {

bool GPUPixelTexture::isCurrentOn(const IGPURenderInterface& renderer) const {
    return texture_ != nullptr && maker_ == &renderer && texture_->isValid();
}

bool GPUPixelTexture::upload(IGPURenderInterface& renderer, const TexturePixelRows& rows) {
    // A change of pixels alone keeps the storage and only overwrites its contents.
    if (!isCurrentOn(renderer) || rows.width != width_ || rows.height != height_ || rows.format != format_) {
        texture_ = renderer.createTexture();
        maker_ = &renderer;
        format_ = rows.format;
        width_ = rows.width;
        height_ = rows.height;
        if (texture_ != nullptr && !texture_->allocate(rows.width, rows.height, rows.format)) texture_.reset();
    }
    if (texture_ != nullptr &&
        texture_->upload(0, 0, rows.width, rows.height, rows.pixels, rows.rowBytes, rows.format, rows.palette)) {
        return true;
    }
    // Dropping the texture after a failure makes isCurrentOn false, so half-made storage is never
    // bound and the next upload starts afresh.
    texture_.reset();
    return false;
}

bool GPUPixelTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return texture_ != nullptr && texture_->bind(renderer, unit, levelShift, filter);
}

void GPUPixelTexture::unbind(IGPURenderInterface& renderer, int32_t unit) {
    if (texture_ != nullptr) texture_->unbind(renderer, unit);
}

uint32_t GPUPixelTexture::flags(const IGPURenderInterface& renderer, int32_t format, bool translucent) {
    return (renderer.formatNeedsSwap(format) ? GPUTextureFlags::kSwapRedBlue : 0u) |
           (translucent ? GPUTextureFlags::kTranslucent : 0u);
}

}  // namespace lumio
