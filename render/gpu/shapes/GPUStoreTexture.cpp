#include "render/gpu/shapes/GPUStoreTexture.h"

#include "render/software/BitmapStore.h"

#include <optional>

namespace lumio {

namespace {

// The upload format of a store's pixels; none for a format without one.
std::optional<int32_t> storeUploadFormat(const BitmapStore& store) {
    switch (store.format) {
        case kBitmapArgb32: return kBitmapTextureFormat;
        case kBitmap565: return kOpaque555TextureFormat;
        case kBitmapIndexed8: return kPaletteTextureFormat;
        default: return std::nullopt;
    }
}

}  // namespace

bool GPUStoreTexture::canSample(const BitmapStore* store) {
    return store != nullptr && store->hasPixels() && storeUploadFormat(*store).has_value();
}

uint64_t GPUStoreTexture::changeCount() const { return store_->changes != nullptr ? store_->changes->count : 0; }

bool GPUStoreTexture::ensureUploaded(IGPURenderInterface& renderer) {
    if (!canSample(store_.get())) return false;
    const uint64_t count = changeCount();
    if (texture_.isCurrentOn(renderer) && count == uploadedCount_) return true;
    const TexturePixelRows rows{.format = *storeUploadFormat(*store_),
                                .width = store_->width,
                                .height = store_->height,
                                .pixels = store_->pixels,
                                .rowBytes = store_->rowBytes,
                                .palette = store_->palette.data()};
    if (!texture_.upload(renderer, rows)) return false;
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
    const std::optional<int32_t> format = storeUploadFormat(*store_);
    return GPUPixelTexture::flags(renderer, format.value_or(kBitmapTextureFormat), store_->transparent);
}

GPUStoreBitmapParams::GPUStoreBitmapParams(const std::shared_ptr<const BitmapStore>& store,
                                           std::shared_ptr<GPUStoreTexture> texture)
    : texture_(std::move(texture)) {
    bitmap = store.get();
    textureSource = texture_.get();
    if (store != nullptr) translucent = store->transparent ? 1 : 0;
}

}  // namespace lumio
