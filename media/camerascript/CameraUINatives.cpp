// The natives of lumio.media::CameraUI and its host picker. There is no camera on the host: the picker
// answers on a later turn with the file the device profile names, a picture turned upright from the
// profile's orientation and handed out as an InputMediaStream, or a video handed out as its file; with
// no file named the user cancels.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "api_glue.h"
#include "media/camerascript/CameraPermission.h"
#include "media/camerascript/CameraUIObject.h"
#include "media/camerascript/InputMediaStreamObject.h"
#include "media/camerascript/MediaPromiseObject.h"
#include "media/capture/PlatformCameraManager.h"
#include "media/mediastream/SurfaceMediaSource.h"
#include "player/core/ApiClassTable.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "render/gpu/BitmapSurface.h"
#include "shell/host/PngImage.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

namespace lumio::media {

// The open picker: its answer is one message, delivered on the player's thread on a later turn.
class CameraUIPicker final : public NetworkASync {
public:
    CameraUIPicker(CorePlayer& player, vexcore::CameraUIObject& owner)
        : NetworkASync(player.globals().asyncManager(), &player), owner_(&owner) {
        // The answer is queued during construction, before launch has stored the new picker. That
        // works because delivery waits for a later turn, when picker_ and the pin are in place.
        postMessage(std::make_unique<Answer>());
    }
    void forgetOwner() { owner_ = nullptr; }
    // Closed by the registry (the player shuts down) before it answered: the owner lets go of it.
    void close() override {
        // The owner drops its pointer to this picker here, so its destructor will not reach for a
        // picker that is already closed. No event is sent.
        if (owner_ != nullptr) owner_->pickerClosed();
        owner_ = nullptr;
    }

private:
    class Answer final : public NetworkASyncMessageImpl {
    public:
        void deliver(NetworkASync& receiver) override {
            auto& picker = static_cast<CameraUIPicker&>(receiver);
            // The owner is taken out and cleared before destroy(), after which the picker is not
            // touched again. A close() from then on finds no owner and reports nothing.
            vexcore::CameraUIObject* owner = picker.owner_;
            picker.owner_ = nullptr;
            picker.destroy();
            if (owner != nullptr) owner->pickerAnswered();
        }
    };

    // Not owned. Null once the answer was delivered, the picker was closed or the owner was
    // destroyed.
    vexcore::CameraUIObject* owner_;
};

}  // namespace lumio::media

namespace vexcore {

namespace {

// One picker at a time in the whole process, as the system's camera interface allows.
bool cameraUIPickerOpen = false;

// Null when the core is not a player's core or has no player; callers must test for it.
lumio::CorePlayer* cameraUIPlayer(VmCore* core) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(core);
    return vm != nullptr ? vm->owner().player() : nullptr;
}

// The picture as a 32-bit surface, premultiplied, with an alpha channel only when some pixel is not
// opaque.
std::unique_ptr<lumio::BitmapSurface> cameraUISurface(const host::RgbaImage& image) {
    bool opaque = true;
    // Alpha is every fourth byte, starting at index 3. A single pixel with alpha 254 is enough to
    // choose the format with alpha.
    for (size_t index = 3; index < image.pixels.size(); index += 4) opaque = opaque && image.pixels[index] == 255;
    const auto format = static_cast<uint32_t>(opaque ? lumio::SurfaceFormat::Xrgb32 : lumio::SurfaceFormat::Argb32);
    auto surface = lumio::MemoryBitmapSurface::create(image.width, image.height, format);
    // A surface that cannot be created or locked gives null, which dispatchPicture reports as an
    // ioError event.
    if (!surface || !surface->lock()) return nullptr;
    for (int32_t y = 0; y < image.height; ++y) {
        // Destination rows are found through rowBytes, which may exceed width x 4; the source rows
        // are packed without padding.
        auto* row = reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<size_t>(y) * surface->rowBytes());
        const uint8_t* source = &image.pixels[static_cast<size_t>(y) * image.width * 4];
        for (int32_t x = 0; x < image.width; ++x, source += 4) {
            const uint32_t a = source[3];
            // Adding 127 rounds to the nearest value instead of down: 201 at alpha 128 gives
            // (25728 + 127) / 255 = 101, where plain division gives 100. Alpha 255 leaves the
            // colour unchanged.
            auto premultiplied = [a](uint32_t c) { return (c * a + 127) / 255; };
            // The source bytes run red, green, blue, alpha; the surface pixel is one integer with
            // alpha in the top byte and blue in the lowest.
            row[x] = a << 24 | premultiplied(source[0]) << 16 | premultiplied(source[1]) << 8 | premultiplied(source[2]);
        }
    }
    surface->unlock();
    return surface;
}

// Constructs with no arguments, passing the class itself as the receiver. Callers cast the result
// to the native type that belongs to the class they asked for, so the two must agree.
ScriptObject* constructApiObject(lumio::PlayerVmCore& vm, lumio::ApiClass which) {
    ClassClosure* classObject = vm.apiClasses().get(which);
    Atom receiver[1] = {classObject->toAtom()};
    return atomObject(classObject->construct(0, receiver));
}

}  // namespace

ScriptObject* CameraUIObject::createInstance(ClassClosure* classObject) {
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    lumio::native::checkMainPlayerOnly(toplevel);
    lumio::native::checkApplicationContent(toplevel);
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) CameraUIObject(instances, classObject->prototypePtr());
}

CameraUIObject::~CameraUIObject() {
    // A picker still open answers nobody; the process can open the next one.
    if (picker_ == nullptr) return;
    // The picker forgets its owner before it is destroyed, so neither its pending answer nor a
    // close() can call back into an object that is going away.
    picker_->forgetOwner();
    picker_->destroy();
    cameraUIPickerOpen = false;
}

