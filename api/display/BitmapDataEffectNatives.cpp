// The natives of lumio.display::BitmapData that run an effect over the receiver's pixels or search
// them: colorTransform, floodFill, getColorBoundsRect, noise, perlinNoise, compare and hitTest.
#include <algorithm>
#include <memory>
#include <vector>

#include "api_glue.h"
#include "api/display/BitmapDataArguments.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/ChannelOps.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/bitmap/SurfaceNoise.h"
#include "render/bitmap/SurfaceSearch.h"
#include "render/gpu/BitmapSurface.h"
#include "vm/builtins/ArrayObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/Traits.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::NativeBitmapData;
using lumio::PixelPoint;
using lumio::SRECT;
namespace arguments = lumio::bitmap_arguments;

// SRECT lists both x edges before both y edges, and the upper edges are exclusive: a bitmap 100
// wide and 50 high gives {0, 100, 0, 50}.
SRECT wholeOf(const NativeBitmapData& bitmap) { return SRECT{0, bitmap.width(), 0, bitmap.height()}; }

// An object of a subclass passes as well, because the test is on traits and not on the exact
// class. A null object or a class that cannot be had gives false, so callers may pass the result
// of a failed conversion straight in.
bool isInstanceOf(MethodEnv* env, ScriptObject* object, lumio::ApiClass apiClass) {
    ClassClosure* classObject = static_cast<lumio::PlayerVmCore&>(*env->core()).apiClasses().get(apiClass);
    return object != nullptr && classObject != nullptr && object->traits()->isSubtypeOf(classObject->instanceTraits());
}

// A bitmap placed at a point must keep its far corner inside int32: ArgumentError 1508 naming the point.
void checkPlacement(MethodEnv* env, PixelPoint at, const NativeBitmapData& bitmap, const char* name) {
    // The sum is made in 64 bits, since in int32 it would overflow before it could be compared.
    // With x = 2147483600 a width of 47 reaches exactly INT32_MAX and passes, while a width of 100
    // is refused.
    if (int64_t{at.x} + bitmap.width() > INT32_MAX || int64_t{at.y} + bitmap.height() > INT32_MAX) {
        env->toplevel()->throwArgumentError(ErrorId::InvalidArgument, name);
    }
}

}  // namespace

// The transform is applied in place over the rounded rectangle, and the same rectangle is then
// reported as changed. Both arguments are read before the first pixel is touched, so a refused
// argument leaves the bitmap as it was.
void BitmapData_colorTransform(MethodEnv* env, BitmapDataObject* self, Atom rect, Atom colorTransform) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const SRECT area = arguments::rectangle(env, rect, "rect");
    // A value that is no object is turned into nullptr here, so it is refused under the argument's
    // name before atomObject is used on it below.
    lumio::native::checkNull(*env->toplevel(), isObjectAtom(colorTransform) ? atomObject(colorTransform) : nullptr,
                             "colorTransform");
    const lumio::ColorTransform transform =
        lumio::script_geometry::colorTransformFromScript(atomObject(colorTransform));
    lumio::colorTransformSurface(*bitmap.surface(), area, transform, nullptr);
    bitmap.invalidateRect(area, true);
}

// The script's colour is converted to the form the surface stores, which depends on whether the
// bitmap is transparent. Only the rectangle the fill reports is invalidated, and a fill that
// changed nothing reports no change.
void BitmapData_floodFill(MethodEnv* env, BitmapDataObject* self, int32_t x, int32_t y, uint32_t color) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const lumio::FloodFillResult filled = lumio::surfaceFloodFill(*bitmap.surface(), wholeOf(bitmap), x, y,
                                                                  lumio::storedWordOf(color, bitmap.isTransparent()));
    if (filled.changed && !filled.changedRect.isEmpty()) bitmap.invalidateRect(filled.changedRect, true);
}

// Searches the whole bitmap and returns null, not an empty rectangle, when the search finds
// nothing.
Atom BitmapData_getColorBoundsRect(MethodEnv* env, BitmapDataObject* self, uint32_t mask, uint32_t color,
                                   bool findColor) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    // Transparent bitmaps hold pixels in the stored form, so the colour must be converted before
    // it is compared with them. For an opaque bitmap the script's value is used as given, its top
    // byte included.
    const uint32_t sought = bitmap.isTransparent() ? lumio::storedWordOf(color, true) : color;
    SRECT bounds;
    if (!lumio::surfaceColorBounds(*bitmap.surface(), wholeOf(bitmap), mask, sought, findColor, bounds)) {
        return kNullObjectAtom;
    }
    // The edges become a position and a size: xmin 2 and xmax 5 give x = 2 and a width of 3.
    return lumio::native::newRectangle(*env->toplevel(), bounds.xmin, bounds.ymin, bounds.xmax - bounds.xmin,
                                       bounds.ymax - bounds.ymin)
        ->toAtom();
}

void BitmapData_noise(MethodEnv* env, BitmapDataObject* self, int32_t randomSeed, uint32_t low, uint32_t high,
                      uint32_t channelOptions, bool grayScale) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    // Both limits end up within 0 to 255 with highest never below lowest. Low 10 and high 900 give
    // 10 to 255, low 50 and high 20 give 50 to 50, and low 300 and high 100 give 255 to 255.
    const uint32_t lowest = std::min<uint32_t>(low, 255);
    const uint32_t highest = high < lowest ? lowest : std::min<uint32_t>(high, 255);
    lumio::surfaceNoise(*bitmap.surface(), wholeOf(bitmap), randomSeed, lowest, highest, channelOptions, grayScale);
    bitmap.invalidateAll(true);
}

