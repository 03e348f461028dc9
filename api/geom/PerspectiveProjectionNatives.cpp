// The natives of lumio.geom::PerspectiveProjection: range checks and units over LinkedPerspective.
#include <cmath>

#include "api_glue.h"
#include "api/geom/GeomScriptObjects.h"
#include "api/geom/Matrix3DObject.h"
#include "api/geom/PerspectiveProjectionObject.h"
#include "base/errors/PlayerErrorTable.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Transform's perspectiveProjection getter makes the same call on the object it constructs, so a
// change to the set-up here has to be matched there.
void PerspectiveProjection_ctor(MethodEnv* /*env*/, PerspectiveProjectionObject* self) {
    self->perspective().setUpOwnRecord();
}

double PerspectiveProjection_get_fieldOfView(MethodEnv* /*env*/, PerspectiveProjectionObject* self) {
    return self->perspective().fieldOfViewDegrees();
}

// The range test is a negated conjunction, so NaN, for which both comparisons are false, is
// refused along with 0 and 180 themselves. The focal length setter ends here too.
void PerspectiveProjection_set_fieldOfView(MethodEnv* env, PerspectiveProjectionObject* self,
                                           double fieldOfViewAngleInDegrees) {
    // Strictly between 0 and 180 degrees.
    if (!(fieldOfViewAngleInDegrees > 0 && fieldOfViewAngleInDegrees < 180)) {
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidFieldOfView));
    }
    self->perspective().setFieldOfViewDegrees(fieldOfViewAngleInDegrees);
}

double PerspectiveProjection_get_focalLength(MethodEnv* /*env*/, PerspectiveProjectionObject* self) {
    return self->perspective().focalLength();
}

// NaN fails the comparison with 0 and is refused with the zero, negative and infinite lengths.
void PerspectiveProjection_set_focalLength(MethodEnv* env, PerspectiveProjectionObject* self, double value) {
    // Positive and finite; it sets the field of view that gives it.
    if (!(value > 0) || std::isinf(value)) {
        env->toplevel()->throwArgumentError(lumio::playerError(lumio::PlayerError::InvalidFocalLength),
                                            env->core()->doubleToString(value));
    }
    // The angle goes through the other setter, so its range check applies as well: a length whose
    // angle comes out as exactly 0 or 180 raises InvalidFieldOfView, not InvalidFocalLength.
    const double degrees = self->perspective().fieldOfViewDegreesForFocalLength(static_cast<float>(value));
    PerspectiveProjection_set_fieldOfView(env, self, degrees);
}

Atom PerspectiveProjection_get_projectionCenter(MethodEnv* env, PerspectiveProjectionObject* self) {
    const lumio::LinkedPerspective& perspective = self->perspective();
    return lumio::GeomScriptObjects(env)
        .newPoint(perspective.projectionCenterX(), perspective.projectionCenterY())
        ->toAtom();
}

void PerspectiveProjection_set_projectionCenter(MethodEnv* env, PerspectiveProjectionObject* self, Atom p) {
    ScriptObject* point = lumio::GeomScriptObjects(env).required(p, "point");
    self->perspective().setProjectionCenter(
        static_cast<float>(lumio::GeomScriptObjects::pointField(point, lumio::kFieldX)),
        static_cast<float>(lumio::GeomScriptObjects::pointField(point, lumio::kFieldY)));
}

Atom PerspectiveProjection_toMatrix3DToOutput(MethodEnv* env, PerspectiveProjectionObject* self, Atom output) {
    Matrix3DObject* result = lumio::GeomScriptObjects(env).matrixOutput(output);
    // The projection is written straight into the output's values, so changed() has to follow; a
    // linked output needs it to tell its display object of the write.
    self->perspective().projectionMatrix(result->matrix().values());
    result->matrix().changed();
    return result->toAtom();
}

// Passes null as the output, so matrixOutput has to supply the Matrix3D that is filled in and
// returned.
Atom PerspectiveProjection_toMatrix3D(MethodEnv* env, PerspectiveProjectionObject* self) {
    return PerspectiveProjection_toMatrix3DToOutput(env, self, kNullObjectAtom);
}

}  // namespace vexcore
