// The natives of lumio.media::Camera: the cameras by name and default, their names, support and
// permission; a Camera's settings, state and the copies of its newest frame into byte arrays, vectors
// and bitmaps. Every instance member but muted, index and requestPermission needs the camera permission.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "api_glue.h"
#include "media/camera/CameraFrameCopy.h"
#include "media/camera/CoreCamera.h"
#include "media/camera/PlatformCamera.h"
#include "api/media/CameraFrameDrawing.h"
#include "api/media/CameraObject.h"
#include "api/media/CameraPermission.h"
#include "api/media/PlayerCameraState.h"
#include "media/capture/CameraInstance.h"
#include "media/capture/PlatformCameraManager.h"
#include "media/capture/PlatformMicrophoneManager.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "base/errors/PlayerErrorTable.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/NativeBitmapData.h"
#include "vm/builtins/TypedVectorObject.h"
#include "vm/bytearray/ByteArrayObject.h"
#include "vm/bytearray/ByteOrder.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/ErrorClass.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

namespace {

using lumio::media::CameraInstance;
using lumio::media::CoreCamera;
using lumio::media::PlayerCameraState;

lumio::PlayerVmCore& cameraVm(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

lumio::CorePlayer* cameraPlayer(MethodEnv* env) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return vm != nullptr ? vm->owner().player() : nullptr;
}

// The player's factory decides whether its scripts reach the device's cameras (a worker's player does
// not: none is supported, named or found, and the permission is denied).
bool camerasOffered(MethodEnv* env) {
    const lumio::CorePlayer* player = cameraPlayer(env);
    return player == nullptr || player->componentFactory().offersCameras();
}

const std::string& cameraPermission(MethodEnv* env) {
    static const std::string denied = "denied";
    return camerasOffered(env) ? lumio::media::platformCameraManager().cameraPermissionStatus() : denied;
}

// The player's camera state; none outside a player (a bare core) or where the cameras are not offered.
PlayerCameraState* cameraState(MethodEnv* env) {
    lumio::CorePlayer* player = cameraPlayer(env);
    if (player == nullptr || !camerasOffered(env)) return nullptr;
    return &PlayerCameraState::of(*player, static_cast<lumio::PlayerVmCore&>(*env->core()));
}

String* cameraText(MethodEnv* env, std::string_view text) {
    return env->core()->newStringUTF8(text.data(), static_cast<int32_t>(text.size()));
}

// The instance behind a Camera when it is one of the player's; none for a `new Camera()`.
CameraInstance* cameraInstance(MethodEnv* env, CameraObject* self) {
    PlayerCameraState* state = cameraState(env);
    return state != nullptr ? state->instanceOf(*self) : nullptr;
}

// The permission check, then the camera; none without one.
CoreCamera* checkedCamera(MethodEnv* env, CameraObject* self) {
    requireCameraPermission(env);
    CameraInstance* instance = cameraInstance(env, self);
    return instance != nullptr ? &instance->camera() : nullptr;
}

[[noreturn]] void throwNullCameraArgument(MethodEnv* env, const char* name) {
    env->toplevel()->errorClassById(BuiltinClassId::ArgumentError).throwError(ErrorId::ParameterNull, env->core()->newStringLatin1(name));
}

ScriptObject* requiredObject(MethodEnv* env, Atom value, const char* name) {
    if (!isObjectAtom(value)) throwNullCameraArgument(env, name);
    return atomObject(value);
}

// The pixels of a script rectangle on the camera's newest frame, clipped: the frame view and the
// rectangle, or none when the camera has no frame yet.
struct CameraCopySource {
    lumio::media::CameraFrameView frame;
    lumio::media::CameraRect rect;
    size_t count = 0;
};

std::optional<CameraCopySource> cameraCopySource(CoreCamera* camera, ScriptObject* rectangle) {
    if (camera == nullptr || camera->platformCamera() == nullptr) return std::nullopt;
    const lumio::media::CameraFrameView frame = camera->frontView();
    if (frame.pixels == nullptr) return std::nullopt;
    const lumio::SRECT area = lumio::script_geometry::rectangleToPixelRect(rectangle);
    const lumio::media::CameraRect clipped{std::max(area.xmin, 0), std::min(area.xmax, frame.width), std::max(area.ymin, 0),
                                           std::min(area.ymax, frame.height)};
    CameraCopySource source{frame, clipped, 0};
    if (clipped.xmax > clipped.xmin && clipped.ymax > clipped.ymin) {
        source.count = static_cast<size_t>(clipped.xmax - clipped.xmin) * static_cast<size_t>(clipped.ymax - clipped.ymin);
    }
    return source;
}

}  // namespace

CameraInstance* playerCameraInstance(MethodEnv* env, Atom camera) {
    auto* cameraObject = isObjectAtom(camera) ? dynamic_cast<CameraObject*>(atomObject(camera)) : nullptr;
    return cameraObject != nullptr ? cameraInstance(env, cameraObject) : nullptr;
}

