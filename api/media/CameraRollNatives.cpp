// The natives of lumio.media::CameraRoll on the host. The album is the "Camera Roll" folder under the
// application's storage directory: a saved bitmap becomes the next IMG_NNNN file there, PNG when it is
// transparent and JPEG otherwise. A browse picks the PNG picture the device profile names, or is
// cancelled when it names none. Every call answers once, on a later turn, through an operation that the
// player's receiver registry holds until its result was delivered, so a save's completion is never lost.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "api_glue.h"
#include "api/media/CameraPermission.h"
#include "api/media/CameraRollBrowseOptionsObject.h"
#include "api/media/InputMediaStreamObject.h"
#include "api/media/PicturePromise.h"
#include "media/capture/PlatformCameraManager.h"
#include "media/mediastream/SurfaceMediaSource.h"
#include "player/core/ApplicationRecord.h"
#include "player/core/CorePlayer.h"
#include "player/core/NetworkASync.h"
#include "base/errors/PlayerErrorTable.h"
#include "player/core/ProcessGlobals.h"
#include "api/events/EventDispatcherObject.h"
#include "api/display/BitmapDataObject.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/geom/ScriptGeometryValues.h"
#include "render/bitmap/NativeBitmapData.h"
#include "render/gpu/BitmapSurface.h"
#include "services/filesystem/PlatformFileManager.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// The native half of lumio.media::CameraRoll: it stays alive while one of its calls is unanswered.
class CameraRollObject final : public EventDispatcherObject {
public:
    enum class Call { Save, Browse };

    CameraRollObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    // IllegalOperationError 3731 in a worker's player, SecurityError 3205 outside application content.
    static ScriptObject* createInstance(ClassClosure* classObject);

    void start(lumio::CorePlayer& player, Call call, int32_t code);
    // Called by an operation on the player's thread: its result, or (answered: false) its close by the
    // registry when the player shuts down.
    void finish(Call call, int32_t code, bool answered);
};

}  // namespace vexcore

namespace lumio::media {

class CameraRollOperation final : public NetworkASync {
public:
    CameraRollOperation(CorePlayer& player, vexcore::CameraRollObject& owner, vexcore::CameraRollObject::Call call, int32_t code)
        : NetworkASync(player.globals().asyncManager(), &player), owner_(&owner), call_(call), code_(code) {
        postMessage(std::make_unique<Result>());
    }
    void close() override {
        vexcore::CameraRollObject* owner = owner_;
        owner_ = nullptr;
        if (owner != nullptr) owner->finish(call_, code_, false);
    }

private:
    class Result final : public NetworkASyncMessageImpl {
    public:
        void deliver(NetworkASync& receiver) override {
            auto& operation = static_cast<CameraRollOperation&>(receiver);
            vexcore::CameraRollObject* owner = operation.owner_;
            const vexcore::CameraRollObject::Call call = operation.call_;
            const int32_t code = operation.code_;
            operation.owner_ = nullptr;
            operation.destroy();
            if (owner != nullptr) owner->finish(call, code, true);
        }
    };

    vexcore::CameraRollObject* owner_;
    const vexcore::CameraRollObject::Call call_;
    const int32_t code_;
};

}  // namespace lumio::media

