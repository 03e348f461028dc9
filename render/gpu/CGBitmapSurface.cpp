/*
 * Gives a surface its pixel memory and describes that memory as a bitmap context. Creation fixes
 * the pixel layout and row size first; a surface with its own pixels gets its context in the same
 * step, while a wrapped one waits for setExternalPixels and then contextForExternalPixels. That
 * context is kept until releaseExternalContext, after which pixels have to be set again.
 */
#include "render/gpu/CGBitmapSurface.h"

#include <new>

namespace lumio {

CGBitmapSurface::CGBitmapSurface(SurfaceOwner* owner, int32_t width, int32_t height, uint32_t format, int32_t flags)
    : BitmapSurface(owner, width, height, format, flags) {}

CGBitmapSurface::~CGBitmapSurface() = default;

std::unique_ptr<CGBitmapSurface> CGBitmapSurface::create(SurfaceOwner* owner, int32_t width, int32_t height,
                                                         uint32_t format, int32_t flags) {
    if ((flags & kSurfaceFlagCpuMemory) == 0 || width <= 0 || height <= 0 || format > 2) return nullptr;
    // make_unique cannot reach the private constructor, hence the plain new.
    std::unique_ptr<CGBitmapSurface> surface(new CGBitmapSurface(owner, width, height, format, flags));
    if (!surface->makeContext()) return nullptr;
    return surface;
}

bool CGBitmapSurface::makeContext() {
    const int32_t bits = bitsPerPixel(format());
    bitsPerComponent_ = bits == 16 ? 5 : 8;
    bitmapInfo_ = bits == 16 ? SurfaceBitmapContext::kLittle16SkipFirst : SurfaceBitmapContext::kLittle32SkipFirst;
    const int64_t rowBytes = static_cast<int64_t>(width()) * bits / 8;
    const int64_t total = rowBytes * height();
    // Rows are packed without padding: 101 pixels of 16 bits take 202 bytes. The row size must fit
    // int32_t, to which it is cast below, and the total may not exceed 2^34 bytes.
    if (rowBytes > INT32_MAX || total > (int64_t{1} << 34)) return false;
    // Outside pixels: the row bytes are known now, the context comes with the pixels.
    if (isWrapped()) {
        setBacking(nullptr, static_cast<int32_t>(rowBytes), nullptr);
        return true;
    }
    // The trailing parentheses zero the pixels; nothrow turns a failed allocation into null, which
    // create reports as a null surface.
    ownedPixels_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(total)]());
    if (!ownedPixels_) return false;
    uint8_t* start = ownedPixels_.get();
    setBacking(start, static_cast<int32_t>(rowBytes), start + total);
    context_ = SurfaceBitmapContext{start, width(), height(), static_cast<int32_t>(rowBytes), bitsPerComponent_,
                                    bitmapInfo_};
    return true;
}

const SurfaceBitmapContext* CGBitmapSurface::contextForExternalPixels() {
    if (!isWrapped()) return nullptr;
    if (!context_ && externalPixels_ != nullptr) {
        // The locked rectangle's size; the whole surface while nothing is locked.
        const SRECT& locked = lockRect();
        const bool hasLock = lockCount() > 0 && locked.xmax > locked.xmin && locked.ymax > locked.ymin;
        // A locked rectangle narrows width and height only; the row size stays that of the whole
        // surface.
        context_ = SurfaceBitmapContext{externalPixels_,
                                        hasLock ? locked.xmax - locked.xmin : width(),
                                        hasLock ? locked.ymax - locked.ymin : height(),
                                        rowBytes(),
                                        bitsPerComponent_,
                                        bitmapInfo_};
    }
    return context_ ? &*context_ : nullptr;
}

void CGBitmapSurface::releaseExternalContext() {
    // A surface over its own pixels keeps its context, because only makeContext builds that one.
    if (!isWrapped()) return;
    context_.reset();
    externalPixels_ = nullptr;
}

}  // namespace lumio
