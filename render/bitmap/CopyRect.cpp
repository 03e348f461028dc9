/*
 * Moves rectangles of pixels between pixel stores, surfaces and their GPU copies, and fills
 * rectangles with one colour. A copy runs in a fixed order: the source, destination and optional
 * alpha rectangles are clipped until their sizes agree, the surfaces are locked on those clips,
 * and the rows are converted in bands that may run on workers. The bands share one read-only
 * description of the copy and write disjoint destination rows, so the locks must outlive the last
 * band. The clipping helpers work on coordinates alone and leave their outputs to the caller,
 * while the address helpers need pixels that are already locked.
 */
#include "render/bitmap/CopyRect.h"

#include <algorithm>
#include <cstring>
#include <climits>
#include <memory>

#include "base/geom/SaturatingSum.h"
#include "render/bitmap/BandWork.h"
#include "render/bitmap/RowProcs.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/gpu/AcceleratedSurface.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// These codes share their numbering with the surface formats: a surface source passes its own
// format through unchanged, and both kinds of source end up in the same row procedure lookup.
constexpr uint32_t kCopyRgb555 = 0;
constexpr uint32_t kCopyXrgb32 = 1;
constexpr uint32_t kCopyPargb32 = 2;
// Copies of more pixels than this may use the background workers.
constexpr int64_t kCopyBandThreshold = 0x10000;

// The 0 for an unknown format is a signal, not a size: surfaceRowAddress turns it into a null
// address, which stops the copy or fill.
int32_t surfaceBytesPerPixel(uint32_t format) { return format == 0 ? 2 : (format <= 2 ? 4 : 0); }

// A rectangle with its ends out of order counts as empty here, so a clip that crossed over, such
// as 20 to 10, is rejected rather than giving a negative width.
bool rectIsEmpty(const SRECT& r) { return r.isEmpty() || r.xmax <= r.xmin || r.ymax <= r.ymin; }

// The transparent flag matters only for Argb32, where it decides whether the alpha byte is read as
// premultiplied alpha or ignored.
uint32_t storeCopyFormat(const SBitmapCore& store) {
    if (store.format() == formatCode(SBitmapFormat::Rgb555)) return kCopyRgb555;
    if (store.format() == formatCode(SBitmapFormat::Argb32)) return store.flags.transparent ? kCopyPargb32 : kCopyXrgb32;
    return kCopyPargb32;
}

// Both branches yield the top row of the rectangle and the signed distance to the row below it, so
// the row loops need not know which kind of source they read.
uint8_t* sourceRowAddress(const CopySource& source, const SRECT& rect, int32_t& rowStep) {
    if (source.surface() != nullptr) return surfaceRowAddress(*source.surface(), rect, rowStep);
    return pixelStoreRowAddress(*source.store(), rect, rowStep);
}

// The row numbers count from the rectangle's own top: with ymin 10, rows 4 to 8 become 14 to 18.
SRECT shiftedRows(const SRECT& r, int32_t first, int32_t end) { return {r.xmin, r.xmax, r.ymin + first, r.ymin + end}; }

// Runs on the workers and on the calling thread alike. One row range is applied to all the
// rectangles, which works because clipping has already given them equal heights.
void copyBandRows(void* context, int32_t first, int32_t end) {
    const CopyBand& whole = *static_cast<const CopyBand*>(context);
    // The band gets its own copy because the description behind context is shared by the other
    // bands and must stay unchanged while they run.
    CopyBand band = whole;
    band.sourceRect = shiftedRows(whole.sourceRect, first, end);
    band.destRect = shiftedRows(whole.destRect, first, end);
    if (whole.alphaPresent) band.alphaRect = shiftedRows(whole.alphaRect, first, end);
    copyRectBand(band);
}

// The rectangle with its ends in order.
SRECT orderedRect(const SRECT& rect) {
    return SRECT{std::min(rect.xmin, rect.xmax), std::max(rect.xmin, rect.xmax), std::min(rect.ymin, rect.ymax),
                 std::max(rect.ymin, rect.ymax)};
}

}  // namespace

// Takes no lock; copyRect locks the surface later, once the clip is known. The surface is borrowed
// and must outlive the source.
CopySource CopySource::fromSurface(BitmapSurface& surface) {
    CopySource source;
    source.surface_ = &surface;
    source.width_ = surface.width();
    source.height_ = surface.height();
    source.format_ = surface.format();
    return source;
}

