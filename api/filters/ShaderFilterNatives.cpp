// The natives of lumio.filters::ShaderFilter and the check every filter object passes before it is
// used. Shader kernels are never compiled, and a Shader keeps no byte code, so a ShaderFilter can be
// configured but never assigned to a display object or applied: it refuses with the errors scripts see.
#include "api_glue.h"
#include "api/display/DisplayNativeErrors.h"
#include "player/vm/NativeBinding.h"
#include "api/geom/ScriptGeometryValues.h"
#include "api/filters/BitmapFilterObject.h"
#include "api/filters/FilterArguments.h"
#include "render/filters/NativeShaderFilter.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

[[noreturn]] void throwShaderFilterRefusal(Toplevel& toplevel, const lumio::ShaderRefusal& refusal) {
    const auto id = static_cast<ErrorId>(refusal.errorId);
    if (refusal.typeError) lumio::display_errors::nullParameter(toplevel, refusal.parameter);
    const BuiltinClassId errorClass = refusal.errorId == lumio::kShaderErrorIndexOutOfBounds
                                          ? BuiltinClassId::RangeError
                                          : BuiltinClassId::ArgumentError;
    toplevel.errorClassById(errorClass).throwError(id);
}

}  // namespace

void BitmapFilterObject::prepare(Toplevel& toplevel) const {
    if (filter_->kind() != lumio::FilterKind::Shader) return;
    const lumio::ShaderRefusal refusal = filterAs<lumio::NativeShaderFilter>().prepareForUse(nullptr, false);
    if (refusal.refused()) throwShaderFilterRefusal(toplevel, refusal);
}

// ---- lumio.filters::ShaderFilter ------------------------------------------------------------------------

Atom ShaderFilter_get_shader(MethodEnv* /*env*/, BitmapFilterObject* /*self*/) {
    // The setter never accepts a Shader.
    return kNullObjectAtom;
}

void ShaderFilter_set_shader(MethodEnv* env, BitmapFilterObject* /*self*/, Atom shader) {
    Toplevel& toplevel = *env->toplevel();
    if (filterArgumentMissing(shader)) lumio::display_errors::nullParameter(toplevel, "shader");
    throwShaderFilterRefusal(toplevel, {lumio::kShaderErrorNoByteCode, false, nullptr});
}

Atom ShaderFilter_get__extendBy(MethodEnv* env, BitmapFilterObject* self) {
    const lumio::NativeShaderFilter::Extension& e = self->filterAs<lumio::NativeShaderFilter>().extension();
    return lumio::native::newRectangleFromBounds(*env->toplevel(), e.left, e.top, e.right, e.bottom)->toAtom();
}

void ShaderFilter_set__extendBy(MethodEnv* env, BitmapFilterObject* self, Atom rectangle) {
    lumio::NativeShaderFilter::Extension extension;
    if (!filterArgumentMissing(rectangle)) {
        const lumio::SRECT sides = lumio::script_geometry::rectangleToPixelRect(atomObject(rectangle));
        extension = {sides.xmin, sides.xmax, sides.ymin, sides.ymax};
    }
    const lumio::ShaderRefusal refusal = self->filterAs<lumio::NativeShaderFilter>().setExtension(extension);
    if (refusal.refused()) throwShaderFilterRefusal(*env->toplevel(), refusal);
}

}  // namespace vexcore
