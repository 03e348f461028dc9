#pragma once

#include <cstdint>
#include <memory>

#include "render/gpu/IGPURenderInterface.h"

namespace lumio {

class BitmapSurface;

// A cache target's picture as a texture of the GPU renderer that places it: the pixels of the
// cache's surface (or of its filter output) uploaded when they changed, again after the renderer
// lost its storage or when another renderer places it. It goes with the cache's surfaces.
class CacheTexture final : public GPUTextureSource {
public:
    // Brings the texture up to date with the surface; changed: its pixels changed since the last
    // update. False when there is nothing to show (no pixels, no storage).
    bool update(IGPURenderInterface& renderer, BitmapSurface& surface, bool changed);

    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter) override;
    void unbind(IGPURenderInterface& renderer, int32_t unit) override;
    [[nodiscard]] int32_t width() const override { return width_; }
    [[nodiscard]] int32_t height() const override { return height_; }
    // Only a premultiplied cache blends: the opaque formats cover what lies below.
    [[nodiscard]] uint32_t flags(const IGPURenderInterface& renderer) const override;
    // Texture uploads made so far.
    [[nodiscard]] int64_t uploadCount() const { return uploads_; }

private:
    std::unique_ptr<GPUTexture> texture_;
    const IGPURenderInterface* maker_ = nullptr;
    const BitmapSurface* source_ = nullptr;
    int32_t width_ = 0, height_ = 0;
    int32_t format_ = 0;  // the pixel format of the surface's rows
    int64_t uploads_ = 0;
};

}  // namespace lumio
