#pragma once

#include <map>
#include <memory>
#include <string>

#include "media/capture/CameraInstanceManager.h"
#include "player/core/PlayerCameras.h"

namespace lumio {
class CorePlayer;
class PlayerVmCore;
}  // namespace lumio

namespace vexcore {
class CameraObject;
}

namespace lumio::media {

class CameraInstance;
class CameraScriptListener;

// A player's cameras for the camera API: its instance manager over the process's cameras, reading and
// writing the camera settings in the player's settings store, and for each instance a weak link to its
// newest script Camera, which hears the instance's events.
class PlayerCameraState final : public PlayerCameras, private CameraSettingsStore {
public:
    PlayerCameraState(CorePlayer& player, PlayerVmCore& vm);
    ~PlayerCameraState() override;

    // The player's state, made on first use.
    [[nodiscard]] static PlayerCameraState& of(CorePlayer& player, PlayerVmCore& vm);

    [[nodiscard]] CameraInstanceManager& manager() { return manager_; }
    // The instance a script Camera stands for when it is one of this player's; none for a Camera made
    // with `new` or one of another player. What shows the camera (a Video) attaches its display to it.
    [[nodiscard]] CameraInstance* instanceOf(const vexcore::CameraObject& camera) const;
    // Points the instance's events at camera, its newest script object.
    void bindScriptCamera(CameraInstance& instance, vexcore::CameraObject& camera);

    void frameStep() override;

private:
    [[nodiscard]] std::string cameraSetting(std::string_view key) const override;
    void setCameraSetting(std::string_view key, std::string_view value) override;

    CorePlayer& player_;
    PlayerVmCore& vm_;
    std::map<CameraInstance*, std::unique_ptr<CameraScriptListener>> listeners_;
    // Last: the instances go before the listeners they call.
    CameraInstanceManager manager_;
};

}  // namespace lumio::media
