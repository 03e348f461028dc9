// The natives of lumio.media::StageVideo: the checked viewport, pan, zoom and depth of the plane,
// the size of its picture and its colour spaces; and what the stage and the media pipeline ask of
// the object: its crop before each render, its use, its surfaces and its render-state events.
#include <cmath>

#include "api_glue.h"
#include "base/geom/RectOps.h"
#include "api/media/CameraObject.h"
#include "api/media/CameraPermission.h"
#include "api/media/StageVideoObject.h"
#include "media/video/VideoColorMatrix.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "api/geom/ScriptGeometryValues.h"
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

// x and y of a Point, each checked to lie in [low, high], stored.
void setPointInRange(MethodEnv* env, StageVideoObject& self, Atom value, const char* name, double low, double high,
                     double& x, double& y) {
    const StageVideoArgument point(env, value, name);
    const double px = point.number(0);
    const double py = point.number(1);
    point.requireInRange(px, low, high);
    point.requireInRange(py, low, high);
    if (px == x && py == y) return;
    x = px;
    y = py;
    self.redraw();
}

double rectWidth(const lumio::SRECT& rect) { return static_cast<double>(rect.xmax) - rect.xmin; }
double rectHeight(const lumio::SRECT& rect) { return static_cast<double>(rect.ymax) - rect.ymin; }

}  // namespace

void StageVideoObject::setInUse(bool inUse) {
    if (inUse == inUse_) return;
    inUse_ = inUse;
    redraw();
}

void StageVideoObject::redraw() {
    if (plane_ != nullptr) plane_->redraw();
}

void StageVideoObject::updateCrop(const lumio::SRECT* clip) {
    if (plane_ == nullptr || !plane_->hasPlatformView()) return;
    const lumio::SRECT visible = clip != nullptr ? lumio::rectIntersection(placedRect_, *clip) : placedRect_;
    const lumio::VideoPictureSize picture = plane_->pictureSize();
    const bool placedByStage = plane_->pipelineMode() == lumio::StageVideoPlaneBackend::kPlacedByStage;
    double fx = 1;
    double fy = 1;
    if (!placedByStage) {
        // An empty placed or visible rectangle shows nothing of the picture.
        const bool shows =
            !placedRect_.isEmpty() && !visible.isEmpty() && rectWidth(placedRect_) > 0 && rectHeight(placedRect_) > 0;
        fx = shows ? rectWidth(visible) / rectWidth(placedRect_) : 0;
        fy = shows ? rectHeight(visible) / rectHeight(placedRect_) : 0;
    }
    crop_ = lumio::stageVideoCrop(picture.width, picture.height, fx, fy, panX, panY, zoomX, zoomY);
    if (placedByStage && (crop_ != shownCrop_ || visible != shownDestination_)) {
        plane_->showPicture(crop_, visible);
        shownCrop_ = crop_;
        shownDestination_ = visible;
    }
}

void StageVideoObject::sendRenderState(int32_t status, int32_t colorSpace, const char* codecInfo) {
    VmCore& core = *this->core();
    const char* name = lumio::videoColorSpaceName(colorSpace);
    const auto renderStatus = static_cast<lumio::VideoRenderStatus>(
        status == 1 || status == 2 ? status : static_cast<int32_t>(lumio::VideoRenderStatus::kUnavailable));
    (void)dispatchStageVideoEvent(
        core.internConstantStringLatin1(lumio::constantStringText(lumio::ConstantString::RenderState)), false, false,
        core.internConstantStringLatin1(lumio::videoRenderStatusName(renderStatus)),
        core.internConstantStringLatin1(name != nullptr ? name : "Unknown"), codecInfo);
}

lumio::VideoPictureSize StageVideoObject::videoSize() const {
    if (plane_ != nullptr) {
        const lumio::VideoPictureSize picture = plane_->pictureSize();
        if (picture.width != 0 || picture.height != 0) return picture;
    }
    return surfaceSize_;
}

std::unique_ptr<lumio::VideoSurface> StageVideoObject::createSurface(int32_t width, int32_t height,
                                                                     uint32_t textureFlags) {
    if (plane_ == nullptr) return nullptr;
    std::unique_ptr<lumio::VideoSurface> surface = plane_->createSurface(width, height, textureFlags);
    if (surface != nullptr) surfaceSize_ = {surface->width(), surface->height()};
    return surface;
}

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
    if (x == self->viewX && y == self->viewY && right == self->viewRight && bottom == self->viewBottom) return;
    self->viewX = x;
    self->viewY = y;
    self->viewRight = right;
    self->viewBottom = bottom;
    self->redraw();
}

Atom StageVideo_get_pan(MethodEnv* env, StageVideoObject* self) {
    return lumio::native::newPoint(*env->toplevel(), self->panX, self->panY)->toAtom();
}

void StageVideo_set_pan(MethodEnv* env, StageVideoObject* self, Atom point) {
    setPointInRange(env, *self, point, "pan", kMinPan, kMaxPan, self->panX, self->panY);
}

Atom StageVideo_get_zoom(MethodEnv* env, StageVideoObject* self) {
    return lumio::native::newPoint(*env->toplevel(), self->zoomX, self->zoomY)->toAtom();
}

void StageVideo_set_zoom(MethodEnv* env, StageVideoObject* self, Atom point) {
    setPointInRange(env, *self, point, "zoom", kMinZoom, kMaxZoom, self->zoomX, self->zoomY);
}

int32_t StageVideo_get_depth(MethodEnv* /*env*/, StageVideoObject* self) { return self->depth; }

void StageVideo_set_depth(MethodEnv* /*env*/, StageVideoObject* self, int32_t depth) {
    if (depth == self->depth) return;
    self->depth = depth;
    self->redraw();
}

// The camera is kept as the attached source; no plane's renderer takes a camera's frames here (the
// views of this player offer no stage-video planes), so its picture size is not known.
void StageVideo_attachCamera(MethodEnv* env, StageVideoObject* self, Atom camera) {
    requireCameraPermission(env);
    self->attached = isObjectAtom(camera) ? dynamic_cast<CameraObject*>(atomObject(camera)) : nullptr;
}

int32_t StageVideo_get_videoWidth(MethodEnv* /*env*/, StageVideoObject* self) { return self->videoSize().width; }
int32_t StageVideo_get_videoHeight(MethodEnv* /*env*/, StageVideoObject* self) { return self->videoSize().height; }

// The same Vector on every read, made on the first with the names of the plane's colour spaces (none
// without a plane).
Atom StageVideo_get_colorSpaces(MethodEnv* env, StageVideoObject* self) {
    if (self->colorSpaces.get() == nullptr) {
        Toplevel& toplevel = *env->toplevel();
        auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
        const std::vector<const char*> names =
            self->plane() != nullptr ? lumio::stageVideoColorSpaceNames(*self->plane()) : std::vector<const char*>();
        ScriptObject* list =
            vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String), static_cast<uint32_t>(names.size()));
        for (size_t i = 0; i < names.size(); ++i) {
            list->setUintProperty(static_cast<uint32_t>(i),
                                  stringAtom(env->core()->internConstantStringLatin1(names[i])));
        }
        self->colorSpaces = list;
    }
    return self->colorSpaces.get()->toAtom();
}

}  // namespace vexcore
