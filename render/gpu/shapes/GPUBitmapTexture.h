#pragma once

#include "render/gpu/IGPURenderInterface.h"

#include <memory>

namespace lumio {

class NativeBitmapData;

// A movie bitmap's pixels as a texture of the renderer that samples it: made and uploaded on the
// first bind, and made again when that renderer lost its storage or another renderer binds it.
class GPUBitmapTexture final : public GPUTextureSource {
public:
    explicit GPUBitmapTexture(NativeBitmapData& bitmap) : bitmap_(bitmap) {}

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] uint32_t flags(const IGPURenderInterface& renderer) const override;
    // Whether the bitmap has transparent pixels, so fills sampling it blend.
    [[nodiscard]] bool isTranslucent() const;

private:
    // Uploads the bitmap when the renderer has no valid texture of it; false without pixels.
    bool ensureUploaded(IGPURenderInterface& renderer);

    NativeBitmapData& bitmap_;
    std::unique_ptr<GPUTexture> texture_;
    const IGPURenderInterface* maker_ = nullptr;
};

}  // namespace lumio
