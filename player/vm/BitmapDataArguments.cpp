/*
 * Turns the script values given to BitmapData natives into pixel rectangles, points and bitmaps,
 * each passing one shared null test first, and works out where a copied rectangle lands.
 */
#include "player/vm/BitmapDataArguments.h"

#include <algorithm>

#include "display/geom/SaturatingConversion.h"
#include "player/vm/BitmapDataObject.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/ScriptGeometryValues.h"
#include "render/bitmap/NativeBitmapData.h"
#include "vm/core/MethodEnv.h"

namespace lumio::bitmap_arguments {

namespace {

// A value that is not an object, such as a number, counts as null and raises the same error under
// the argument's name.
vexcore::ScriptObject* nonNullObject(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    vexcore::ScriptObject* object = vexcore::isObjectAtom(value) ? vexcore::atomObject(value) : nullptr;
    native::checkNull(*env->toplevel(), object, name);
    return object;
}

// Added in 64 bits and then clamped, so 2147483640 + 100 gives 2147483647 instead of wrapping.
int32_t saturatingSum(int32_t a, int64_t b) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX));
}

}  // namespace

SRECT rectangle(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    return script_geometry::rectangleToPixelRect(nonNullObject(env, value, name));
}

PixelPoint point(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    vexcore::ScriptObject* object = nonNullObject(env, value, name);
    return PixelPoint{saturatingTruncate(script_geometry::numberField(object, 0)),
                      saturatingTruncate(script_geometry::numberField(object, 1))};
}

NativeBitmapData& bitmap(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    auto* object = vexcore::BitmapDataObject::fromObject(nonNullObject(env, value, name));
    return object->checkValid(*env->toplevel(), true);
}

// The source's size is kept at the new corner: x 10 to 30 placed at x 5 gives 5 to 25. An empty
// source gives an empty result wherever the point is.
SRECT destinationRect(PixelPoint destPoint, const SRECT& sourceRect) {
    if (sourceRect.isEmpty()) return SRECT{};
    const int32_t x1 = saturatingSum(destPoint.x, int64_t{sourceRect.xmax} - sourceRect.xmin);
    const int32_t y1 = saturatingSum(destPoint.y, int64_t{sourceRect.ymax} - sourceRect.ymin);
    return SRECT{std::min(destPoint.x, x1), std::max(destPoint.x, x1), std::min(destPoint.y, y1),
                 std::max(destPoint.y, y1)};
}

}  // namespace lumio::bitmap_arguments
