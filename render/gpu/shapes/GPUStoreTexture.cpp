#include "render/gpu/shapes/GPUStoreTexture.h"

#include "render/gpu/shapes/GPUBitmapTexture.h"
#include "render/software/BitmapStore.h"

#include <cstring>

namespace lumio {

namespace {

// FNV-1a over the rows' 64-bit words (and the bytes of a row's odd end): changes in any pixel
// change it, in one pass much cheaper than an upload.
uint64_t rowsDigest(const BitmapStore& store) {
    constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t digest = 0xcbf29ce484222325ull;
    const size_t length = store.rowLength();
    for (int32_t y = 0; y < store.height; ++y) {
        const uint8_t* row = store.pixels + static_cast<ptrdiff_t>(store.rowBytes) * y;
        size_t at = 0;
        for (; at + 8 <= length; at += 8) {
            uint64_t word = 0;
            std::memcpy(&word, row + at, sizeof(word));
            digest = (digest ^ word) * kPrime;
        }
        for (; at < length; ++at) digest = (digest ^ row[at]) * kPrime;
    }
    return digest;
}

}  // namespace

bool GPUStoreTexture::canSample(const BitmapStore* store) {
    return store != nullptr && store->hasPixels() && store->format == kBitmapArgb32;
}

bool GPUStoreTexture::ensureUploaded(IGPURenderInterface& renderer) {
    if (!canSample(store_.get())) return false;
    const uint64_t digest = rowsDigest(*store_);
    const bool kept = texture_ != nullptr && maker_ == &renderer && texture_->isValid();
    if (kept && digest == uploadedDigest_) return true;
    if (!kept) {
        texture_ = renderer.createTexture();
        maker_ = &renderer;
        if (texture_ == nullptr || !texture_->allocate(store_->width, store_->height, kBitmapTextureFormat)) {
            texture_.reset();
            return false;
        }
    }
    uploadedDigest_ = digest;
    return texture_->upload(0, 0, store_->width, store_->height, store_->pixels, store_->rowBytes,
                            kBitmapTextureFormat, nullptr);
}

bool GPUStoreTexture::bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) {
    return ensureUploaded(renderer) && texture_->bind(renderer, unit, levelShift, filter);
}

void GPUStoreTexture::unbind(IGPURenderInterface& renderer, int32_t unit) {
    if (texture_ != nullptr) texture_->unbind(renderer, unit);
}

int32_t GPUStoreTexture::width() const { return store_->width; }
int32_t GPUStoreTexture::height() const { return store_->height; }

uint32_t GPUStoreTexture::flags(const IGPURenderInterface& renderer) const {
    return (renderer.formatNeedsSwap(kBitmapTextureFormat) ? GPUTextureFlags::kSwapRedBlue : 0u) |
           (store_->transparent ? GPUTextureFlags::kTranslucent : 0u);
}

GPUStoreBitmapParams::GPUStoreBitmapParams(const std::shared_ptr<const BitmapStore>& store) {
    bitmap = store.get();
    if (store == nullptr) return;
    translucent = store->transparent ? 1 : 0;
    if (GPUStoreTexture::canSample(store.get())) {
        texture_ = std::make_unique<GPUStoreTexture>(store);
        textureSource = texture_.get();
    }
}

}  // namespace lumio
