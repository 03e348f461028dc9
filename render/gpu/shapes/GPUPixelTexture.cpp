#include "render/gpu/shapes/GPUPixelTexture.h"

namespace lumio {

bool GPUPixelTexture::isCurrentOn(const IGPURenderInterface& renderer) const {
    return texture_ != nullptr && maker_ == &renderer && texture_->isValid();
}

bool GPUPixelTexture::upload(IGPURenderInterface& renderer, int32_t width, int32_t height, const uint8_t* pixels,
                             int32_t rowBytes) {
    if (!isCurrentOn(renderer) || width != width_ || height != height_) {
        texture_ = renderer.createTexture();
        maker_ = &renderer;
        width_ = width;
        height_ = height;
        if (texture_ != nullptr && !texture_->allocate(width, height, kBitmapTextureFormat)) texture_.reset();
    }
    if (texture_ != nullptr && texture_->upload(0, 0, width, height, pixels, rowBytes, kBitmapTextureFormat, nullptr)) {
        return true;
    }
    texture_.reset();
    return false;
}

bool GPUPixelTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return texture_ != nullptr && texture_->bind(renderer, unit, levelShift, filter);
}

void GPUPixelTexture::unbind(IGPURenderInterface& renderer, int32_t unit) {
    if (texture_ != nullptr) texture_->unbind(renderer, unit);
}

uint32_t GPUPixelTexture::flags(const IGPURenderInterface& renderer, bool translucent) {
    return (renderer.formatNeedsSwap(kBitmapTextureFormat) ? GPUTextureFlags::kSwapRedBlue : 0u) |
           (translucent ? GPUTextureFlags::kTranslucent : 0u);
}

}  // namespace lumio
