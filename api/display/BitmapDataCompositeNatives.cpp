// The natives of lumio.display::BitmapData that combine a source bitmap into the receiver: copyPixels,
// copyChannel, merge, paletteMap, pixelDissolve and threshold. The pixel code clips the rounded source
// rectangle placed at the truncated destination point against both bitmaps.
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "api_glue.h"
#include "api/display/BitmapDataArguments.h"
#include "api/display/BitmapDataObject.h"
#include "api/display/BitmapDataTelemetry.h"
#include "player/vm/PlayerVmCore.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/ChannelOps.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SurfaceNoise.h"
#include "render/gpu/BitmapSurface.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::NativeBitmapData;
using lumio::PixelPoint;
using lumio::SRECT;
namespace arguments = lumio::bitmap_arguments;

// The receiver, source, rounded source rectangle and destination point every source operation opens with.
struct SourceOperation {
    // Both references may name the same bitmap; copyPixels compares their addresses to find that
    // out.
    NativeBitmapData& destination;
    NativeBitmapData& source;
    // Kept as the script gave it after rounding, so it may reach outside the source.
    SRECT sourceRect;
    PixelPoint destPoint;
};

// The shared opening of the operations below. The order of the checks decides which error a script
// sees when several arguments are bad: receiver, null source, rectangle, point, and last whether
// the source still has pixels.
SourceOperation openSourceOperation(MethodEnv* env, BitmapDataObject* self, Atom source, Atom sourceRect,
                                    Atom destPoint) {
    NativeBitmapData& destination = self->checkValid(*env->toplevel(), true);
    // Null is tested early so that it is reported before a bad rectangle or point; the conversion
    // of the source itself waits until the end.
    lumio::native::checkNull(*env->toplevel(), isObjectAtom(source) ? atomObject(source) : nullptr, "sourceBitmapData");
    const SRECT rect = arguments::rectangle(env, sourceRect, "sourceRect");
    const PixelPoint point = arguments::point(env, destPoint, "destPoint");
    return SourceOperation{destination, arguments::bitmap(env, source, "sourceBitmapData"), rect, point};
}

// Reports the area from the rectangle and point alone, not from what the pixel code wrote, so it
// is marked even if no pixel changed. An empty rectangle marks nothing.
void invalidateDestination(const SourceOperation& operation) {
    const SRECT changed = destinationRect(operation.destPoint, operation.sourceRect);
    if (!changed.isEmpty()) operation.destination.invalidateRect(changed, true);
}

// A script Array as a palette table: element i as a uint for i below min(length, 256), 0 beyond.
std::unique_ptr<std::array<uint32_t, 256>> paletteTable(MethodEnv* env, Atom value) {
    // A value that is not an Array gives no table at all, which the pixel code receives as a null
    // pointer; this differs from an empty Array, which gives 256 zeros.
    ArrayObject* array = lumio::native::asArray(value);
    if (array == nullptr) return nullptr;
    auto table = std::make_unique<std::array<uint32_t, 256>>();
    table->fill(0);
    // The cap keeps the index inside the table: an array of 3 fills entries 0 to 2, and one of
    // 1000 stops after entry 255.
    const uint32_t count = std::min<uint32_t>(array->getLength(), 256);
    for (uint32_t i = 0; i < count; ++i) (*table)[i] = env->core()->toUInt32(array->getUintProperty(i));
    return table;
}

// The position of each name is cast to ThresholdOperation, so this order has to match the order of
// that enumeration.
constexpr std::array<std::string_view, 6> kThresholdOperations = {"<", ">", "==", "!=", "<=", ">="};

}  // namespace