void BitmapData_perlinNoise(MethodEnv* env, BitmapDataObject* self, double baseX, double baseY, uint32_t numOctaves,
                            int32_t randomSeed, bool stitch, bool fractalNoise, uint32_t channelOptions, bool grayScale,
                            Atom offsets) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    // The clamp comes before the conversion to a signed type. An argument of 4294967295 therefore
    // becomes 255 octaves, where a direct cast would give -1.
    const int32_t octaves = static_cast<int32_t>(std::min<uint32_t>(numOctaves, 255));
    // Every octave starts with a zero offset, which stays for octaves the script gives no point
    // for. The extra entry keeps both vectors from being empty at zero octaves, so data() below
    // points at real storage.
    std::vector<double> offsetsX(static_cast<size_t>(octaves) + 1, 0.0), offsetsY(offsetsX.size(), 0.0);
    if (ArrayObject* points = lumio::native::asArray(offsets)) {
        // Points beyond the octave count are ignored, which also keeps the writes below inside the
        // vectors.
        const uint32_t count = std::min<uint32_t>(points->getLength(), static_cast<uint32_t>(octaves));
        for (uint32_t i = 0; i < count; ++i) {
            const Atom element = points->getUintProperty(i);
            ScriptObject* point = isObjectAtom(element) && !isNullAtom(element) ? atomObject(element) : nullptr;
            // An element that is no Point is skipped without an error and its index is not reused.
            // With a Point, a number and a Point, octaves 0 and 2 get offsets and octave 1 keeps
            // zero.
            if (!isInstanceOf(env, point, lumio::ApiClass::Point)) continue;
            offsetsX[i] = lumio::script_geometry::numberField(point, 0);
            offsetsY[i] = lumio::script_geometry::numberField(point, 1);
        }
    }
    lumio::PerlinNoiseParams params;
    params.numOctaves = octaves;
    params.seed = randomSeed;
    params.stitch = stitch;
    params.fractalNoise = fractalNoise;
    params.channelOptions = channelOptions;
    params.grayScale = grayScale;
    params.baseX = baseX;
    params.baseY = baseY;
    // params borrows the storage of the two vectors, so they must stay alive and keep their size
    // until surfacePerlinNoise has returned.
    params.offsetsX = offsetsX.data();
    params.offsetsY = offsetsY.data();
    lumio::surfacePerlinNoise(*bitmap.surface(), wholeOf(bitmap), params);
    bitmap.invalidateAll(true);
}

// The result is a number or a new bitmap: -3 for different widths, -4 for different heights, 0
// when there is no difference to show, otherwise a BitmapData made from the difference surface.
// Width is tested first, so bitmaps that differ in both give -3.
Atom BitmapData_compare(MethodEnv* env, BitmapDataObject* self, Atom otherBitmapData) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    lumio::native::checkNull(*env->toplevel(), isObjectAtom(otherBitmapData) ? atomObject(otherBitmapData) : nullptr,
                             "otherBitmapData");
    NativeBitmapData& other = arguments::bitmap(env, otherBitmapData, "otherBitmapData");
    if (bitmap.width() != other.width()) return integerAtom(-3);
    if (bitmap.height() != other.height()) return integerAtom(-4);
    // Sizes are known to be equal from here on. A null surface is the answer for "no difference"
    // and not a failure.
    std::shared_ptr<lumio::BitmapSurface> difference = lumio::compareSurfaces(*bitmap.surface(), *other.surface());
    if (difference == nullptr) return integerAtom(0);
    BitmapDataObject* result = BitmapDataObject::createWithNative(
        static_cast<lumio::PlayerVmCore&>(*env->core()), std::make_shared<NativeBitmapData>(std::move(difference)));
    return result != nullptr ? result->toAtom() : kNullObjectAtom;
}

// The class of secondObject picks the test: Rectangle, then Point, and everything else is taken as
// a bitmap. secondBitmapDataPoint and secondAlphaThreshold are read only in the bitmap case, so a
// bad second point goes unnoticed with the other two.
bool BitmapData_hitTest(MethodEnv* env, BitmapDataObject* self, Atom firstPoint, uint32_t firstAlphaThreshold,
                        Atom secondObject, Atom secondBitmapDataPoint, uint32_t secondAlphaThreshold) {
    NativeBitmapData& bitmap = self->checkValid(*env->toplevel(), true);
    const PixelPoint first = arguments::point(env, firstPoint, "firstPoint");
    // Alpha has 8 bits, so a larger threshold counts as 255.
    const uint32_t threshold = std::min<uint32_t>(firstAlphaThreshold, 255);
    // Null and values that are no object become nullptr, which fails both class tests and so
    // leaves them to bitmapDataArgument.
    ScriptObject* second = isObjectAtom(secondObject) && !isNullAtom(secondObject) ? atomObject(secondObject) : nullptr;
    checkPlacement(env, first, bitmap, "firstPoint");
    if (isInstanceOf(env, second, lumio::ApiClass::Rectangle)) {
        return lumio::hitTestSurfaceRect(*bitmap.surface(), threshold, first,
                                         lumio::script_geometry::rectangleToPixelRect(second));
    }
    if (isInstanceOf(env, second, lumio::ApiClass::Point)) {
        return lumio::hitTestSurfacePoint(*bitmap.surface(), threshold, first,
                                          arguments::point(env, secondObject, "secondObject"));
    }
    NativeBitmapData& other = lumio::native::bitmapDataArgument(*env->toplevel(), secondObject);
    const PixelPoint at = arguments::point(env, secondBitmapDataPoint, "secondBitmapDataPoint");
    checkPlacement(env, at, other, "secondBitmapDataPoint");
    return lumio::hitTestSurfaces(*bitmap.surface(), threshold, first, *other.surface(),
                                  std::min<uint32_t>(secondAlphaThreshold, 255), at);
}

}  // namespace vexcore
