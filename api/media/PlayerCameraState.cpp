/*
 * Connects a player's camera instances to script Cameras and sends their activity and frame events
 * into script. The player owns the state, which is made on first request and keeps one listener
 * for each bound instance. An instance reports to its listener, which looks up its Camera and
 * dispatches the event as engine work.
 */
#include "api/media/PlayerCameraState.h"

#include <optional>

#include "api/media/CameraObject.h"
#include "media/capture/CameraInstance.h"
#include "media/capture/PlatformCameraManager.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCRoot.h"
#include "platform/gc/GCWeakRef.h"
#include "platform/os/Clocks.h"
#include "player/core/CorePlayer.h"
#include "player/core/SettingsManager.h"
#include "player/vm/PlayerVmCore.h"

namespace lumio::media {

// An instance's events on its newest script Camera, held weakly: a root over its own allocation keeps
// the weak reference alive, not the Camera.
class CameraScriptListener final : public pelgc::GCRoot, public CameraInstanceListener {
public:
    CameraScriptListener(PlayerVmCore& vm, vexcore::CameraObject& camera) : GCRoot(vm.gc()), vm_(vm), camera_(vm.gc()->getWeakRef(&camera)) {}

    [[nodiscard]] bool wantsActivity() const override {
        vexcore::CameraObject* camera = target();
        // A Camera that is gone, or that has no activity listener in its chain, wants no reports.
        return camera != nullptr && camera->hasListenerInChain(vm_.constantString(ConstantString::Activity), false);
    }
    void cameraActivity(bool activating) override {
        vexcore::CameraObject* camera = target();
        if (camera == nullptr) return;
        vm_.runEngineWork(std::nullopt, ".player.camera", camera, [&] {
            (void)camera->dispatchActivityEvent(vm_.constantString(ConstantString::Activity), false, false, activating);
        });
    }
    void cameraVideoFrame() override {
        vexcore::CameraObject* camera = target();
        if (camera == nullptr) return;
        vm_.runEngineWork(std::nullopt, ".player.camera", camera, [&] {
            (void)camera->dispatchSimpleEvent(vm_.constantString(ConstantString::VideoFrame), false, false);
        });
    }

private:
    // Asked anew for each event, because the Camera may have been collected since the last one;
    // the event is then dropped.
    [[nodiscard]] vexcore::CameraObject* target() const { return camera_->get<vexcore::CameraObject>(); }

    PlayerVmCore& vm_;
    pelgc::GCWeakRef* camera_;
};

PlayerCameraState::PlayerCameraState(CorePlayer& player, PlayerVmCore& vm)
    : player_(player), vm_(vm), manager_(platformCameraManager(), *this) {}

PlayerCameraState::~PlayerCameraState() = default;

PlayerCameraState& PlayerCameraState::of(CorePlayer& player, PlayerVmCore& vm) {
    // With no state set yet the cast gives null, and a new one is made below.
    if (auto* existing = dynamic_cast<PlayerCameraState*>(player.cameras())) return *existing;
    auto state = std::make_unique<PlayerCameraState>(player, vm);
    // The reference is taken before the pointer is moved away; it stays valid because only the
    // ownership changes hands.
    PlayerCameraState& made = *state;
    player.setCameras(std::move(state));
    return made;
}

void PlayerCameraState::bindScriptCamera(CameraInstance& instance, vexcore::CameraObject& camera) {
    std::unique_ptr<CameraScriptListener>& listener = listeners_[&instance];
    // Binding the same instance again destroys the earlier listener, so events go to the newest
    // Camera only. The instance must be given the new pointer directly afterwards, as the one it
    // had is no longer valid.
    listener.reset(new CameraScriptListener(vm_, camera));
    instance.setListener(listener.get());
}

CameraInstance* PlayerCameraState::instanceOf(const vexcore::CameraObject& camera) const {
    // The Camera's pointer is returned only if the manager still owns that instance, so callers
    // must expect null.
    return manager_.owns(camera.instance()) ? camera.instance() : nullptr;
}

// One clock reading serves all the cameras in a step.
void PlayerCameraState::frameStep() { (void)manager_.tickAll(platform::getTimerMillis()); }

std::string PlayerCameraState::cameraSetting(std::string_view key) const {
    return player_.settingsManager().getString(key);
}

void PlayerCameraState::setCameraSetting(std::string_view key, std::string_view value) {
    player_.settingsManager().setString(key, value);
}

}  // namespace lumio::media
