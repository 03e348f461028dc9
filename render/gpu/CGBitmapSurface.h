#pragma once

#include "render/gpu/BitmapSurface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace lumio {

// The platform's drawing context over a surface's pixels: the memory the engine paints, described for
// a platform drawer that writes the same pixels (device text, native views). 32-bit pixels are
// premultiplied 0xAARRGGBB words in little-endian order, 16-bit ones RGB 565.
struct SurfaceBitmapContext {
    // The bitmap flags the platform is given: 32-bit little-endian words with the alpha byte first,
    // or 16-bit little-endian pixels.
    static constexpr uint32_t kLittle32SkipFirst = 8198;
    static constexpr uint32_t kLittle16SkipFirst = 4102;

    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rowBytes = 0;
    int32_t bitsPerComponent = 0;
    uint32_t bitmapInfo = 0;
};

// A lockable surface whose pixels the platform can draw into through a bitmap context over the same
// memory. Surfaces with kSurfaceFlagContextWrapped draw into pixels supplied from outside, and get
// their context only once those are set.
class CGBitmapSurface final : public BitmapSurface {
public:
    // Only for requests with kSurfaceFlagCpuMemory and a format of 0 to 2; null otherwise or when
    // the pixels or the context cannot be made.
    [[nodiscard]] static std::unique_ptr<CGBitmapSurface> create(SurfaceOwner* owner, int32_t width, int32_t height,
                                                                 uint32_t format, int32_t flags);
    ~CGBitmapSurface() override;

    [[nodiscard]] bool isValid() const override { return hasPixels() || isWrapped(); }
    [[nodiscard]] bool hasPixels() const { return pixels() != nullptr; }
    // The context over the surface's own pixels; none for a surface over outside pixels.
    [[nodiscard]] const SurfaceBitmapContext* context() const { return context_ ? &*context_ : nullptr; }

    // Surfaces over outside pixels: the context over them (made at the first call after the pixels
    // were set, for the locked rectangle's size or the whole surface), null while no pixels are set.
    [[nodiscard]] const SurfaceBitmapContext* contextForExternalPixels();
    void setExternalPixels(uint8_t* pixels) { externalPixels_ = pixels; }
    void releaseExternalContext();

    [[nodiscard]] int32_t bitsPerComponent() const { return bitsPerComponent_; }
    [[nodiscard]] uint32_t bitmapInfo() const { return bitmapInfo_; }

private:
    CGBitmapSurface(SurfaceOwner* owner, int32_t width, int32_t height, uint32_t format, int32_t flags);
    [[nodiscard]] bool makeContext();
    [[nodiscard]] bool isWrapped() const { return (flags() & kSurfaceFlagContextWrapped) != 0; }

    uint8_t* externalPixels_ = nullptr;
    int32_t bitsPerComponent_ = 0;
    uint32_t bitmapInfo_ = 0;
    std::optional<SurfaceBitmapContext> context_;
    std::unique_ptr<uint8_t[]> ownedPixels_;
};

}  // namespace lumio