// The store is locked here for as long as the source holds it, which is why copyRect locks
// surfaces but not stores. The matching unlock is in release().
CopySource CopySource::fromPixelStore(SBitmapCore& store) {
    CopySource source;
    store.lockBits(false);
    source.store_ = &store;
    source.width_ = store.width();
    source.height_ = store.height();
    source.format_ = storeCopyFormat(store);
    return source;
}

CopySource::CopySource(CopySource&& other) noexcept
    : width_(other.width_), height_(other.height_), format_(other.format_), surface_(other.surface_),
      store_(other.store_) {
    // Clearing the moved-from pointers leaves exactly one object to unlock the store; otherwise
    // both destructors would do it.
    other.store_ = nullptr;
    other.surface_ = nullptr;
}

CopySource::~CopySource() { release(); }

// Clearing the pointer makes a second call, including the destructor's, do nothing. After it a
// store source keeps its size and format but hasPixels() is false, so a band copies nothing.
void CopySource::release() {
    if (store_ != nullptr) store_->unlockBits();
    store_ = nullptr;
}

bool CopySource::hasPixels() const {
    if (surface_ != nullptr) return surface_->isValid();
    // A surface-backed store counts as having pixels even while its buffer is null; the row
    // address lookup still checks the actual bits.
    return store_ != nullptr && (store_->flags.surfaceBacked || store_->buffer() != nullptr);
}

// A flipped surface keeps its top row last in memory, so the start is counted from the end and the
// step is negative. With height 100, 400 bytes per row and 4 bytes per pixel, the point (3, 10)
// lies in stored row 89, at offset 35,612, with step -400. rowStep is left unwritten when the
// result is null.
uint8_t* surfaceRowAddress(BitmapSurface& surface, const SRECT& rect, int32_t& rowStep) {
    uint8_t* bits = surface.lockedBits();
    const int32_t bpp = surfaceBytesPerPixel(surface.format());
    if (bits == nullptr || bpp == 0) return nullptr;
    const int64_t rowBytes = surface.rowBytes();
    const int64_t row = surface.isFlipped() ? int64_t{surface.height()} - 1 - rect.ymin : rect.ymin;
    const int64_t offset = row * rowBytes + int64_t{rect.xmin} * bpp;
    if (offset > INT32_MAX || offset < INT32_MIN) return nullptr;
    rowStep = static_cast<int32_t>(surface.isFlipped() ? -rowBytes : rowBytes);
    return bits + offset;
}

uint8_t* pixelStoreRowAddress(SBitmapCore& store, const SRECT& rect, int32_t& rowBytes) {
    uint8_t* bits = store.bits();
    rowBytes = store.rowBytes();
    if (bits == nullptr) return nullptr;
    // The multiplication by the bits per pixel comes before the division by 8; at 16 bits per
    // pixel, xmin 3 gives byte 6.
    return bits + static_cast<ptrdiff_t>(rect.ymin) * rowBytes +
           static_cast<ptrdiff_t>(rect.xmin) * bitmapBitsPerPixel(store.format()) / 8;
}

void fillSurfaceRect(BitmapSurface* surface, const SRECT& rect, uint32_t color) {
    if (surface == nullptr || !surface->isValid()) return;
    const SRECT clip{std::max(rect.xmin, 0), std::min(rect.xmax, surface->width()), std::max(rect.ymin, 0),
                     std::min(rect.ymax, surface->height())};
    if (rectIsEmpty(rect) || rectIsEmpty(clip)) return;
    // A surface kept on the GPU is filled there when its device can.
    AcceleratedSurface* gpu = surface->accelerated();
    // A GPU fill that answers false falls through to the CPU path below.
    if (gpu != nullptr && gpu->hasGpuContext() && gpu->fill(clip, color)) return;
    // Both formats let through here use four bytes per pixel, which the row size and the word fill
    // below depend on.
    if (surface->format() != 1 && surface->format() != 2) return;
    if (!surface->lock(&clip)) return;
    int32_t step = 0;
    uint8_t* row = surfaceRowAddress(*surface, clip, step);
    const size_t rowBytes = static_cast<size_t>(clip.xmax - clip.xmin) * 4;
    // The first row is filled word by word; the others copy it, which the C library does with its
    // widest stores.
    const uint8_t* first = row;
    // A null row skips the loop instead of returning, so that the unlock below still runs. The
    // step may be negative on a flipped surface; the first row filled is then the one highest in
    // memory.
    for (int32_t y = clip.ymin; row != nullptr && y < clip.ymax; ++y, row += step) {
        if (color == 0) {
            std::memset(row, 0, rowBytes);
        } else if (row == first) {
            std::fill_n(reinterpret_cast<uint32_t*>(row), clip.xmax - clip.xmin, color);
        } else {
            std::memcpy(row, first, rowBytes);
        }
    }
    surface->unlock();
}

