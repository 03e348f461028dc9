#include "render/gpu/shapes/GPUStoreTexture.h"

#include "render/software/BitmapStore.h"

namespace lumio {

bool GPUStoreTexture::canSample(const BitmapStore* store) {
    return store != nullptr && store->hasPixels() && store->format == kBitmapArgb32;
}

uint64_t GPUStoreTexture::changeCount() const { return store_->changes != nullptr ? store_->changes->count : 0; }

bool GPUStoreTexture::ensureUploaded(IGPURenderInterface& renderer) {
    if (!canSample(store_.get())) return false;
    const uint64_t count = changeCount();
    if (texture_.isCurrentOn(renderer) && count == uploadedCount_) return true;
    if (!texture_.upload(renderer, store_->width, store_->height, store_->pixels, store_->rowBytes)) return false;
    uploadedCount_ = count;
    return true;
}

bool GPUStoreTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return ensureUploaded(renderer) && texture_.bind(renderer, unit, levelShift, filter);
}

void GPUStoreTexture::unbind(IGPURenderInterface& renderer, int32_t unit) { texture_.unbind(renderer, unit); }

int32_t GPUStoreTexture::width() const { return store_->width; }
int32_t GPUStoreTexture::height() const { return store_->height; }

uint32_t GPUStoreTexture::flags(const IGPURenderInterface& renderer) const {
    return GPUPixelTexture::flags(renderer, store_->transparent);
}

GPUStoreBitmapParams::GPUStoreBitmapParams(const std::shared_ptr<const BitmapStore>& store,
                                           std::shared_ptr<GPUStoreTexture> texture)
    : texture_(std::move(texture)) {
    bitmap = store.get();
    textureSource = texture_.get();
    if (store != nullptr) translucent = store->transparent ? 1 : 0;
}

}  // namespace lumio
