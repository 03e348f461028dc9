#pragma once

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/shapes/GPUPixelTexture.h"

#include <cstdint>
#include <memory>

namespace lumio {

struct BitmapStore;

// The pixels a script bitmap fill views as a texture of the renderer that samples them: made and
// uploaded on the first bind, made again when that renderer lost its storage or another renderer
// binds it, and uploaded again on a bind that finds the pixels changed (the view follows a live
// bitmap, whose change count it carries: a count moved since the last upload means new pixels).
// Stores of 32-bit, 16-bit and palette pixels have a texture; it keeps the store alive. Fills of one
// pixel owner share one.
class GPUStoreTexture final : public GPUTextureSource {
public:
    explicit GPUStoreTexture(std::shared_ptr<const BitmapStore> store) : store_(std::move(store)) {}
    GPUStoreTexture(const GPUStoreTexture&) = delete;
    GPUStoreTexture& operator=(const GPUStoreTexture&) = delete;

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] uint32_t flags(const IGPURenderInterface& renderer) const override;

private:
    bool ensureUploaded(IGPURenderInterface& renderer);
    // The store's change count (0 for pixels that never change).
    [[nodiscard]] uint64_t changeCount() const;

    std::shared_ptr<const BitmapStore> store_;
    GPUPixelTexture texture_;
    uint64_t uploadedCount_ = 0;  // the change count the texture holds
};

// A script bitmap fill record sampling a store through the texture of its pixels, which it keeps.
// Translucent when the store is.
class GPUStoreBitmapParams final : public GPUBitmapParams {
public:
    GPUStoreBitmapParams(const BitmapStore& store, std::shared_ptr<GPUStoreTexture> texture);

private:
    std::shared_ptr<GPUStoreTexture> texture_;
};

}  // namespace lumio