void CameraUIObject::pickerClosed() {
    picker_ = nullptr;
    cameraUIPickerOpen = false;
}

// Refusals reach script as error events, not exceptions, and leave the state untouched. The busy
// test covers the whole process, so a picker opened by another CameraUI object refuses this one
// too.
void CameraUIObject::launch(lumio::CorePlayer& player, std::string mediaType) {
    if (!lumio::media::platformCameraManager().cameraIsSupported()) {
        dispatchCameraError("unavailable", 2014);
        return;
    }
    if (cameraUIPickerOpen) {
        dispatchCameraError("busy", 2041);
        return;
    }
    cameraUIPickerOpen = true;
    mediaType_ = std::move(mediaType);
    picker_ = new lumio::media::CameraUIPicker(player, *this);
    // The picker holds only a plain pointer to this object, and script may drop its last reference
    // while the picker is open. The pin keeps the object alive until pickerAnswered.
    static_cast<lumio::PlayerVmCore&>(*core()).pinnedObjects().pin(this);
}

void CameraUIObject::pickerAnswered() {
    // The picker is marked closed before any event goes out, so a handler can launch the next one
    // from inside the event without getting the busy error.
    picker_ = nullptr;
    cameraUIPickerOpen = false;
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    lumio::CorePlayer* player = cameraUIPlayer(core());
    const std::string& file = lumio::media::platformCameraManager().cameraUIPicture();
    vm.runEngineWork(std::nullopt, ".player.cameraui", this, [&] {
        if (file.empty()) {
            (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Cancel), false, false);
        } else if (mediaType_ == "video") {
            const std::filesystem::path path = std::filesystem::absolute(file);
            auto* promise = static_cast<MediaPromiseObject*>(constructApiObject(vm, lumio::ApiClass::MediaPromise));
            promise->setFile("file://" + path.string(), "video", path.filename().string());
            (void)dispatchMediaEvent(vm.constantString(lumio::ConstantString::Complete), false, false, promise);
        } else if (player != nullptr) {
            // Every media type other than "video" is answered with a picture.
            dispatchPicture(*player, file);
        }
    });
    // Ends the hold taken in launch. It comes last because the object may be collected once
    // nothing else refers to it.
    vm.pinnedObjects().unpin(this);
}

void CameraUIObject::dispatchPicture(lumio::CorePlayer& player, const std::string& file) {
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    std::optional<host::RgbaImage> upright;
    if (const auto picture = host::readPngFile(file)) {
        upright = host::imageRotatedToOrientation(*picture, lumio::media::platformCameraManager().cameraUIOrientation());
    }
    // An unreadable PNG, a failed rotation and a failed surface all end up as a null surface and
    // share one ioError event.
    std::unique_ptr<lumio::BitmapSurface> surface = upright ? cameraUISurface(*upright) : nullptr;
    if (!surface) {
        dispatchCameraError("ioError", 2038);
        return;
    }
    auto* stream = static_cast<InputMediaStreamObject*>(constructApiObject(vm, lumio::ApiClass::InputMediaStream));
    // The surface moves into the source and the source into the stream, so nothing here has to
    // free them.
    stream->attachSource(player, std::make_unique<lumio::media::SurfaceMediaSource>(std::move(surface)));
    auto* promise = static_cast<MediaPromiseObject*>(constructApiObject(vm, lumio::ApiClass::MediaPromise));
    // The promise gets its stream before the event is dispatched, so a handler finds it complete.
    promise->setStream(*stream, "image");
    (void)dispatchMediaEvent(vm.constantString(lumio::ConstantString::Complete), false, false, promise);
}

void CameraUIObject::dispatchCameraError(const char* text, int32_t errorId) {
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    (void)dispatchErrorEvent(vm.constantString(lumio::ConstantString::Error), false, false, vm.newStringLatin1(text), errorId);
}

ClassClosure* CameraUI_createClass(DispatchTable* classTable) {
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &CameraUIObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

// Outside the main player this answers false instead of raising an error, so script can ask
// anywhere.
bool CameraUI_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return vm != nullptr && vm->isMainPlayerCore() && lumio::media::platformCameraManager().cameraIsSupported();
}

String* CameraUI_static_get_permissionStatus(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    // Outside the main player the status is "denied", whatever the device profile says.
    const std::string status =
        vm != nullptr && vm->isMainPlayerCore() ? lumio::media::platformCameraManager().cameraPermissionStatus() : "denied";
    return env->core()->newStringUTF8(status.data(), static_cast<int32_t>(status.size()));
}

void CameraUI_requestPermission(MethodEnv* env, CameraUIObject* self) {
    lumio::native::checkMainPlayerOnly(*env->toplevel());
    // The device profile answers at once, as a "permissionStatus" event.
    auto& vm = static_cast<lumio::PlayerVmCore&>(*env->core());
    const std::string& status = lumio::media::platformCameraManager().cameraPermissionStatus();
    (void)self->dispatchPermissionEvent(vm.constantString(lumio::ConstantString::PermissionStatus), false, false,
                                        vm.newStringUTF8(status.data(), static_cast<int32_t>(status.size())));
}

// A missing permission raises an error here, before any picker exists, unlike the refusals in
// launch, which arrive as events. A null media type returns without an event.
void CameraUI_internalLaunch(MethodEnv* env, CameraUIObject* self, String* mediaType) {
    requireCameraPermission(env, "CameraUI");
    lumio::CorePlayer* player = cameraUIPlayer(env->core());
    if (player == nullptr || mediaType == nullptr) return;
    // launch takes its own std::string, so the text outlives the temporary UTF-8 buffer.
    self->launch(*player, StringUtf8Buffer(mediaType).c_str());
}

}  // namespace vexcore
