// The natives of lumio.media::CameraUI and its host picker. There is no camera on the host: the picker
// answers on a later turn with the file the device profile names, a picture turned upright from the
// profile's orientation and handed out as an InputMediaStream, or a video handed out as its file; with
// no file named the user cancels.
#include <memory>
#include <string>

#include "api_glue.h"
#include "api/media/CameraPermission.h"
#include "api/media/CameraUIObject.h"
#include "api/media/InputMediaStreamObject.h"
#include "api/media/PicturePromise.h"
#include "media/capture/PlatformCameraManager.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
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
        postMessage(std::make_unique<Answer>());
    }
    void forgetOwner() { owner_ = nullptr; }
    // Closed by the registry (the player shuts down) before it answered: the owner lets go of it.
    void close() override {
        if (owner_ != nullptr) owner_->pickerClosed();
        owner_ = nullptr;
    }

private:
    class Answer final : public NetworkASyncMessageImpl {
    public:
        void deliver(NetworkASync& receiver) override {
            auto& picker = static_cast<CameraUIPicker&>(receiver);
            vexcore::CameraUIObject* owner = picker.owner_;
            picker.owner_ = nullptr;
            picker.destroy();
            if (owner != nullptr) owner->pickerAnswered();
        }
    };

    vexcore::CameraUIObject* owner_;
};

}  // namespace lumio::media

namespace vexcore {

namespace {

// One picker at a time in the whole process, as the system's camera interface allows.
bool cameraUIPickerOpen = false;

lumio::CorePlayer* cameraUIPlayer(VmCore* core) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(core);
    return vm != nullptr ? vm->owner().player() : nullptr;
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
    picker_->forgetOwner();
    picker_->destroy();
    cameraUIPickerOpen = false;
}

void CameraUIObject::pickerClosed() {
    picker_ = nullptr;
    cameraUIPickerOpen = false;
}

void CameraUIObject::launch(lumio::CorePlayer& player, std::string mediaType) {
    if (!lumio::media::platformCameraManager().cameraIsSupported()) {
        dispatchCameraError("unavailable", lumio::PlayerError::FeatureNotAvailableTime);
        return;
    }
    if (cameraUIPickerOpen) {
        dispatchCameraError("busy", lumio::PlayerError::OneFileBrowsingSession);
        return;
    }
    cameraUIPickerOpen = true;
    mediaType_ = std::move(mediaType);
    picker_ = new lumio::media::CameraUIPicker(player, *this);
    static_cast<lumio::PlayerVmCore&>(*core()).pinnedObjects().pin(this);
}

void CameraUIObject::pickerAnswered() {
    picker_ = nullptr;
    cameraUIPickerOpen = false;
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    lumio::CorePlayer* player = cameraUIPlayer(core());
    const std::string& file = lumio::media::platformCameraManager().cameraUIPicture();
    vm.runEngineWork(std::nullopt, ".player.cameraui", this, [&] {
        if (file.empty()) {
            (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Cancel), false, false);
        } else if (mediaType_ == "video") {
            const PromisedFile video = promisedFile(file);
            (void)dispatchMediaPromiseEvent(vm.constantString(lumio::ConstantString::Complete), false, false, video.uri,
                                            "video", video.relativePath);
        } else if (player != nullptr) {
            InputMediaStreamObject* stream =
                newPictureStream(vm, *player, file, lumio::media::platformCameraManager().cameraUIOrientation());
            if (stream == nullptr) {
                dispatchCameraError(lumio::constantStringText(lumio::ConstantString::IoError), lumio::PlayerError::FileIOError);
            } else {
                (void)dispatchMediaStreamEvent(vm.constantString(lumio::ConstantString::Complete), false, false, stream,
                                               "image");
            }
        }
    });
    vm.pinnedObjects().unpin(this);
}

void CameraUIObject::dispatchCameraError(const char* text, lumio::PlayerError errorId) {
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    (void)dispatchErrorEvent(vm.constantString(lumio::ConstantString::Error), false, false, vm.newStringLatin1(text),
                             static_cast<int32_t>(errorId));
}

bool CameraUI_static_get_isSupported(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return vm != nullptr && vm->isMainPlayerCore() && lumio::media::platformCameraManager().cameraIsSupported();
}

String* CameraUI_static_get_permissionStatus(MethodEnv* env, ClassClosure* /*cls*/) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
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

void CameraUI_internalLaunch(MethodEnv* env, CameraUIObject* self, String* mediaType) {
    requireCameraPermission(env, "CameraUI");
    lumio::CorePlayer* player = cameraUIPlayer(env->core());
    if (player == nullptr || mediaType == nullptr) return;
    self->launch(*player, StringUtf8Buffer(mediaType).c_str());
}

}  // namespace vexcore
