#pragma once

#include "api/events/EventDispatcherObject.h"

namespace lumio::media {
class CameraInstance;
}

namespace vexcore {

class MethodEnv;

// The native half of lumio.media::Camera: the player's camera instance it stands for, or none for a
// Camera made with `new` (which reads as zero, false or null). The instance belongs to the player's
// camera manager; the natives check that it is still one of the player's before using it.
class CameraObject final : public EventDispatcherObject {
public:
    CameraObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] lumio::media::CameraInstance* instance() const { return instance_; }
    void setInstance(lumio::media::CameraInstance* instance) { instance_ = instance; }

private:
    lumio::media::CameraInstance* instance_ = nullptr;
};

// The player's camera instance behind a script value (what shows a camera attaches its display to
// it); none for a value that is no Camera, a Camera made with `new` or of another player, and where
// the player offers no cameras.
[[nodiscard]] lumio::media::CameraInstance* playerCameraInstance(MethodEnv* env, Atom camera);

}  // namespace vexcore
