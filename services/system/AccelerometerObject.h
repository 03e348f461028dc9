#pragma once

#include "services/system/SensorObject.h"

namespace vexcore {

// The native object of lumio.sensors::Accelerometer.
class AccelerometerObject final : public SensorObject {
public:
    AccelerometerObject(DispatchTable* vtable, ScriptObject* delegate);
    static ScriptObject* createInstance(ClassClosure* classObject);

protected:
    void dispatchUpdate(const host::SensorReading& reading, double timestamp) override;
};

}  // namespace vexcore
