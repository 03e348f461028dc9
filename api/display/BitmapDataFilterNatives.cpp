// The natives of lumio.display::BitmapData that run a filter object's filter: applyFilter, from a
// source bitmap into the receiver, and generateFilterRect, the area a filter's output covers.
#include <cstdint>

#include "api_glue.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display/BitmapDataArguments.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/LoaderObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/filters/BitmapFilterObject.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/filters/BitmapFilterApply.h"
#include "render/filters/NativeBitmapFilter.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::SRECT;

// Declared noreturn because the throw does not come back.
[[noreturn]] void invalidBitmapData(Toplevel& toplevel) {
    toplevel.throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidBitmapData));
}

// Turns a script value into the native filter record behind it. The null test must stay ahead of
// the filterRecord call, which goes through the pointer. The record is handed out by reference, so
// no copy of the filter is made here.
lumio::NativeBitmapFilter& filterArgument(MethodEnv* env, Atom filter) {
    BitmapFilterObject* object = BitmapFilterObject::fromAtom(filter);
    lumio::native::checkNull(*env->toplevel(), object, "filterObject");
    return object->filterRecord();
}

}  // namespace

// Arguments are checked in a fixed order that decides which error a script sees when several are
// bad: receiver, null source, rectangle, point, filter, and last the source's own bitmap.
void BitmapData_applyFilter(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                            Atom destPoint, Atom filter) {
    Toplevel& toplevel = *env->toplevel();
    lumio::NativeBitmapData& receiver = self->checkValid(toplevel, true);
    lumio::native::checkNull(toplevel, isObjectAtom(sourceBitmapData) ? atomObject(sourceBitmapData) : nullptr,
                             "sourceBitmapData");
    const SRECT rect = lumio::bitmap_arguments::rectangle(env, sourceRect, "sourceRect");
    const lumio::PixelPoint point = lumio::bitmap_arguments::point(env, destPoint, "destPoint");
    lumio::NativeBitmapFilter& record = filterArgument(env, filter);
    lumio::NativeBitmapData& source = lumio::bitmap_arguments::bitmap(env, sourceBitmapData, "sourceBitmapData");
    // The second fromAtom needs no null test, since filterArgument has already refused a null
    // result for the same value. The filter object has to be prepared before its record is applied
    // below.
    BitmapFilterObject::fromAtom(filter)->prepare(toplevel);

    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // The outcome alone decides what the script sees: a refused area becomes an ArgumentError, a
    // failed filter an IllegalOperationError, and success returns without a value.
    switch (lumio::applyFilterBetweenBitmaps(record, source, rect, point, receiver,
                                             LoaderObject::playerContentVersion(core))) {
        case lumio::BitmapFilterOutcome::kApplied: return;
        case lumio::BitmapFilterOutcome::kRefusedArea: invalidBitmapData(toplevel); return;
        case lumio::BitmapFilterOutcome::kFailed:
            core.throwFormattedError(*core.apiClasses().get(lumio::ApiClass::IllegalOperationError),
                                     static_cast<int32_t>(lumio::PlayerError::FilterOperationCannotPerformed));
            return;
    }
}

// Only the receiver's size is used, so its pixels are not asked for. Nothing is drawn.
Atom BitmapData_generateFilterRect(MethodEnv* env, BitmapDataObject* self, Atom sourceRect, Atom filter) {
    Toplevel& toplevel = *env->toplevel();
    lumio::NativeBitmapData& receiver = self->checkValid(toplevel, false);
    const SRECT rect = lumio::bitmap_arguments::rectangle(env, sourceRect, "sourceRect");
    const lumio::NativeBitmapFilter& record = filterArgument(env, filter);
    // The part of the rectangle outside the bitmap does not count. For a bitmap 100 wide, x edges
    // 80 and 150 become 80 and 100.
    const SRECT from = lumio::clipToBitmap(rect, receiver.width(), receiver.height());
    SRECT output;
    // The order of the tests matters: computeBounds runs only for a non-empty area, and output is
    // looked at only after it succeeded. Each of the three cases gives the rectangle 0, 0, 0, 0
    // and no error.
    if (from.isEmpty() ||
        !record.computeBounds(SRECT{0, receiver.width(), 0, receiver.height()}, from, output, 1, {}) ||
        output.isEmpty()) {
        return lumio::native::newRectangle(toplevel, 0, 0, 0, 0)->toAtom();
    }
    // The output may reach outside the bitmap, so xmin and ymin can be negative. The size is
    // subtracted as double because the edges may lie further apart than int32 can hold:
    // -2000000000 to 2000000000 is 4000000000.
    return lumio::native::newRectangle(toplevel, output.xmin, output.ymin,
                                       static_cast<double>(output.xmax) - output.xmin,
                                       static_cast<double>(output.ymax) - output.ymin)
        ->toAtom();
}

}  // namespace vexcore