PixelPoint SelfCopySource::moved(PixelPoint point) const {
    return PixelPoint{saturatingAdd(point.x, shiftX), saturatingAdd(point.y, shiftY)};
}

// The rectangle is clipped against the same size on both sides and placed at its own corner, so
// only the source clip matters. For x from -5 to 20 on a surface 100 wide, the copy holds columns
// 0 to 20 and shiftX is 5; a destination x of 30 must then become 35 through moved().
SelfCopySource copyForSelfCopy(BitmapSurface& surface, int32_t width, int32_t height, const SRECT& rect) {
    SelfCopySource out;
    const SRECT normal = orderedRect(rect);
    SRECT clip;
    SRECT unused;
    if (!clipCopyRects(width, height, width, height, normal, PixelPoint{normal.xmin, normal.ymin}, clip, unused)) {
        return out;
    }
    // The temporary has the surface's own format and is filled in replace mode, so its pixels are
    // the surface's values and not a blend with the new bitmap's contents.
    out.pixels = MemoryBitmapSurface::create(clip.xmax - clip.xmin, clip.ymax - clip.ymin, surface.format());
    if (out.pixels == nullptr) return out;
    (void)copyRect(CopySource::fromSurface(surface), *out.pixels, clip, PixelPoint{}, nullptr, nullptr, true, nullptr,
                   nullptr);
    // Taken in 64 bits because the distance from a far negative start to the clip can exceed the
    // int32 range.
    out.shiftX = int64_t{clip.xmin} - normal.xmin;
    out.shiftY = int64_t{clip.ymin} - normal.ymin;
    return out;
}

SRECT destinationRect(PixelPoint destPoint, const SRECT& sourceRect) {
    if (sourceRect.isEmpty()) return SRECT{};
    // The signed width is added before the ends are ordered: a width of -20 at x 10 gives -10 to
    // 10, to the left of the point.
    const int32_t x1 = saturatingAdd(destPoint.x, int64_t{sourceRect.xmax} - sourceRect.xmin);
    const int32_t y1 = saturatingAdd(destPoint.y, int64_t{sourceRect.ymax} - sourceRect.ymin);
    return SRECT{std::min(destPoint.x, x1), std::max(destPoint.x, x1), std::min(destPoint.y, y1),
                 std::max(destPoint.y, y1)};
}

// Example for x: source range -10 to 30 at destination 25, source 100 wide and destination 50
// wide. The source clips to 0 to 30 and the destination start moves by 10 to 35, giving 35 to 65.
// That clips to 35 to 50, and the 15 columns lost on the right bring the source to 0 to 15. The
// outputs are written only on success.
bool clipCopyRects(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight, const SRECT& sourceRect,
                   PixelPoint destPoint, SRECT& srcClip, SRECT& dstClip) {
    // Step 1: normalise the source and clip it to the source bitmap.
    SRECT src{std::max(std::min(sourceRect.xmin, sourceRect.xmax), 0),
              std::min(std::max(sourceRect.xmin, sourceRect.xmax), srcWidth),
              std::max(std::min(sourceRect.ymin, sourceRect.ymax), 0),
              std::min(std::max(sourceRect.ymin, sourceRect.ymax), srcHeight)};
    if (src.xmax <= src.xmin || src.ymax <= src.ymin) return false;
    // Step 2: the destination follows what was clipped off the source's left and top.
    // Differences of far coordinates are taken in 64 bits: they may span more than the int32 range.
    const int32_t left = saturatingAdd(destPoint.x, int64_t{src.xmin} - std::min(sourceRect.xmin, sourceRect.xmax));
    const int32_t top = saturatingAdd(destPoint.y, int64_t{src.ymin} - std::min(sourceRect.ymin, sourceRect.ymax));
    SRECT dst{left, saturatingAdd(left, src.xmax - src.xmin), top, saturatingAdd(top, src.ymax - src.ymin)};
    // Kept because step 3 needs to know how far each destination edge moved.
    const SRECT unclipped = dst;
    dst = {std::max(dst.xmin, 0), std::min(dst.xmax, dstWidth), std::max(dst.ymin, 0), std::min(dst.ymax, dstHeight)};
    // Step 3: the source shrinks by what the destination lost.
    src.xmin = saturatingAdd(src.xmin, int64_t{dst.xmin} - unclipped.xmin);
    src.xmax = saturatingAdd(src.xmax, int64_t{dst.xmax} - unclipped.xmax);
    src.ymin = saturatingAdd(src.ymin, int64_t{dst.ymin} - unclipped.ymin);
    src.ymax = saturatingAdd(src.ymax, int64_t{dst.ymax} - unclipped.ymax);
    if (dst.xmax <= dst.xmin || dst.ymax <= dst.ymin || src.xmax <= src.xmin || src.ymax <= src.ymin) return false;
    // The row loops take one width and height for both sides, so a pair of unequal size must not
    // get through.
    if (src.xmax - src.xmin != dst.xmax - dst.xmin || src.ymax - src.ymin != dst.ymax - dst.ymin) return false;
    srcClip = src;
    dstClip = dst;
    return true;
}

