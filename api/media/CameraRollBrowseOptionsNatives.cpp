// The natives of lumio.media::CameraRollBrowseOptions. A size that is negative or NaN, and an origin
// with a negative side or NaN anywhere, are ArgumentError 2004; an infinite size is kept. The origin is
// kept as whole-number edges (x, x + width, y, y + height each rounded to the nearest integer) and read
// back as a new Rectangle of them.
#include <cmath>

#include "api_glue.h"
#include "api/media/CameraRollBrowseOptionsObject.h"
#include "player/vm/NativeBinding.h"
#include "api/geom/ScriptGeometryValues.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

// Rectangle's fields in declaration order.
constexpr uint32_t kRectangleFields = 4;

[[noreturn]] void throwBadOption(MethodEnv* env) {
    env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(ErrorId::InvalidParameter);
}

double checkedSize(MethodEnv* env, double value) {
    if (std::isnan(value) || value < 0) throwBadOption(env);
    return value;
}

}  // namespace

ScriptObject* CameraRollBrowseOptionsObject::createInstance(ClassClosure* classObject) {
    lumio::native::checkApplicationContent(static_cast<Toplevel&>(classObject->toplevel()));
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) CameraRollBrowseOptionsObject(instances, classObject->prototypePtr());
}

double CameraRollBrowseOptions_get_width(MethodEnv* /*env*/, CameraRollBrowseOptionsObject* self) { return self->width; }

void CameraRollBrowseOptions_set_width(MethodEnv* env, CameraRollBrowseOptionsObject* self, double value) {
    self->width = checkedSize(env, value);
}

double CameraRollBrowseOptions_get_height(MethodEnv* /*env*/, CameraRollBrowseOptionsObject* self) { return self->height; }

void CameraRollBrowseOptions_set_height(MethodEnv* env, CameraRollBrowseOptionsObject* self, double value) {
    self->height = checkedSize(env, value);
}

Atom CameraRollBrowseOptions_get_origin(MethodEnv* env, CameraRollBrowseOptionsObject* self) {
    return lumio::native::newRectangleFromBounds(*env->toplevel(), self->origin.xmin, self->origin.ymin, self->origin.xmax,
                                                 self->origin.ymax)
        ->toAtom();
}

void CameraRollBrowseOptions_set_origin(MethodEnv* env, CameraRollBrowseOptionsObject* self, Atom value) {
    ScriptObject* rectangle = isObjectAtom(value) ? atomObject(value) : nullptr;
    lumio::native::checkNull(*env->toplevel(), rectangle, "value");
    double fields[kRectangleFields];
    for (uint32_t slot = 0; slot < kRectangleFields; ++slot) {
        fields[slot] = lumio::script_geometry::numberField(rectangle, slot);
        if (std::isnan(fields[slot])) throwBadOption(env);
    }
    if (fields[2] < 0 || fields[3] < 0) throwBadOption(env);
    self->origin = lumio::script_geometry::rectangleToPixelRect(rectangle);
}

}  // namespace vexcore
