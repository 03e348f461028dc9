#pragma once

#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/IGPURenderInterface.h"
#include "render/gpu/shapes/GPUPixelTexture.h"

#include <memory>

namespace lumio {

// A bitmap's pixels as a texture of the renderer that samples it: made and uploaded on the first
// bind, made again when that renderer lost its storage or another renderer binds it, and uploaded
// again on the bind after the pixels changed. It keeps the bitmap it shows alive. It belongs to the
// pixels, not to a display object: every node showing them may draw the one texture.
class GPUBitmapTexture final : public GPUTextureSource, private BitmapListener {
public:
    explicit GPUBitmapTexture(std::shared_ptr<NativeBitmapData> shown);
    ~GPUBitmapTexture() override;
    GPUBitmapTexture(const GPUBitmapTexture&) = delete;
    GPUBitmapTexture& operator=(const GPUBitmapTexture&) = delete;

    // Whether this is the texture of those pixels.
    [[nodiscard]] bool shows(const NativeBitmapData& shown) const { return shown_.get() == &shown; }

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] uint32_t flags(const IGPURenderInterface& renderer) const override;
    // Whether the bitmap has transparent pixels, so fills sampling it blend.
    [[nodiscard]] bool isTranslucent() const;

private:
    // Uploads the bitmap when the renderer has no valid texture of it or its pixels changed; false
    // without pixels.
    bool ensureUploaded(IGPURenderInterface& renderer);
    void bitmapChanged(const SRECT& rect) override;

    std::shared_ptr<NativeBitmapData> shown_;
    NativeBitmapData& bitmap_;
    GPUPixelTexture texture_;
    bool changed_ = false;  // the pixels changed since the last upload
};

}  // namespace lumio