// Both source clips are in the same source coordinates, and each must match its partner in size on
// entry. With source 0 to 50 landing at 100 to 150, and second source clip 10 to 60 landing at
// alpha 0 to 50, the result is source 10 to 50, destination 110 to 150 and alpha 0 to 40. The
// rectangles are modified even when the answer is false.
bool alignAlphaRects(SRECT& srcClip, SRECT& dstClip, SRECT& srcClip2, SRECT& alphaClip) {
    // For each edge the inner of the two source clips wins; the rectangle of the outer one moves along.
    if (srcClip.xmin < srcClip2.xmin) {
        dstClip.xmin += srcClip2.xmin - srcClip.xmin;
        srcClip.xmin = srcClip2.xmin;
    } else {
        alphaClip.xmin += srcClip.xmin - srcClip2.xmin;
        srcClip2.xmin = srcClip.xmin;
    }
    if (srcClip.xmax > srcClip2.xmax) {
        dstClip.xmax -= srcClip.xmax - srcClip2.xmax;
        srcClip.xmax = srcClip2.xmax;
    } else {
        alphaClip.xmax -= srcClip2.xmax - srcClip.xmax;
        srcClip2.xmax = srcClip.xmax;
    }
    if (srcClip.ymin < srcClip2.ymin) {
        dstClip.ymin += srcClip2.ymin - srcClip.ymin;
        srcClip.ymin = srcClip2.ymin;
    } else {
        alphaClip.ymin += srcClip.ymin - srcClip2.ymin;
        srcClip2.ymin = srcClip.ymin;
    }
    if (srcClip.ymax > srcClip2.ymax) {
        dstClip.ymax -= srcClip.ymax - srcClip2.ymax;
        srcClip.ymax = srcClip2.ymax;
    } else {
        alphaClip.ymax -= srcClip2.ymax - srcClip.ymax;
        srcClip2.ymax = srcClip.ymax;
    }
    // Source clips that do not overlap come out with crossed edges: 0 to 10 against 20 to 30
    // becomes 20 to 10, which counts as empty.
    return !rectIsEmpty(srcClip) && !rectIsEmpty(dstClip) && !rectIsEmpty(srcClip2) && !rectIsEmpty(alphaClip);
}

