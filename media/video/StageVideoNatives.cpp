// The natives of lumio.media::StageVideo: the checked viewport, pan, zoom and depth of the plane,
// and its colour spaces.
#include <cmath>

#include "api_glue.h"
#include "media/camerascript/CameraObject.h"
#include "media/camerascript/CameraPermission.h"
#include "media/video/StageVideoObject.h"
#include "media/video/VideoColorMatrix.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/ScriptGeometryValues.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/VmCore.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

constexpr double kStageVideoMinCoordinate = -8192;
constexpr double kStageVideoMaxCoordinate = 8191;
// The edge value that marks an empty rectangle; a viewport may not touch it.
constexpr double kEmptyRectangleMark = 134217727;
constexpr double kMinPan = -1;
constexpr double kMaxPan = 1;
constexpr double kMinZoom = 1;
constexpr double kMaxZoom = 16;
// Content of this version and later gets RangeError for values out of range, earlier ArgumentError.
constexpr int32_t kFirstRangeErrorVersion = 13;

// The numbers of a non-null geometry argument: ArgumentError 2007 naming it when null, error 2004
// when any is NaN or infinite.
class StageVideoArgument {
public:
    StageVideoArgument(MethodEnv* env, Atom value, const char* name) : toplevel_(*env->toplevel()) {
        object_ = isObjectAtom(value) ? atomObject(value) : nullptr;
        if (object_ == nullptr) {
            String* text = env->core()->newStringLatin1(name);
            toplevel_.errorClassById(BuiltinClassId::ArgumentError).throwError(ErrorId::ParameterNull, text);
        }
        const bool ranges = lumio::native::callerContentVersion(toplevel_) >= kFirstRangeErrorVersion;
        errorClass_ = ranges ? BuiltinClassId::RangeError : BuiltinClassId::ArgumentError;
    }

    [[nodiscard]] double number(uint32_t slot) const {
        const double value = lumio::script_geometry::numberField(object_, slot);
        if (!std::isfinite(value)) fail(ErrorId::InvalidParameter);
        return value;
    }
    [[noreturn]] void fail(ErrorId id) const { toplevel_.errorClassById(errorClass_).throwError(id); }
    void requireInRange(double value, double low, double high) const {
        if (value < low || value > high) fail(ErrorId::IndexOutOfBounds);
    }

private:
    Toplevel& toplevel_;
    ScriptObject* object_;
    BuiltinClassId errorClass_;
};

// x and y of a Point, each checked to lie in [low, high].
void readPointInRange(MethodEnv* env, Atom value, const char* name, double low, double high, double& x, double& y) {
    const StageVideoArgument point(env, value, name);
    const double px = point.number(0);
    const double py = point.number(1);
    point.requireInRange(px, low, high);
    point.requireInRange(py, low, high);
    x = px;
    y = py;
}

}  // namespace

ScriptObject* StageVideoObject::createInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) StageVideoObject(instances, classObject->prototypePtr());
}

bool StageVideoObject::trace(pelgc::GC* gc, std::size_t cursor) {
    if (cursor == 0) {
        colorSpaces.trace(gc);
        attached.trace(gc);
    }
    return EventDispatcherObject::trace(gc, cursor);
}

ClassClosure* StageVideo_createClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &StageVideoObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

Atom StageVideo_get_viewPort(MethodEnv* env, StageVideoObject* self) {
    return lumio::native::newRectangle(*env->toplevel(), self->viewX, self->viewY, self->viewRight - self->viewX,
                                       self->viewBottom - self->viewY)
        ->toAtom();
}

// Each coordinate within -8192 .. 8191 and each side at most 8191 (error 2006); an edge on the empty
// rectangle's mark or a negative side is error 2004. An empty side is accepted.
void StageVideo_set_viewPort(MethodEnv* env, StageVideoObject* self, Atom rect) {
    const StageVideoArgument viewport(env, rect, "rect");
    const double x = viewport.number(0);
    const double y = viewport.number(1);
    const double width = viewport.number(2);
    const double height = viewport.number(3);
    if (y > kStageVideoMaxCoordinate || x < kStageVideoMinCoordinate || x > kStageVideoMaxCoordinate ||
        y < kStageVideoMinCoordinate || width > kStageVideoMaxCoordinate || height > kStageVideoMaxCoordinate) {
        viewport.fail(ErrorId::IndexOutOfBounds);
    }
    const double right = x + width;
    const double bottom = y + height;
    if (x == kEmptyRectangleMark || y == kEmptyRectangleMark || right == kEmptyRectangleMark ||
        bottom == kEmptyRectangleMark || y > bottom || x > right) {
        viewport.fail(ErrorId::InvalidParameter);
    }
    self->viewX = x;
    self->viewY = y;
    self->viewRight = right;
    self->viewBottom = bottom;
}

Atom StageVideo_get_pan(MethodEnv* env, StageVideoObject* self) {
    return lumio::native::newPoint(*env->toplevel(), self->panX, self->panY)->toAtom();
}

void StageVideo_set_pan(MethodEnv* env, StageVideoObject* self, Atom point) {
    readPointInRange(env, point, "pan", kMinPan, kMaxPan, self->panX, self->panY);
}

Atom StageVideo_get_zoom(MethodEnv* env, StageVideoObject* self) {
    return lumio::native::newPoint(*env->toplevel(), self->zoomX, self->zoomY)->toAtom();
}

void StageVideo_set_zoom(MethodEnv* env, StageVideoObject* self, Atom point) {
    readPointInRange(env, point, "zoom", kMinZoom, kMaxZoom, self->zoomX, self->zoomY);
}

int32_t StageVideo_get_depth(MethodEnv* /*env*/, StageVideoObject* self) { return self->depth; }

void StageVideo_set_depth(MethodEnv* /*env*/, StageVideoObject* self, int32_t depth) { self->depth = depth; }

// The camera is kept as the attached source; this player has no video planes, so no plane's renderer
// takes its frames and no picture size is known.
void StageVideo_attachCamera(MethodEnv* env, StageVideoObject* self, Atom camera) {
    requireCameraPermission(env);
    self->attached = isObjectAtom(camera) ? dynamic_cast<CameraObject*>(atomObject(camera)) : nullptr;
}

int32_t StageVideo_get_videoWidth(MethodEnv* /*env*/, StageVideoObject* /*self*/) { return 0; }
int32_t StageVideo_get_videoHeight(MethodEnv* /*env*/, StageVideoObject* /*self*/) { return 0; }

// The same Vector on every read. The ids come from the plane's platform view; this player has none,
// so the Vector stays empty.
Atom StageVideo_get_colorSpaces(MethodEnv* env, StageVideoObject* self) {
    if (self->colorSpaces.get() == nullptr) {
        Toplevel& toplevel = *env->toplevel();
        auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
        self->colorSpaces = vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String), 0);
    }
    return self->colorSpaces.get()->toAtom();
}

}  // namespace vexcore