void requireCameraPermission(MethodEnv* env, const char* feature) {
    requirePermission(env, cameraPermission(env), feature);
}

// ---- Static members ----------------------------------------------------------------------------------

Atom Camera_static_get_names(MethodEnv* env, ClassClosure* /*cls*/) {
    ScriptObject* array = env->toplevel()->newArray(nullptr, 0);
    PlayerCameraState* state = cameraState(env);
    if (state == nullptr) return array->toAtom();
    uint32_t index = 0;
    for (const std::optional<std::string>& name : state->manager().names()) {
        if (!name) break;
        array->setUintProperty(index++, cameraText(env, *name)->toAtom());
    }
    return array->toAtom();
}

bool Camera_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    return camerasOffered(env) && lumio::media::platformCameraManager().cameraIsSupported();
}

String* Camera_static_get_permissionStatus(MethodEnv* env, ClassClosure* /*cls*/) { return cameraText(env, cameraPermission(env)); }

Atom Camera_static_getCamera(MethodEnv* env, ClassClosure* /*cls*/, String* name) {
    PlayerCameraState* state = cameraState(env);
    if (state == nullptr) return kNullObjectAtom;
    std::optional<std::string> index;
    if (name != nullptr) index = StringUtf8Buffer(name).c_str();
    // Every movie of this player shares one security domain.
    CameraInstance* instance = state->manager().getCamera(index, 0);
    if (instance == nullptr) return kNullObjectAtom;
    ClassClosure* cameraClass = cameraVm(env).apiClasses().get(lumio::ApiClass::Camera);
    Atom receiver[1] = {cameraClass->toAtom()};
    auto* camera = static_cast<CameraObject*>(atomObject(cameraClass->construct(0, receiver)));
    camera->setInstance(instance);
    state->bindScriptCamera(*instance, *camera);
    return camera->toAtom();
}

void Camera_static__scanHardware(MethodEnv* env, ClassClosure* /*cls*/) {
    PlayerCameraState* state = cameraState(env);
    if (state == nullptr) return;
    state->manager().scanHardware();
    lumio::media::platformMicrophoneManager().refreshCores();
}

// ---- Settings and state -----------------------------------------------------------------------------

double Camera_get_activityLevel(MethodEnv* env, CameraObject* self) {
    requireCameraPermission(env);
    CameraInstance* instance = cameraInstance(env, self);
    return instance != nullptr ? instance->activityLevel() : 0;
}

int32_t Camera_get_bandwidth(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->bandwidth() : 0;
}

double Camera_get_currentFPS(MethodEnv* env, CameraObject* self) {
    requireCameraPermission(env);
    CameraInstance* instance = cameraInstance(env, self);
    return instance != nullptr ? instance->currentFps() : 0;
}

double Camera_get_fps(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->targetFps() : 0;
}

int32_t Camera_get_height(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->height() : 0;
}

int32_t Camera_get_index(MethodEnv* env, CameraObject* self) {
    CameraInstance* instance = cameraInstance(env, self);
    if (instance == nullptr) return 0;
    const std::string& name = instance->camera().name();
    int32_t index = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), index);
    return error == std::errc{} && end == name.data() + name.size() ? index : 0;
}

int32_t Camera_get_keyFrameInterval(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->keyFrameInterval() : 0;
}

bool Camera_get_loopback(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr && camera->loopback();
}

int32_t Camera_get_motionLevel(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->motionLevel() : 0;
}

int32_t Camera_get_motionTimeout(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->motionTimeout() : 0;
}

// No settings store here denies the camera to content.
bool Camera_get_muted(MethodEnv* /*env*/, CameraObject* /*self*/) { return false; }

String* Camera_get_name(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    if (camera == nullptr || camera->platformCamera() == nullptr) return nullptr;
    const std::optional<std::string> name = camera->platformCamera()->name();
    return name ? cameraText(env, *name) : nullptr;
}

String* Camera_get_position(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    if (camera == nullptr || camera->platformCamera() == nullptr) return nullptr;
    return cameraText(env, camera->platformCamera()->position());
}

int32_t Camera_get_quality(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->quality() : 0;
}

int32_t Camera_get_width(MethodEnv* env, CameraObject* self) {
    CoreCamera* camera = checkedCamera(env, self);
    return camera != nullptr ? camera->width() : 0;
}

void Camera_setCursor(MethodEnv* env, CameraObject* /*self*/, bool /*value*/) { requireCameraPermission(env); }

void Camera_setKeyFrameInterval(MethodEnv* env, CameraObject* self, int32_t interval) {
    if (CoreCamera* camera = checkedCamera(env, self)) camera->setKeyFrameInterval(interval);
}

