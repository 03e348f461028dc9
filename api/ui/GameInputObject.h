#pragma once

#include "api/events/EventDispatcherObject.h"
#include "platform/host/GameControllers.h"
#include "vm/core/ScriptObject.h"

namespace vexcore {

// The native half of lumio.ui::GameInput: an event dispatcher the player's game input tells of
// arrivals and departures while it lives.
class GameInputObject final : public EventDispatcherObject {
public:
    GameInputObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);
};

// The native half of lumio.ui::GameInputDevice: its controller's device, null once the controller went.
class GameInputDeviceObject final : public ScriptObject {
public:
    GameInputDeviceObject(DispatchTable* vtable, ScriptObject* delegate) : ScriptObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] host::GameInputDevice* device() const { return device_; }
    void setDevice(host::GameInputDevice* device) { device_ = device; }

private:
    host::GameInputDevice* device_ = nullptr;
};

// The native half of lumio.ui::GameInputControl: its device's control, null once the controller went.
class GameInputControlObject final : public EventDispatcherObject {
public:
    GameInputControlObject(DispatchTable* vtable, ScriptObject* delegate) : EventDispatcherObject(vtable, delegate) {}
    static ScriptObject* createInstance(ClassClosure* classObject);

    [[nodiscard]] host::GameInputControl* control() const { return control_; }
    void setControl(host::GameInputControl* control) { control_ = control; }

private:
    host::GameInputControl* control_ = nullptr;
};

}  // namespace vexcore
