// The natives of lumio.display::BitmapData that run a filter object's filter: applyFilter, from a
// source bitmap into the receiver, and generateFilterRect, the area a filter's output covers.
#include <cstdint>
#include <memory>

#include "api_glue.h"
#include "player/core/PlayerErrorTable.h"
#include "player/vm/BitmapDataArguments.h"
#include "player/vm/BitmapDataObject.h"
#include "player/vm/LoaderObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/filters/BitmapFilterObject.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/filters/NativeBitmapFilter.h"
#include "render/gpu/BitmapSurface.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::SRECT;

[[noreturn]] void invalidBitmapData(Toplevel& toplevel) {
    toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
}

// The null test must stay ahead of the dereference; its error names the argument filterObject.
lumio::NativeBitmapFilter& filterArgument(MethodEnv* env, Atom filter) {
    BitmapFilterObject* object = BitmapFilterObject::fromAtom(filter);
    lumio::native::checkNull(*env->toplevel(), object, "filterObject");
    return object->filterRecord();
}

// A sum that must stay within int32, else the filter's rectangle is refused (ArgumentError 2015).
int32_t checkedSum(Toplevel& toplevel, int64_t a, int64_t b) {
    // Both operands arrive as 64-bit values, so the sum itself cannot wrap before it is compared
    // with the int32 range.
    const int64_t sum = a + b;
    if (sum < INT32_MIN || sum > INT32_MAX) invalidBitmapData(toplevel);
    return static_cast<int32_t>(sum);
}

}  // namespace