namespace vexcore {

namespace {

// One browse at a time in the whole process; pending calls per object keep it pinned.
bool cameraRollBrowseOpen = false;
std::unordered_map<const CameraRollObject*, int32_t> cameraRollPending;

constexpr int32_t kCameraRollEncodeFailed = static_cast<int32_t>(lumio::PlayerError::InvalidBitmapData);
constexpr int32_t kCameraRollAlbumFailed = static_cast<int32_t>(lumio::PlayerError::FileIOError);
constexpr int32_t kCameraRollBusy = static_cast<int32_t>(lumio::PlayerError::OneFileBrowsingSession);

lumio::PlayerVmCore& cameraRollVm(MethodEnv* env) { return static_cast<lumio::PlayerVmCore&>(*env->core()); }

lumio::CorePlayer* cameraRollPlayer(VmCore* core) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(core);
    return vm != nullptr ? vm->owner().player() : nullptr;
}

bool cameraRollMainPlayer(MethodEnv* env) {
    auto* vm = dynamic_cast<lumio::PlayerVmCore*>(env->core());
    return vm != nullptr && vm->isMainPlayerCore();
}

std::filesystem::path albumFolder(lumio::CorePlayer& player) {
    const lumio::ApplicationRecord& record = player.masterPlayer().application();
    const std::string storage = record.applicationId.empty()
                                    ? lumio::PlatformFileManager::storageBaseDirectory()
                                    : lumio::PlatformFileManager::applicationStorageDirectory(record.applicationId, record.publisherId);
    return std::filesystem::path(storage) / "Camera Roll";
}

// The encoded picture written as the album's next file: 0, or the album's failure code.
int32_t saveToAlbum(lumio::CorePlayer& player, const std::vector<uint8_t>& bytes, const char* extension) {
    std::error_code error;
    const std::filesystem::path folder = albumFolder(player);
    std::filesystem::create_directories(folder, error);
    if (error) return kCameraRollAlbumFailed;
    for (int32_t number = 1; number <= 9999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%04d.%s", number, extension);
        const std::filesystem::path file = folder / name;
        if (std::filesystem::exists(file, error)) continue;
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out.good() ? 0 : kCameraRollAlbumFailed;
    }
    return kCameraRollAlbumFailed;
}

// The bitmap's pixels encoded as the album keeps them (PNG with alpha, else JPEG), then saved.
int32_t saveBitmap(lumio::CorePlayer& player, const lumio::NativeBitmapData& bitmap) {
    const lumio::BitmapPixels pixels = bitmap.lockedPixels();
    if (pixels.pixels == nullptr) return kCameraRollEncodeFailed;
    const auto format = static_cast<uint32_t>(pixels.transparent ? lumio::SurfaceFormat::Argb32 : lumio::SurfaceFormat::Xrgb32);
    auto copy = lumio::MemoryBitmapSurface::create(pixels.width, pixels.height, format);
    if (!copy || !copy->lock()) return kCameraRollEncodeFailed;
    for (int32_t y = 0; y < pixels.height; ++y) {
        std::memcpy(copy->lockedBits() + static_cast<size_t>(y) * copy->rowBytes(),
                    reinterpret_cast<const uint8_t*>(pixels.pixels) + static_cast<size_t>(y) * pixels.strideBytes,
                    static_cast<size_t>(pixels.width) * 4);
    }
    copy->unlock();
    lumio::media::SurfaceMediaSource encoded(std::move(copy));
    if (!encoded.load() || encoded.availableSize() == 0) return kCameraRollEncodeFailed;
    std::vector<uint8_t> bytes(encoded.availableSize());
    if (!encoded.read(bytes.data(), 0, static_cast<uint32_t>(bytes.size()))) return kCameraRollEncodeFailed;
    return saveToAlbum(player, bytes, pixels.transparent ? "png" : "jpg");
}

}  // namespace

ScriptObject* CameraRollObject::createInstance(ClassClosure* classObject) {
    auto& toplevel = static_cast<Toplevel&>(classObject->toplevel());
    lumio::native::checkMainPlayerOnly(toplevel);
    lumio::native::checkApplicationContent(toplevel);
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) CameraRollObject(instances, classObject->prototypePtr());
}

void CameraRollObject::start(lumio::CorePlayer& player, Call call, int32_t code) {
    ++cameraRollPending[this];
    static_cast<lumio::PlayerVmCore&>(*core()).pinnedObjects().pin(this);
    // The registry owns the operation from here on.
    (void)new lumio::media::CameraRollOperation(player, *this, call, code);
}

void CameraRollObject::finish(Call call, int32_t code, bool answered) {
    if (call == Call::Browse && code != kCameraRollBusy) cameraRollBrowseOpen = false;
    const bool last = --cameraRollPending[this] == 0;
    if (last) cameraRollPending.erase(this);
    if (!answered) return;
    auto& vm = static_cast<lumio::PlayerVmCore&>(*core());
    lumio::CorePlayer* player = cameraRollPlayer(core());
    vm.runEngineWork(std::nullopt, ".player.cameraroll", this, [&] {
        if (code != 0) {
            (void)dispatchErrorEventById(vm.constantString(lumio::ConstantString::Error), false, false, code);
            return;
        }
        if (call == Call::Save) {
            (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Complete), false, false);
            return;
        }
        const std::string& file = lumio::media::platformCameraManager().cameraRollPicture();
        InputMediaStreamObject* stream =
            file.empty() || player == nullptr ? nullptr : newPictureStream(vm, *player, file, 0);
        if (stream == nullptr) {
            (void)dispatchSimpleEvent(vm.constantString(lumio::ConstantString::Cancel), false, false);
        } else {
            (void)dispatchMediaStreamEvent(vm.constantString(lumio::ConstantString::Select), false, false, stream,
                                           "image");
        }
    });
    if (last) vm.pinnedObjects().unpin(this);
}

