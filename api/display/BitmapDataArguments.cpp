/*
 * Turns the script values given to bitmap natives into the rectangles, points and pixel stores
 * that the pixel code takes. Each conversion passes through one shared null check that names the
 * parameter, and only then reads the object.
 */
#include "api/display/BitmapDataArguments.h"

#include "base/geom/SaturatingConversion.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/NativeBinding.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/NativeBitmapData.h"
#include "vm/core/MethodEnv.h"

namespace lumio::bitmap_arguments {

namespace {

vexcore::ScriptObject* nonNullObject(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    // A value that is not an object becomes null here, so it is reported in the same way as null.
    vexcore::ScriptObject* object = vexcore::isObjectAtom(value) ? vexcore::atomObject(value) : nullptr;
    native::checkNull(*env->toplevel(), object, name);
    return object;
}

}  // namespace

SRECT rectangle(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    return script_geometry::rectangleToPixelRect(nonNullObject(env, value, name));
}

PixelPoint point(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    vexcore::ScriptObject* object = nonNullObject(env, value, name);
    // Fields 0 and 1 are read by position; 2.9 becomes 2 and -2.9 becomes -2.
    return PixelPoint{saturatingTruncate(script_geometry::numberField(object, 0)),
                      saturatingTruncate(script_geometry::numberField(object, 1))};
}

NativeBitmapData& bitmap(vexcore::MethodEnv* env, vexcore::Atom value, const char* name) {
    auto* object = vexcore::BitmapDataObject::fromObject(nonNullObject(env, value, name));
    return object->checkValid(*env->toplevel(), true);
}

}  // namespace lumio::bitmap_arguments