void BitmapData_copyPixels(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                           Atom destPoint, Atom alphaBitmapData, Atom alphaPoint, bool mergeAlpha) {
    auto& core = static_cast<lumio::PlayerVmCore&>(*env->core());
    // The span opens before the arguments are checked, so its area and object id are filled in
    // afterwards.
    lumio::BitmapOperationSpan span(core.bitmapTelemetry(), ".rend.bitmapdata.copypixels");
    SourceOperation operation = openSourceOperation(env, self, sourceBitmapData, sourceRect, destPoint);
    // Taken before the self-copy below, which may move destPoint.
    span.area = destinationRect(operation.destPoint, operation.sourceRect);
    span.objectId = self->telemetryId();
    lumio::BitmapSurface* alpha = nullptr;
    PixelPoint alphaAt;
    // Unlike the source, the alpha bitmap is optional, so null is sorted out before the conversion
    // that would raise an error for it.
    if (isObjectAtom(alphaBitmapData) && !isNullAtom(alphaBitmapData)) {
        NativeBitmapData& alphaBitmap = arguments::bitmap(env, alphaBitmapData, "alphaBitmapData");
        // An alpha bitmap that is opaque or has no area is still validated but then left out, and
        // the copy runs as if none had been given.
        if (alphaBitmap.isTransparent() && alphaBitmap.width() > 0 && alphaBitmap.height() > 0) {
            alpha = alphaBitmap.surface();
        }
        // A missing alpha point leaves alphaAt at its default; without an alpha bitmap the point
        // is not looked at.
        if (isObjectAtom(alphaPoint) && !isNullAtom(alphaPoint))
            alphaAt = arguments::point(env, alphaPoint, "alphaPoint");
    }
    lumio::BitmapSurface* source = operation.source.surface();
    SRECT from = operation.sourceRect;
    // Declared outside the branch because source may point into its pixels, which have to live
    // until copyRect is done.
    lumio::SelfCopySource copy;
    // Within one bitmap, overlapping areas could be overwritten before they are read, so the
    // pixels are read from a separate copy.
    if (&operation.source == &operation.destination) {
        copy = lumio::copyForSelfCopy(*operation.source.surface(), operation.source.width(), operation.source.height(),
                                      from);
        // No copy means there is nothing to draw, so the destination is left unmarked.
        if (copy.pixels == nullptr) return;
        // The copy starts where the clipped rectangle did; the alpha bitmap follows the same shift.
        operation.destPoint = copy.moved(operation.destPoint);
        // If a rectangle starting at x -3 is clipped to 0, a destination x of 10 becomes 13, and
        // the alpha x moves by the same 3 to stay aligned.
        alphaAt = copy.moved(alphaAt);
        source = copy.pixels.get();
        // The copy holds just the wanted pixels, so all of it is read from its own origin; the
        // bounds go in as both x values, then both y values.
        from = SRECT{0, copy.pixels->width(), 0, copy.pixels->height()};
    }
    // Filled in by copyRect, so this native marks the area the copy reports and not the whole
    // requested rectangle. mergeAlpha is passed negated.
    SRECT changed;
    (void)lumio::copyRect(lumio::CopySource::fromSurface(*source), *operation.destination.surface(), from,
                          operation.destPoint, alpha, alpha != nullptr ? &alphaAt : nullptr, !mergeAlpha, &changed,
                          nullptr);
    if (!changed.isEmpty()) operation.destination.invalidateRect(changed, true);
}

void BitmapData_copyChannel(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                            Atom destPoint, uint32_t sourceChannel, uint32_t destChannel) {
    const SourceOperation operation = openSourceOperation(env, self, sourceBitmapData, sourceRect, destPoint);
    // The channel values go through as given; their meaning is left to copySurfaceChannel.
    lumio::copySurfaceChannel(*operation.destination.surface(), *operation.source.surface(), operation.sourceRect,
                              operation.destPoint, sourceChannel, destChannel);
    invalidateDestination(operation);
}

void BitmapData_merge(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect, Atom destPoint,
                      uint32_t redMultiplier, uint32_t greenMultiplier, uint32_t blueMultiplier,
                      uint32_t alphaMultiplier) {
    const SourceOperation operation = openSourceOperation(env, self, sourceBitmapData, sourceRect, destPoint);
    // The multipliers are reinterpreted as signed: 256 stays 256, while 0xFFFFFFFF arrives as -1.
    lumio::mergeSurfaces(*operation.destination.surface(), *operation.source.surface(), operation.sourceRect,
                         operation.destPoint, static_cast<int32_t>(redMultiplier),
                         static_cast<int32_t>(greenMultiplier), static_cast<int32_t>(blueMultiplier),
                         static_cast<int32_t>(alphaMultiplier));
    invalidateDestination(operation);
}