// Clips a pair of rectangles first to the source and then to the destination, carrying each change
// over to the other side. The arguments change only on success. Source -10 to 40 with destination
// 0 to 50 first becomes 0 to 40 and 10 to 50; a destination 30 wide then leaves 0 to 20 and 10 to
// 30.
bool clipRectPair(int32_t srcWidth, int32_t srcHeight, const BitmapSurface& destination, SRECT& sourceRect,
                  SRECT& destRect) {
    const auto intersect = [](const SRECT& r, int32_t w, int32_t h) {
        return SRECT{std::max(r.xmin, 0), std::min(r.xmax, w), std::max(r.ymin, 0), std::min(r.ymax, h)};
    };
    // Moves each edge of `to` in proportion to how far the matching edge of `from` moved to `fromNew`.
    const auto follow = [](const SRECT& from, const SRECT& fromNew, const SRECT& to) {
        const int64_t fw = from.xmax - from.xmin, fh = from.ymax - from.ymin;
        const int64_t tw = to.xmax - to.xmin, th = to.ymax - to.ymin;
        const auto scaled = [](int64_t delta, int64_t num, int64_t den) {
            // Multiplying before dividing keeps the fraction until the end, where it is truncated
            // towards zero. A zero extent moves the edge by the plain distance.
            return den == 0 ? delta : delta * num / den;
        };
        return SRECT{static_cast<int32_t>(to.xmin + scaled(fromNew.xmin - from.xmin, tw, fw)),
                     static_cast<int32_t>(to.xmax + scaled(fromNew.xmax - from.xmax, tw, fw)),
                     static_cast<int32_t>(to.ymin + scaled(fromNew.ymin - from.ymin, th, fh)),
                     static_cast<int32_t>(to.ymax + scaled(fromNew.ymax - from.ymax, th, fh))};
    };
    const SRECT src = intersect(sourceRect, srcWidth, srcHeight);
    if (rectIsEmpty(src)) return false;
    const SRECT dstMoved = follow(sourceRect, src, destRect);
    const SRECT dst = intersect(dstMoved, destination.width(), destination.height());
    if (rectIsEmpty(dst)) return false;
    const SRECT srcFinal = follow(dstMoved, dst, src);
    // Only pairs of equal size pass, so a scaling pair such as 100 columns onto 50 is refused even
    // when nothing was clipped.
    if (rectIsEmpty(srcFinal) || srcFinal.xmax - srcFinal.xmin != dst.xmax - dst.xmin ||
        srcFinal.ymax - srcFinal.ymin != dst.ymax - dst.ymin) {
        return false;
    }
    sourceRect = srcFinal;
    destRect = dst;
    return true;
}

// A return of 0 covers an empty clip, a failed lock and a finished CPU copy alike; any other value
// comes from the GPU upload.
int32_t copyRect(const CopySource& source, BitmapSurface& destination, const SRECT& sourceRect, PixelPoint destPoint,
                 BitmapSurface* alpha, const PixelPoint* alphaPoint, bool replace, SRECT* changed,
                 BackgroundThreadManager* workers) {
    // Step 1: a GPU-resident destination takes a replacing copy on the CPU side, merged on the GPU.
    AcceleratedSurface* gpu = destination.accelerated();
    const bool gpuResident = gpu != nullptr && (destination.flags() & kSurfaceFlagGpuResident) != 0;
    // The caller's wish is saved before replace is overwritten, since the upload at the end still
    // needs it.
    const bool merged = !replace;
    if (gpuResident) replace = true;
    // Step 2: an alpha bitmap counts only with content and a point; an empty source copies nothing.
    const bool useAlpha = alpha != nullptr && alpha->isValid() && alphaPoint != nullptr;
    if (rectIsEmpty(sourceRect)) return 0;
    // Step 3: clip against the destination, and against the alpha bitmap.
    CopyBand band;
    band.source = &source;
    band.destination = &destination;
    band.replace = replace;
    if (!clipCopyRects(source.width(), source.height(), destination.width(), destination.height(), sourceRect,
                       destPoint, band.sourceRect, band.destRect)) {
        return 0;
    }
    if (useAlpha) {
        SRECT srcClip2;
        if (!clipCopyRects(source.width(), source.height(), alpha->width(), alpha->height(), sourceRect, *alphaPoint,
                           srcClip2, band.alphaRect) ||
            !alignAlphaRects(band.sourceRect, band.destRect, srcClip2, band.alphaRect)) {
            return 0;
        }
        band.alpha = alpha;
        band.alphaPresent = true;
    }
    // Left untouched when clipping leaves nothing, but already set if one of the locks below
    // fails.
    if (changed != nullptr) *changed = band.destRect;
    // Step 4: lock source, destination and alpha on their clips.
    BitmapSurface* sourceSurface = source.surface();
    // From here on a failure must undo the locks already taken before it returns.
    if (sourceSurface != nullptr && !sourceSurface->lock(&band.sourceRect)) return 0;
    if (!destination.lock(&band.destRect)) {
        if (sourceSurface != nullptr) sourceSurface->unlock();
        return 0;
    }
    if (useAlpha && !alpha->lock(&band.alphaRect)) {
        destination.unlock();
        if (sourceSurface != nullptr) sourceSurface->unlock();
        return 0;
    }
    // Step 5: large copies are cut into bands, one per reserved worker plus the caller's last band.
    const int32_t height = band.destRect.ymax - band.destRect.ymin;
    const int64_t pixels = int64_t{band.destRect.xmax - band.destRect.xmin} * height;
    {
        // The comparison is strict: 256 by 256 pixels is exactly the threshold and stays on the
        // calling thread.
        BandWorkers bands(pixels > kCopyBandThreshold ? workers : nullptr, BackgroundJobKind::kBitmapRowConversion2,
                          BandWorkers::kMaxBandWorkers);
        const int32_t n = bands.count();
        // The caller's band takes the remainder: with 3 workers and height 10, the workers get
        // rows 0 to 2, 2 to 4 and 4 to 6, and the caller 6 to 10. With fewer rows than bands the
        // workers' bands are empty, and copyRectBand returns at once for those.
        const int32_t rows = height / (n + 1);
        for (int32_t i = 0; i < n; ++i) bands.start(i, copyBandRows, &band, i * rows, (i + 1) * rows);
        copyBandRows(&band, n * rows, height);
        // This has to come before the unlocks and before the function returns, because the workers
        // use the locked pixels and read the band description from this stack frame.
        bands.finish();
    }
    // Step 6: unlock in the order alpha, destination, source.
    if (useAlpha) alpha->unlock();
    destination.unlock();
    if (sourceSurface != nullptr) sourceSurface->unlock();
    // Step 7: the GPU copy takes the changed pixels, merged as the caller asked.
    return gpuResident ? gpu->upload(band.destRect, merged) : 0;
}