// The filter runs into a scratch surface and the result is then copied to the receiver. Because
// the receiver is written only after the filter has finished, a bitmap can be filtered into itself
// without reading pixels already changed.
void BitmapData_applyFilter(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                            Atom destPoint, Atom filter) {
    Toplevel& toplevel = *env->toplevel();
    lumio::NativeBitmapData& receiver = self->checkValid(toplevel, true);
    // Only null is tested here; whether the source still has pixels is tested after the rectangle,
    // the point and the filter. The order decides which error a script sees when several arguments
    // are bad.
    lumio::native::checkNull(toplevel, isObjectAtom(sourceBitmapData) ? atomObject(sourceBitmapData) : nullptr,
                             "sourceBitmapData");
    const SRECT rect = lumio::bitmap_arguments::rectangle(env, sourceRect, "sourceRect");
    const lumio::PixelPoint point = lumio::bitmap_arguments::point(env, destPoint, "destPoint");
    lumio::NativeBitmapFilter& record = filterArgument(env, filter);
    lumio::NativeBitmapData& source = lumio::bitmap_arguments::bitmap(env, sourceBitmapData, "sourceBitmapData");
    // The filter object is known not to be null here, since filterArgument has tested the same
    // atom.
    BitmapFilterObject::fromAtom(filter)->prepare(toplevel);

    // The output of the source rectangle within the source bitmap, in source coordinates.
    const SRECT sourceBounds{0, source.width(), 0, source.height()};
    const SRECT from = lumio::clipToBitmap(rect, source.width(), source.height());
    SRECT output;
    // No overlap with the source, a filter that gives no bounds and an empty output all end in the
    // same ArgumentError, where generateFilterRect answers with an empty rectangle.
    if (from.isEmpty() || !record.computeBounds(sourceBounds, from, output, 1, {}) || output.isEmpty()) {
        invalidBitmapData(toplevel);
    }
    // The minimum is widened before it is negated, because negating INT32_MIN in 32 bits would
    // overflow.
    const int32_t outputWidth = checkedSum(toplevel, output.xmax, -int64_t{output.xmin});
    const int32_t outputHeight = checkedSum(toplevel, output.ymax, -int64_t{output.ymin});
    // The destination point marks where the clipped source corner lands, so the output starts as
    // far from it as it does from that corner. With source x from 10, output x 6 to 24 and a point
    // at x 100, the output starts at 96 and ends at 114.
    const int32_t destX = checkedSum(toplevel, point.x, int64_t{output.xmin} - from.xmin);
    const int32_t destY = checkedSum(toplevel, point.y, int64_t{output.ymin} - from.ymin);
    (void)checkedSum(toplevel, destX, outputWidth);
    (void)checkedSum(toplevel, destY, outputHeight);
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // The size limit depends on the content version and is applied to the output area, not to the
    // scratch surface, which may be larger.
    if (!lumio::isValidBitmapSize(LoaderObject::playerContentVersion(core), outputWidth, outputHeight)) {
        invalidBitmapData(toplevel);
    }
    // The filter writes where its origin shift puts the source: into a surface of its own, whose output
    // area is then copied to the destination point.
    const lumio::SPOINT shift = record.originShift({});
    // The scratch surface starts at 0 and reaches the shifted far edge of the output. Output x 6
    // to 24 with a shift of 4 needs a width of 28, and the output then lies at 10 to 28. The sums
    // are 64-bit so that the range test below sees their true value.
    const int64_t scratchWidth = int64_t{output.xmax} + shift.x, scratchHeight = int64_t{output.ymax} + shift.y;
    const SRECT scratchOutput{output.xmin + shift.x, static_cast<int32_t>(scratchWidth), output.ymin + shift.y,
                              static_cast<int32_t>(scratchHeight)};
    std::unique_ptr<lumio::MemoryBitmapSurface> scratch;
    // An output area that would begin at a negative coordinate, or a side beyond int32, leaves
    // scratch null, which is reported as a failed filter operation below.
    if (scratchOutput.xmin >= 0 && scratchOutput.ymin >= 0 && scratchWidth <= INT32_MAX && scratchHeight <= INT32_MAX) {
        scratch =
            lumio::MemoryBitmapSurface::create(static_cast<int32_t>(scratchWidth), static_cast<int32_t>(scratchHeight),
                                               static_cast<uint32_t>(lumio::SurfaceFormat::Argb32));
    }
    lumio::FilterApply call;
    call.source = source.surface();
    call.sourceRect = from;
    call.target = scratch.get();
    // The target rectangle stays in source coordinates, unlike scratchOutput, which already has
    // the shift added.
    call.targetRect = output;
    call.sourceBounds = sourceBounds;
    // The comma clears the scratch surface just before the filter runs, and the null test ahead of
    // it keeps both from touching a missing surface. The throw must not return, because the copy
    // below dereferences scratch.
    if (scratch == nullptr || (scratch->clearRect(), !record.applyFilter(call))) {
        core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError),
                                 static_cast<int32_t>(lumio::PlayerError::FilterOperationCannotPerformed));
    }
    SRECT changed;
    (void)lumio::copyRect(lumio::CopySource::fromSurface(*scratch), *receiver.surface(), scratchOutput,
                          lumio::PixelPoint{destX, destY}, nullptr, nullptr, true, &changed, nullptr);
    // Only the area the copy reports as changed is invalidated, so a result that alters nothing
    // causes no redraw.
    if (!changed.isEmpty()) receiver.invalidateRect(changed, true);
}

Atom BitmapData_generateFilterRect(MethodEnv* env, BitmapDataObject* self, Atom sourceRect, Atom filter) {
    Toplevel& toplevel = *env->toplevel();
    // Only the bitmap's size is needed, so its pixels are not refreshed.
    lumio::NativeBitmapData& receiver = self->checkValid(toplevel, false);
    const SRECT rect = lumio::bitmap_arguments::rectangle(env, sourceRect, "sourceRect");
    const lumio::NativeBitmapFilter& record = filterArgument(env, filter);
    const SRECT from = lumio::clipToBitmap(rect, receiver.width(), receiver.height());
    SRECT output;
    if (from.isEmpty() ||
        !record.computeBounds(SRECT{0, receiver.width(), 0, receiver.height()}, from, output, 1, {}) ||
        output.isEmpty()) {
        return lumio::native::newRectangle(toplevel, 0, 0, 0, 0)->toAtom();
    }
    // The sides are subtracted as doubles, so bounds far apart cannot overflow int32. Output x 6
    // to 24 gives x 6 and width 18.
    return lumio::native::newRectangle(toplevel, output.xmin, output.ymin,
                                       static_cast<double>(output.xmax) - output.xmin,
                                       static_cast<double>(output.ymax) - output.ymin)
        ->toAtom();
}

}  // namespace vexcore
