/*
 * Holds the bitmap size rules, the conversion between script colours and stored words, and
 * single-pixel access built on them. The pixel functions go through visitSurfacePixel(), which
 * checks bounds and locks just one pixel, then convert according to whether the surface is opaque.
 */
#include "render/bitmap/BitmapPixelAccess.h"


#include "base/geom/ColorTransform.h"
#include "base/geom/RectOps.h"
#include "render/bitmap/LockedSurfaceWords.h"

namespace lumio {

namespace {

struct BitmapSizeLimit {
    int32_t lastVersion;      // the highest content version the row applies to
    int64_t sideLimit;        // sides must be below this
    int64_t pixelLimit;       // the pixel count must be below this (0: no limit)
};

// Ordered by rising version: the first row whose lastVersion is not below the content version
// decides, so a new row must keep that order.
constexpr BitmapSizeLimit kBitmapSizeLimits[] = {
    {9, 2881, 0},
    {12, 8192, 16777216},
    {INT32_MAX, 107374183, 536870912},
};

// Runs `visit(word)` on the pixel when it lies inside a readable surface.
template <typename Visit>
void visitSurfacePixel(BitmapSurface& surface, int32_t x, int32_t y, Visit&& visit) {
    // The bounds are checked before locking, so the one-pixel rectangle always lies inside the
    // surface. When a check fails visit never runs, which is why readPixel32() starts from 0.
    if (x < 0 || y < 0 || x >= surface.width() || y >= surface.height() || !surface.isValid()) return;
    LockedSurfaceWords words(surface, SRECT{x, x + 1, y, y + 1});
    if (words.ready()) visit(words.at(x, y));
}

}  // namespace

bool isValidBitmapSize(int32_t contentVersion, int32_t width, int32_t height) {
    if (width < 0 || height < 0) return false;
    for (const BitmapSizeLimit& limit : kBitmapSizeLimits) {
        if (contentVersion > limit.lastVersion) continue;
        // Multiplied in 64 bits, since two large sides would overflow 32. For version 10, 4096 x
        // 4096 is exactly 16,777,216 and fails, while 4096 x 4095 passes. A side of 0 is allowed.
        const int64_t pixels = int64_t{width} * height;
        return width < limit.sideLimit && height < limit.sideLimit && (limit.pixelLimit == 0 || pixels < limit.pixelLimit);
    }
    return false;
}

SRECT clipToBitmap(const SRECT& rect, int32_t width, int32_t height) {
    return rectIntersection(rect, SRECT{0, width, 0, height});
}

uint64_t pixelCount(const SRECT& clip) {
    if (clip.isEmpty()) return 0;
    return static_cast<uint64_t>(clip.xmax - clip.xmin) * static_cast<uint64_t>(clip.ymax - clip.ymin);
}

uint32_t storedWordOf(uint32_t argb, bool transparent) {
    // The script colour is made opaque first and then scaled by its own alpha, so that alpha is
    // applied once to the whole word.
    const uint32_t opaque = argb | kOpaqueAlphaBits;
    return transparent ? argbScale(opaque, argb >> 24) : opaque;
}

uint32_t straightColorOf(uint32_t word, bool transparent) { return transparent ? argbUnpremultiply(word) : word; }

uint32_t storedRgbWordOf(uint32_t rgb, uint32_t word, bool transparent) {
    const uint32_t opaque = rgb | kOpaqueAlphaBits;
    // The alpha comes from the old word; the top byte of rgb is overwritten and has no effect.
    return transparent ? argbScale(opaque, word >> 24) : opaque;
}

uint32_t readPixel32(BitmapSurface& surface, int32_t x, int32_t y) {
    uint32_t value = 0;
    visitSurfacePixel(surface, x, y, [&](uint32_t& word) {
        value = straightColorOf(word, !isOpaqueWordSurface(surface));
    });
    return value;
}

void writePixel32(BitmapSurface& surface, int32_t x, int32_t y, uint32_t argb) {
    visitSurfacePixel(surface, x, y, [&](uint32_t& word) { word = storedWordOf(argb, !isOpaqueWordSurface(surface)); });
}

void writePixelRgb(BitmapSurface& surface, int32_t x, int32_t y, uint32_t rgb) {
    visitSurfacePixel(surface, x, y, [&](uint32_t& word) { word = storedRgbWordOf(rgb, word, !isOpaqueWordSurface(surface)); });
}

}  // namespace lumio
