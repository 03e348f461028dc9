#pragma once

#include "render/gpu/GPURenderParams.h"
#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>
#include <memory>

namespace lumio {

struct BitmapStore;

// The pixels a script bitmap fill views as a texture of the renderer that samples them: made and
// uploaded on the first bind, made again when that renderer lost its storage or another renderer
// binds it, and uploaded again on a bind that finds the pixels changed (the view follows a live
// bitmap, which tells nobody of its changes: a digest of the rows is compared instead). Only
// 32-bit stores have a texture; it keeps the store alive.
class GPUStoreTexture final : public GPUTextureSource {
public:
    explicit GPUStoreTexture(std::shared_ptr<const BitmapStore> store) : store_(std::move(store)) {}
    GPUStoreTexture(const GPUStoreTexture&) = delete;
    GPUStoreTexture& operator=(const GPUStoreTexture&) = delete;

    // Whether the store has 32-bit pixels for a texture.
    [[nodiscard]] static bool canSample(const BitmapStore* store);

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] uint32_t flags(const IGPURenderInterface& renderer) const override;

private:
    bool ensureUploaded(IGPURenderInterface& renderer);

    std::shared_ptr<const BitmapStore> store_;
    std::unique_ptr<GPUTexture> texture_;
    const IGPURenderInterface* maker_ = nullptr;
    uint64_t uploadedDigest_ = 0;
};

// A script bitmap fill record that owns the texture of the store it samples (none for a store
// without 32-bit pixels: such a fill has no texture source). Translucent when the store is.
class GPUStoreBitmapParams final : public GPUBitmapParams {
public:
    explicit GPUStoreBitmapParams(const std::shared_ptr<const BitmapStore>& store);

private:
    std::unique_ptr<GPUStoreTexture> texture_;
};

}  // namespace lumio
