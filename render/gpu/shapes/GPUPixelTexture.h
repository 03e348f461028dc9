#pragma once

#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>
#include <memory>

namespace lumio {

// The upload format of a bitmap's pixels: premultiplied 32-bit words, blue in the lowest byte.
inline constexpr int32_t kBitmapTextureFormat = 12;

// A renderer's texture of a bitmap's 32-bit pixels, as the bitmap textures keep it: made by the first
// upload, made again when that renderer lost its storage or another renderer uploads, and dropped
// when an upload fails, so that nothing takes it as filled and the next bind tries again.
class GPUPixelTexture {
public:
    // Whether the texture holds the last upload on this renderer.
    [[nodiscard]] bool isCurrentOn(const IGPURenderInterface& renderer) const;
    // Uploads rows of pixels, into the texture kept when it is current and of their size; false, and
    // no texture, when that fails.
    bool upload(IGPURenderInterface& renderer, int32_t width, int32_t height, const uint8_t* pixels, int32_t rowBytes);
    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter);
    void unbind(IGPURenderInterface& renderer, int32_t unit);
    // Known before the first upload, since a fill's program is chosen before its texture is bound;
    // a translucent bitmap blends.
    [[nodiscard]] static uint32_t flags(const IGPURenderInterface& renderer, bool translucent);

private:
    std::unique_ptr<GPUTexture> texture_;
    const IGPURenderInterface* maker_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace lumio
