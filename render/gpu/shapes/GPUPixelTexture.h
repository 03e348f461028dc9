#pragma once

#include "render/gpu/IGPURenderInterface.h"

#include <cstdint>
#include <memory>

namespace lumio {

// The upload formats of bitmap pixels: premultiplied 32-bit words, blue in the lowest byte; bytes
// indexing a palette of premultiplied 32-bit words.
inline constexpr int32_t kBitmapTextureFormat = 12;
inline constexpr int32_t kPaletteTextureFormat = 3;

// Rows of pixels in one of the upload formats (a palette for palette rows).
struct TexturePixelRows {
    int32_t format = kBitmapTextureFormat;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    const uint32_t* palette = nullptr;
};

// A renderer's texture of a bitmap's pixels, as the bitmap textures keep it: made by the first
// upload, made again when that renderer lost its storage or another renderer uploads, and dropped
// when an upload fails, so that nothing takes it as filled and the next bind tries again.
class GPUPixelTexture {
public:
    // Whether the texture holds the last upload on this renderer.
    [[nodiscard]] bool isCurrentOn(const IGPURenderInterface& renderer) const;
    // Uploads rows of pixels, into the texture kept when it is current and of their size and format;
    // false, and no texture, when that fails.
    bool upload(IGPURenderInterface& renderer, const TexturePixelRows& rows);
    bool bind(IGPURenderInterface& renderer, int32_t unit, int32_t levelShift, int32_t filter);
    void unbind(IGPURenderInterface& renderer, int32_t unit);
    // Known before the first upload, since a fill's program is chosen before its texture is bound:
    // whether the renderer stores rows of that format with red and blue exchanged; a translucent
    // bitmap blends.
    [[nodiscard]] static uint32_t flags(const IGPURenderInterface& renderer, int32_t format, bool translucent);

private:
    std::unique_ptr<GPUTexture> texture_;
    const IGPURenderInterface* maker_ = nullptr;
    int32_t format_ = kBitmapTextureFormat;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace lumio