void Camera_setLoopback(MethodEnv* env, CameraObject* self, bool on) {
    if (CoreCamera* camera = checkedCamera(env, self)) camera->setLoopback(on);
}

void Camera_setMode(MethodEnv* env, CameraObject* self, int32_t width, int32_t height, double fps, bool favorArea) {
    if (CoreCamera* camera = checkedCamera(env, self)) camera->setMode(width, height, fps, favorArea);
}

void Camera_setMotionLevel(MethodEnv* env, CameraObject* self, int32_t level, int32_t timeout) {
    if (CoreCamera* camera = checkedCamera(env, self)) camera->setMotionLevel(level, timeout);
}

void Camera_setQuality(MethodEnv* env, CameraObject* self, int32_t bandwidth, int32_t quality) {
    if (CoreCamera* camera = checkedCamera(env, self)) camera->setQuality(bandwidth, quality);
}

// ---- Copies of the newest frame --------------------------------------------------------------------
// They read the front buffer on the player's thread, which alone flips it, so they take no lock.

void Camera_drawToBitmapData(MethodEnv* env, CameraObject* self, Atom destination) {
    requireCameraPermission(env);
    ScriptObject* target = requiredObject(env, destination, "destination");
    CameraInstance* instance = cameraInstance(env, self);
    CoreCamera* camera = instance != nullptr ? &instance->camera() : nullptr;
    if (camera == nullptr || camera->platformCamera() == nullptr || camera->frontView().pixels == nullptr) return;
    auto* bitmapObject = dynamic_cast<BitmapDataObject*>(target);
    if (bitmapObject == nullptr) throwNullCameraArgument(env, "destination");
    lumio::NativeBitmapData& bitmap = bitmapObject->checkValid(*env->toplevel(), true);
    const lumio::media::CameraFrameView frame = camera->frontView();
    // The picture's top-left corner, as much as both share.
    const lumio::SRECT clip{0, std::min(frame.width, bitmap.width()), 0, std::min(frame.height, bitmap.height())};
    if (clip.xmax <= 0 || clip.ymax <= 0) return;
    std::vector<uint32_t> words;
    lumio::media::drawCameraFrame(frame, bitmap, clip, words);
}

void Camera_copyToByteArray(MethodEnv* env, CameraObject* self, Atom rect, Atom destination) {
    requireCameraPermission(env);
    ScriptObject* rectangle = requiredObject(env, rect, "rect");
    ByteArrayObject* bytes = ByteArrayObject::fromAtom(destination);
    if (bytes == nullptr) throwNullCameraArgument(env, "destination");
    CameraInstance* instance = cameraInstance(env, self);
    const std::optional<CameraCopySource> source = cameraCopySource(instance != nullptr ? &instance->camera() : nullptr, rectangle);
    if (!source) return;
    ByteArray& array = bytes->array();
    const uint64_t end = uint64_t{array.position()} + uint64_t{source->count} * 4;
    if (end > UINT32_MAX) return;
    if (source->count == 0) return;
    if (array.length() < end) array.setLength(static_cast<uint32_t>(end));
    std::vector<uint32_t> words(source->count);
    (void)lumio::media::copyRectToPixels(source->frame, source->rect, words.data());
    uint8_t* out = array.dataForWrite() + array.position();
    for (size_t i = 0; i < words.size(); ++i) {
        vexcore::byteorder::storeU32(out + i * 4, words[i], array.isLittleEndian());
    }
    array.setPosition(static_cast<uint32_t>(end));
}

void Camera_copyToVector(MethodEnv* env, CameraObject* self, Atom rect, Atom destination) {
    requireCameraPermission(env);
    ScriptObject* rectangle = requiredObject(env, rect, "rect");
    auto* vector = isObjectAtom(destination) ? dynamic_cast<UIntVectorObject*>(atomObject(destination)) : nullptr;
    if (vector == nullptr) throwNullCameraArgument(env, "destination");
    CameraInstance* instance = cameraInstance(env, self);
    const std::optional<CameraCopySource> source = cameraCopySource(instance != nullptr ? &instance->camera() : nullptr, rectangle);
    if (!source || source->count == 0) return;
    if (source->count > UINT32_MAX) return;
    if (vector->getLength() < source->count) vector->setLength(static_cast<uint32_t>(source->count));
    std::vector<uint32_t> words(source->count);
    (void)lumio::media::copyRectToPixels(source->frame, source->rect, words.data());
    for (uint32_t index = 0; index < words.size(); ++index) vector->setNumericEntry(index, words[index]);
}

void Camera_requestPermission(MethodEnv* env, CameraObject* self) {
    // The device profile answers at once, as a "permissionStatus" event.
    String* status = cameraText(env, cameraPermission(env));
    (void)self->dispatchPermissionEvent(cameraVm(env).constantString(lumio::ConstantString::PermissionStatus), false, false, status);
}

}  // namespace vexcore
