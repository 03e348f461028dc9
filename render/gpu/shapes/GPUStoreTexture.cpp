#include "render/gpu/shapes/GPUStoreTexture.h"

#include "render/software/BitmapStore.h"

#include <vector>

namespace lumio {

namespace {

// The upload format of a store's pixels: palette bytes go up with their palette; 32-bit words as
// they are, and 16-bit pixels as 32-bit words widened as the rasteriser widens them, so both
// renderers show one colour.
int32_t storeUploadFormat(const BitmapStore& store) {
    return store.format == kBitmapIndexed8 ? kPaletteTextureFormat : kBitmapTextureFormat;
}

// A 16-bit store's pixels as premultiplied 32-bit words, row after row.
std::vector<uint32_t> widenedPixels(const BitmapStore& store) {
    std::vector<uint32_t> words;
    words.reserve(static_cast<size_t>(store.width) * static_cast<size_t>(store.height));
    for (int32_t y = 0; y < store.height; ++y) {
        for (int32_t x = 0; x < store.width; ++x) words.push_back(argbFromRPixel(store.pixel(x, y)));
    }
    return words;
}

}  // namespace

uint64_t GPUStoreTexture::changeCount() const { return store_->changes != nullptr ? store_->changes->count : 0; }

bool GPUStoreTexture::ensureUploaded(IGPURenderInterface& renderer) {
    if (!store_->hasPixels()) return false;
    const uint64_t count = changeCount();
    if (texture_.isCurrentOn(renderer) && count == uploadedCount_) return true;
    TexturePixelRows rows{.format = storeUploadFormat(*store_),
                          .width = store_->width,
                          .height = store_->height,
                          .pixels = store_->pixels,
                          .rowBytes = store_->rowBytes,
                          .palette = store_->palette.data()};
    std::vector<uint32_t> widened;
    if (store_->format == kBitmap555) {
        widened = widenedPixels(*store_);
        rows.pixels = reinterpret_cast<const uint8_t*>(widened.data());
        rows.rowBytes = store_->width * 4;
    }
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
    return GPUPixelTexture::flags(renderer, storeUploadFormat(*store_), store_->transparent);
}

GPUStoreBitmapParams::GPUStoreBitmapParams(const BitmapStore& store, std::shared_ptr<GPUStoreTexture> texture)
    : texture_(std::move(texture)) {
    bitmap = &store;
    textureSource = texture_.get();
    translucent = store.transparent ? 1 : 0;
}

}  // namespace lumio
