/*
 * Uploads a bitmap's pixels when a bind needs them and otherwise reuses the texture already made.
 * A change notice from the bitmap only sets changed_; the next bind sees it in ensureUploaded,
 * uploads again and then hands over to the GPUPixelTexture that holds the storage. Size and
 * translucency are asked of the bitmap, not the texture.
 */
#include "render/gpu/shapes/GPUBitmapTexture.h"

namespace lumio {

GPUBitmapTexture::GPUBitmapTexture(std::shared_ptr<NativeBitmapData> shown)
    : shown_(std::move(shown)), bitmap_(*shown_) {
    bitmap_.addListener(this);
}

// Members are destroyed after this body, so shown_ still keeps the bitmap alive while the listener
// is removed through bitmap_.
GPUBitmapTexture::~GPUBitmapTexture() { bitmap_.removeListener(this); }

void GPUBitmapTexture::bitmapChanged(const SRECT& /*rect*/) { changed_ = true; }

bool GPUBitmapTexture::ensureUploaded(IGPURenderInterface& renderer) {
    if (texture_.isCurrentOn(renderer) && !changed_) return true;
    (void)bitmap_.refresh();
    const BitmapPixels pixels = bitmap_.lockedPixels();
    if (pixels.pixels == nullptr || pixels.width <= 0 || pixels.height <= 0) return false;
    if (!texture_.upload(renderer, {.format = kBitmapTextureFormat,
                                    .width = pixels.width,
                                    .height = pixels.height,
                                    .pixels = reinterpret_cast<const uint8_t*>(pixels.pixels),
                                    .rowBytes = pixels.strideBytes})) {
        return false;
    }
    // Cleared only once the upload has succeeded, so a failed one leaves the change pending for
    // the next bind.
    changed_ = false;
    return true;
}

bool GPUBitmapTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return ensureUploaded(renderer) && texture_.bind(renderer, unit, levelShift, filter);
}

void GPUBitmapTexture::unbind(IGPURenderInterface& renderer, int32_t unit) { texture_.unbind(renderer, unit); }

int32_t GPUBitmapTexture::width() const { return bitmap_.width(); }
int32_t GPUBitmapTexture::height() const { return bitmap_.height(); }

uint32_t GPUBitmapTexture::flags(const IGPURenderInterface& renderer) const {
    return GPUPixelTexture::flags(renderer, kBitmapTextureFormat, isTranslucent());
}

bool GPUBitmapTexture::isTranslucent() const { return bitmap_.isTransparent(); }

}  // namespace lumio
