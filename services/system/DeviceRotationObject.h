#pragma once

#include "services/system/SensorObject.h"

namespace vexcore {

// The native object of lumio.sensors::DeviceRotation.
class DeviceRotationObject final : public SensorObject {
public:
    DeviceRotationObject(DispatchTable* vtable, ScriptObject* delegate);
    static ScriptObject* createInstance(ClassClosure* classObject);

protected:
    // A quaternion of all zeros, or with a component of exactly 1 or -1, is not delivered.
    void dispatchUpdate(const host::SensorReading& reading, double timestamp) override;
};

}  // namespace vexcore
