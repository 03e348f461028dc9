/*
 * Runs a filter from one bitmap into another by way of a scratch surface. The output area is
 * worked out first from the clipped source rectangle, then its place in the destination and in the
 * scratch surface, so refusals for size or range come before anything is allocated. The
 * destination is written only after the filter has succeeded, and a failed call leaves its pixels
 * alone.
 */
#include "render/filters/BitmapFilterApply.h"

#include <memory>

#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/filters/NativeBitmapFilter.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

BitmapFilterOutcome applyFilterBetweenBitmaps(const NativeBitmapFilter& filter, NativeBitmapData& source,
                                              const SRECT& rect, PixelPoint point, NativeBitmapData& destination,
                                              int32_t contentVersion) {
    // The output of the source rectangle within the source bitmap, in source coordinates.
    const SRECT sourceBounds{0, source.width(), 0, source.height()};
    const SRECT from = clipToBitmap(rect, source.width(), source.height());
    SRECT output;
    if (from.isEmpty() || !filter.computeBounds(sourceBounds, from, output, 1, {}) || output.isEmpty()) {
        return BitmapFilterOutcome::kRefusedArea;
    }
    const int64_t width = int64_t{output.xmax} - output.xmin;
    const int64_t height = int64_t{output.ymax} - output.ymin;
    // Spread carries over to the destination: from.xmin = 10, output.xmin = 6 and point.x = 100
    // give destX = 96. The offset counts from the clipped rectangle, so its start, not that of
    // rect, lands on the point.
    const int64_t destX = int64_t{point.x} + output.xmin - from.xmin;
    const int64_t destY = int64_t{point.y} + output.ymin - from.ymin;
    // The sums are 64-bit, so a position or far edge outside the int range is caught here, before
    // the casts narrow it.
    if (width > INT32_MAX || height > INT32_MAX || destX < INT32_MIN || destY < INT32_MIN ||
        destX + width > INT32_MAX || destY + height > INT32_MAX ||
        !isValidBitmapSize(contentVersion, static_cast<int32_t>(width), static_cast<int32_t>(height))) {
        return BitmapFilterOutcome::kRefusedArea;
    }
    // The filter writes where its origin shift puts the source: into a surface of its own, whose output
    // area is then copied to the destination point.
    const SPOINT shift = filter.originShift({});
    // The scratch surface reaches from 0 to the shifted far edge: an output of -4..20 with a shift
    // of 4 makes it 24 wide.
    const int64_t scratchWidth = int64_t{output.xmax} + shift.x;
    const int64_t scratchHeight = int64_t{output.ymax} + shift.y;
    if (int64_t{output.xmin} + shift.x < 0 || int64_t{output.ymin} + shift.y < 0 || scratchWidth > INT32_MAX ||
        scratchHeight > INT32_MAX) {
        return BitmapFilterOutcome::kFailed;
    }
    auto scratch = MemoryBitmapSurface::create(static_cast<int32_t>(scratchWidth), static_cast<int32_t>(scratchHeight),
                                               static_cast<uint32_t>(SurfaceFormat::Argb32));
    if (scratch == nullptr) return BitmapFilterOutcome::kFailed;
    scratch->clearRect();
    FilterApply apply;
    apply.source = source.surface();
    apply.sourceRect = from;
    apply.target = scratch.get();
    apply.targetRect = output;
    apply.sourceBounds = sourceBounds;
    if (!filter.applyFilter(apply)) return BitmapFilterOutcome::kFailed;
    const SRECT scratchOutput{output.xmin + shift.x, static_cast<int32_t>(scratchWidth), output.ymin + shift.y,
                              static_cast<int32_t>(scratchHeight)};
    SRECT changed;
    (void)copyRect(CopySource::fromSurface(*scratch), *destination.surface(), scratchOutput,
                   PixelPoint{static_cast<int32_t>(destX), static_cast<int32_t>(destY)}, nullptr, nullptr, true,
                   &changed, nullptr);
    // An output that changes no destination pixel still counts as applied.
    if (!changed.isEmpty()) destination.invalidateRect(changed, true);
    return BitmapFilterOutcome::kApplied;
}

}  // namespace lumio