ClassClosure* CameraRoll_createClass(DispatchTable* classTable) {
    auto* classObject = new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &CameraRollObject::createInstance);
    classObject->createPlainPrototype();
    return classObject;
}

bool CameraRoll_static_get_supportsAddBitmapData(MethodEnv* env, ClassClosure* /*cls*/) { return cameraRollMainPlayer(env); }

bool CameraRoll_static_get_supportsBrowseForImage(MethodEnv* env, ClassClosure* /*cls*/) { return cameraRollMainPlayer(env); }

String* CameraRoll_static_get_permissionStatus(MethodEnv* env, ClassClosure* /*cls*/) {
    const std::string status = cameraRollMainPlayer(env) ? lumio::media::platformCameraManager().photoPermissionStatus() : "denied";
    return env->core()->newStringUTF8(status.data(), static_cast<int32_t>(status.size()));
}

void CameraRoll_addBitmapData(MethodEnv* env, CameraRollObject* self, Atom bitmapData) {
    requirePermission(env, lumio::media::platformCameraManager().photoPermissionStatus(), "CameraRoll");
    BitmapDataObject* bitmap = isObjectAtom(bitmapData) ? BitmapDataObject::fromObject(atomObject(bitmapData)) : nullptr;
    lumio::native::checkNull(*env->toplevel(), bitmap, "bitmapData");
    const lumio::NativeBitmapData& native = bitmap->checkValid(*env->toplevel(), true);
    lumio::CorePlayer* player = cameraRollPlayer(env->core());
    if (player == nullptr) return;
    self->start(*player, CameraRollObject::Call::Save, saveBitmap(*player, native));
}

// Options whose size and origin are all zero browse as none do: the system places the picker. The
// origin is read through its getter, so that a subclass's is the one used.
void CameraRoll_browseForImage(MethodEnv* env, CameraRollObject* self, Atom value) {
    lumio::media::PlatformCameraManager& cameras = lumio::media::platformCameraManager();
    requirePermission(env, cameras.photoPermissionStatus(), "CameraRoll");
    double width = 0;
    double height = 0;
    lumio::SRECT origin{0, 0, 0, 0};
    if (auto* options = isObjectAtom(value) ? dynamic_cast<CameraRollBrowseOptionsObject*>(atomObject(value)) : nullptr) {
        width = options->width;
        height = options->height;
        const Atom rectangle = env->toplevel()->getPublicProperty(value, env->core()->internConstantStringLatin1("origin"));
        if (isObjectAtom(rectangle)) origin = lumio::script_geometry::rectangleToPixelRect(atomObject(rectangle));
    }
    lumio::CorePlayer* player = cameraRollPlayer(env->core());
    if (player == nullptr) return;
    if (cameraRollBrowseOpen) {
        self->start(*player, CameraRollObject::Call::Browse, kCameraRollBusy);
        return;
    }
    cameraRollBrowseOpen = true;
    // The placement shapes the popover of a tablet's picker.
    const CompatibilityFlags* flags = env->core()->currentCompatibilityFlags();
    const bool clampWidth = cameras.systemClampsPopoverWidth() ||
                            (flags != nullptr && flags->hasFlags2(CompatibilityFlags::kPopoverWidthClamp));
    cameras.openPicker(lumio::media::pickerPopover(width, height, origin.xmin, origin.ymin, origin.xmax - origin.xmin,
                                                   origin.ymax - origin.ymin, clampWidth));
    self->start(*player, CameraRollObject::Call::Browse, 0);
}

void CameraRoll_requestPermission(MethodEnv* env, CameraRollObject* self) {
    // The device profile answers at once: granted, or denied for any other status.
    lumio::PlayerVmCore& vm = cameraRollVm(env);
    const bool granted = lumio::media::platformCameraManager().photoPermissionStatus() == "granted";
    (void)self->dispatchPermissionEvent(vm.constantString(lumio::ConstantString::PermissionStatus), false, false,
                                        vm.newStringLatin1(granted ? "granted" : "denied"));
}

}  // namespace vexcore
