#pragma once

#include <cstdint>
#include <memory>

#include "base/geom/SRECT.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

class BackgroundThreadManager;
class BitmapSurface;
class SBitmapCore;

// Integer pixel point.
struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The source side of a rectangle copy: a surface or a pixel store (read-locked while held), with its
// size and the surface format its pixels read as.
class CopySource {
public:
    [[nodiscard]] static CopySource fromSurface(BitmapSurface& surface);
    [[nodiscard]] static CopySource fromPixelStore(SBitmapCore& store);
    CopySource(CopySource&& other) noexcept;
    CopySource(const CopySource&) = delete;
    CopySource& operator=(const CopySource&) = delete;
    ~CopySource();
    // Undoes the store's read lock (also done by the destructor).
    void release();

    [[nodiscard]] bool hasPixels() const;
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] uint32_t format() const { return format_; }
    [[nodiscard]] BitmapSurface* surface() const { return surface_; }
    [[nodiscard]] SBitmapCore* store() const { return store_; }

private:
    CopySource() = default;
    int32_t width_ = 0;
    int32_t height_ = 0;
    uint32_t format_ = 0;
    BitmapSurface* surface_ = nullptr;
    SBitmapCore* store_ = nullptr;
};

// Rectangles here are in pixels, half-open (xmin, xmax, ymin, ymax).

// Address of (rect.xmin, rect.ymin) in a locked surface and the signed step to the next row; null when
// the surface is not locked, its format has no addressing or the arithmetic overflows.
[[nodiscard]] uint8_t* surfaceRowAddress(BitmapSurface& surface, const SRECT& rect, int32_t& rowStep);
// Address of (rect.xmin, rect.ymin) in a store's pixels, with its row bytes.
[[nodiscard]] uint8_t* pixelStoreRowAddress(SBitmapCore& store, const SRECT& rect, int32_t& rowBytes);

// Fills a rectangle of a 32-bit surface with one value in the surface's format; 16-bit surfaces are
// left unchanged.
void fillSurfaceRect(BitmapSurface* surface, const SRECT& rect, uint32_t color);

// What a copy of a surface onto itself reads: the source rectangle (ends in either order) clipped to
// the surface and copied first, so that it is read while the surface is written.
struct SelfCopySource {
    // Null when nothing of the rectangle lies in the surface or no memory is left.
    std::unique_ptr<MemoryBitmapSurface> pixels;
    // How far the copy's start lies from the rectangle's: the destination and alpha points move as far.
    int64_t shiftX = 0;
    int64_t shiftY = 0;
    // The point moved by the shift, saturating.
    [[nodiscard]] PixelPoint moved(PixelPoint point) const;
};
[[nodiscard]] SelfCopySource copyForSelfCopy(BitmapSurface& surface, int32_t width, int32_t height, const SRECT& rect);

// Where a source rectangle lands at a destination point: its size from the point, ends ordered and
// saturating (empty for an empty source rectangle). Not clipped.
[[nodiscard]] SRECT destinationRect(PixelPoint destPoint, const SRECT& sourceRect);

[[nodiscard]] bool clipCopyRects(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                                 const SRECT& sourceRect, PixelPoint destPoint, SRECT& srcClip, SRECT& dstClip);
[[nodiscard]] bool alignAlphaRects(SRECT& srcClip, SRECT& dstClip, SRECT& srcClip2, SRECT& alphaClip);
[[nodiscard]] bool clipRectPair(int32_t srcWidth, int32_t srcHeight, const BitmapSurface& destination,
                                SRECT& sourceRect, SRECT& destRect);

// What one band of a copy needs.
struct CopyBand {
    const CopySource* source = nullptr;
    BitmapSurface* destination = nullptr;
    SRECT sourceRect;
    SRECT destRect;
    BitmapSurface* alpha = nullptr;
    SRECT alphaRect;
    bool replace = false;
    bool alphaPresent = false;
};

// Copies a rectangle: clips it, masks it by an alpha bitmap when one is given, and spreads copies of
// more than 65,536 pixels over up to 15 workers of the pool (null: the calling thread only).
int32_t copyRect(const CopySource& source, BitmapSurface& destination, const SRECT& sourceRect, PixelPoint destPoint,
                 BitmapSurface* alpha, const PixelPoint* alphaPoint, bool replace, SRECT* changed,
                 BackgroundThreadManager* workers);
void copyRectBand(const CopyBand& band);

}  // namespace lumio
