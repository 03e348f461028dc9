#include "render/gpu/shapes/GPUBitmapTexture.h"

#include "render/bitmap/BitmapRef.h"

namespace lumio {

GPUBitmapTexture::GPUBitmapTexture(std::shared_ptr<const BitmapRef> shown)
    : shown_(std::move(shown)), bitmap_(shown_->bitmap()) {
    bitmap_.addListener(this);
}

GPUBitmapTexture::~GPUBitmapTexture() { bitmap_.removeListener(this); }

void GPUBitmapTexture::bitmapChanged(const SRECT& /*rect*/) { changed_ = true; }

bool GPUBitmapTexture::ensureUploaded(IGPURenderInterface& renderer) {
    if (texture_ != nullptr && maker_ == &renderer && texture_->isValid() && !changed_) return true;
    changed_ = false;
    (void)bitmap_.refresh();
    const BitmapPixels pixels = bitmap_.lockedPixels();
    if (pixels.pixels == nullptr || pixels.width <= 0 || pixels.height <= 0) return false;
    texture_ = renderer.createTexture();
    maker_ = &renderer;
    return texture_ != nullptr && texture_->allocate(pixels.width, pixels.height, kBitmapTextureFormat) &&
           texture_->upload(0, 0, pixels.width, pixels.height, reinterpret_cast<const uint8_t*>(pixels.pixels),
                            pixels.strideBytes, kBitmapTextureFormat, nullptr);
}

bool GPUBitmapTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return ensureUploaded(renderer) && texture_->bind(renderer, unit, levelShift, filter);
}

void GPUBitmapTexture::unbind(IGPURenderInterface& renderer, int32_t unit) {
    if (texture_ != nullptr) texture_->unbind(renderer, unit);
}

int32_t GPUBitmapTexture::width() const { return bitmap_.width(); }
int32_t GPUBitmapTexture::height() const { return bitmap_.height(); }

// Known before the first upload, since the fill's program is chosen before the texture is bound; a
// transparent bitmap blends.
uint32_t GPUBitmapTexture::flags(const IGPURenderInterface& renderer) const {
    return (renderer.formatNeedsSwap(kBitmapTextureFormat) ? GPUTextureFlags::kSwapRedBlue : 0u) |
           (isTranslucent() ? GPUTextureFlags::kTranslucent : 0u);
}

bool GPUBitmapTexture::isTranslucent() const { return bitmap_.isTransparent(); }

}  // namespace lumio