// Expects rectangles of equal size that are already clipped, and surfaces that are already locked.
// Source and destination advance by their own steps, so a flipped surface can be copied to an
// unflipped one.
void copyRectBand(const CopyBand& band) {
    const CopySource& source = *band.source;
    BitmapSurface& destination = *band.destination;
    // Step 1: with an alpha bitmap the source row is made premultiplied 32-bit first.
    const uint32_t sourceFormat = band.alphaPresent ? kCopyPargb32 : source.format();
    const uint32_t destFormat = destination.format();
    if (sourceFormat > 2 || destFormat > 2) return;
    // Step 2: the row procedure; a replacing premultiplied copy moves alpha exactly.
    RowProc proc = rowProcFor(destFormat, sourceFormat);
    if (band.replace && sourceFormat == kCopyPargb32 && destFormat == kCopyPargb32) proc = rowCopy32;
    // Step 3: nothing to do without rows, content or pixels.
    if (rectIsEmpty(band.sourceRect) || !destination.isValid() || !source.hasPixels()) return;
    int32_t srcStep = 0;
    int32_t dstStep = 0;
    const uint8_t* src = sourceRowAddress(source, band.sourceRect, srcStep);
    uint8_t* dst = surfaceRowAddress(destination, band.destRect, dstStep);
    if (src == nullptr || dst == nullptr) return;
    const int32_t width = band.sourceRect.xmax - band.sourceRect.xmin;
    RowJob job;
    job.count = width;
    // Step 4: the dither origin is the destination's corner.
    job.y = band.destRect.ymin;
    if (!band.alphaPresent) {
        // Step 5: row by row.
        for (int32_t row = band.sourceRect.ymin; row < band.sourceRect.ymax; ++row) {
            job.destination = dst;
            job.source = src;
            job.x = band.destRect.xmin;
            proc(job);
            dst += dstStep;
            src += srcStep;
            ++job.y;
        }
        return;
    }
    // Step 6: each row goes through a temporary premultiplied row masked by the alpha row.
    int32_t alphaStep = 0;
    const uint8_t* alphaRow = surfaceRowAddress(*band.alpha, band.alphaRect, alphaStep);
    // The mask row is read as 32-bit words, so a 16-bit alpha bitmap cannot serve and nothing is
    // copied.
    if (alphaRow == nullptr || band.alpha->format() == 0) return;
    // Allocated per band, so bands running at the same time do not share a row.
    auto temporary = std::make_unique<uint32_t[]>(static_cast<size_t>(width) + 1);
    RowProc toPremultiplied = rowProcFor(kCopyPargb32, source.format());
    if (source.format() == kCopyPargb32) toPremultiplied = rowCopy32;
    for (int32_t row = band.sourceRect.ymin; row < band.sourceRect.ymax; ++row) {
        RowJob convert{temporary.get(), src, width, job.y, band.destRect.xmin};
        toPremultiplied(convert);
        // The mask is applied to the temporary in place, which leaves the source pixels unchanged.
        rowAlphaMask(temporary.get(), reinterpret_cast<const uint32_t*>(alphaRow), width);
        job.destination = dst;
        job.source = temporary.get();
        job.x = band.destRect.xmin;
        proc(job);
        dst += dstStep;
        src += srcStep;
        alphaRow += alphaStep;
        ++job.y;
    }
}

}  // namespace lumio
