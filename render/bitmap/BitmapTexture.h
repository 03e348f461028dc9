#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

class SBitmapCore;
class BitmapTextureRenderer;
class ImageDecodeHost;

// The GPU texture a renderer makes for one pixel store. The store owns it.
class GpuBitmapTexture {
public:
    virtual ~GpuBitmapTexture() = default;
    [[nodiscard]] virtual bool isCurrent(BitmapTextureRenderer& renderer) = 0;
    virtual void release(BitmapTextureRenderer& renderer, int32_t flag) = 0;
    virtual int32_t use(BitmapTextureRenderer& renderer, int32_t a, int32_t b) = 0;
    virtual void forward(int32_t a, int32_t b) = 0;
    virtual void markDirty(BitmapTextureRenderer& renderer) = 0;
    [[nodiscard]] virtual bool acceptsDirty() = 0;
    virtual void invalidate(BitmapTextureRenderer& renderer) = 0;
    [[nodiscard]] virtual bool allocate(BitmapTextureRenderer& renderer, int32_t width, int32_t height,
                                        int32_t gpuFormat) = 0;
    [[nodiscard]] virtual bool upload(BitmapTextureRenderer& renderer, int32_t x, int32_t y, int32_t width,
                                      int32_t height, const uint8_t* bits, int32_t rowBytes, int32_t gpuFormat,
                                      const uint32_t* colorEntries) = 0;
};

// What a GPU renderer offers pixel stores: textures, the stores it knows, format flags, its player.
class BitmapTextureRenderer {
public:
    virtual ~BitmapTextureRenderer() = default;
    [[nodiscard]] virtual std::unique_ptr<GpuBitmapTexture> createTexture(SBitmapCore& store) = 0;
    virtual void registerStore(SBitmapCore& store) = 0;
    virtual void forgetStore(SBitmapCore& store) = 0;
    [[nodiscard]] virtual uint32_t formatFlags(int32_t gpuFormat) = 0;
    [[nodiscard]] virtual ImageDecodeHost* player() = 0;
};

// A producer of pixels (video, camera) attached to a store of format External.
class PixelSource {
public:
    virtual ~PixelSource() = default;
    virtual void attach(SBitmapCore& store) = 0;
    virtual void detach(SBitmapCore& store) = 0;
    // The 32-bit premultiplied pixel of the current frame at (x, y); false when there is none.
    [[nodiscard]] virtual bool readPixel(int32_t x, int32_t y, uint32_t& out) = 0;
    virtual void frameSize(int32_t& width, int32_t& height) = 0;
};

}  // namespace lumio