void BitmapData_paletteMap(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                           Atom destPoint, Atom redArray, Atom greenArray, Atom blueArray, Atom alphaArray) {
    const SourceOperation operation = openSourceOperation(env, self, sourceBitmapData, sourceRect, destPoint);
    // All four tables are built before a pixel is written, so an error raised while reading an
    // array leaves the destination as it was.
    const auto red = paletteTable(env, redArray), green = paletteTable(env, greenArray);
    const auto blue = paletteTable(env, blueArray), alpha = paletteTable(env, alphaArray);
    // Lends out the raw pointer only; the tables stay owned by this function until the mapping is
    // over.
    const auto data = [](const std::unique_ptr<std::array<uint32_t, 256>>& table) {
        return table != nullptr ? table->data() : nullptr;
    };
    lumio::paletteMapSurface(*operation.destination.surface(), *operation.source.surface(), operation.sourceRect,
                             operation.destPoint, data(red), data(green), data(blue), data(alpha));
    invalidateDestination(operation);
}

int32_t BitmapData_pixelDissolve(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                                 Atom destPoint, int32_t randomSeed, int32_t numPixels, uint32_t fillColor) {
    const SourceOperation operation = openSourceOperation(env, self, sourceBitmapData, sourceRect, destPoint);
    // Has to come before the cast below, which would turn -1 into 4294967295 pixels.
    lumio::native::checkNonNegative(*env->toplevel(), numPixels, "numPixels");
    // The seed goes in and comes back with its bits unchanged by the casts, so a script can hand
    // the result to a later call as randomSeed.
    const uint32_t seed = lumio::surfacePixelDissolve(
        *operation.source.surface(), operation.sourceRect, operation.destination.surface(), operation.destPoint,
        static_cast<uint32_t>(randomSeed), static_cast<uint32_t>(numPixels), lumio::storedWordOf(fillColor, true));
    invalidateDestination(operation);
    return static_cast<int32_t>(seed);
}

uint32_t BitmapData_threshold(MethodEnv* env, BitmapDataObject* self, Atom sourceBitmapData, Atom sourceRect,
                              Atom destPoint, String* operation, uint32_t threshold, uint32_t color, uint32_t mask,
                              bool copySource) {
    const SourceOperation opened = openSourceOperation(env, self, sourceBitmapData, sourceRect, destPoint);
    // Checked after the bitmaps, rectangle and point, so their errors come first.
    lumio::native::checkNull(*env->toplevel(), operation, "operationStr");
    const StringUtf8Buffer text(operation);
    // The view borrows the buffer's bytes, so text has to outlive it.
    const std::string_view name(text.data(), static_cast<std::size_t>(text.length()));
    const auto found = std::find(kThresholdOperations.begin(), kThresholdOperations.end(), name);
    // The whole string has to match, so "=" or "< " with a trailing space is refused. The error
    // has to end the call here, because the end position would cast to 6, one past the last
    // operation.
    if (found == kThresholdOperations.end()) {
        lumio::display_errors::argumentError(*env->toplevel(), lumio::PlayerError::ParameterWrongType, "0",
                                             "Operation");
    }
    // "<=" is found at index 4 and becomes the operation with value 4.
    const auto comparison = static_cast<lumio::ThresholdOperation>(found - kThresholdOperations.begin());
    // Only the colour is converted to a stored pixel word; threshold and mask are passed as the
    // script gave them.
    const uint32_t matched = lumio::thresholdSurface(*opened.destination.surface(), *opened.source.surface(),
                                                     opened.sourceRect, opened.destPoint, threshold,
                                                     lumio::storedWordOf(color, true), mask, comparison, copySource);
    invalidateDestination(opened);
    return matched;
}

}  // namespace vexcore
