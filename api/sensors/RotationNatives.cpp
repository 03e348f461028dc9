// The natives of lumio.sensors::DeviceRotation over the host's device rotation source.
#include "api_glue.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PlayerVmCore.h"
#include "api/sensors/SensorObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore {

// Turns device rotation readings into script update events and backs the script class's natives.
// The shared sensor base decides when a reading is due and calls dispatchUpdate, which drops short
// readings and certain quaternions and otherwise passes an array and three angles to script. The
// natives forward to the object, so muting and interval handling stay in the base.
DeviceRotationObject::DeviceRotationObject(DispatchTable* vtable, ScriptObject* delegate)
    : SensorObject(vtable, delegate, host::deviceRotationSource()) {}

// The reading holds roll, yaw, pitch, then the quaternion w, x, y, z.
void DeviceRotationObject::dispatchUpdate(const host::SensorReading& reading, double timestamp) {
    // Indexes 3 to 6 are read below. The base has already recorded the sample time, so a reading
    // dropped here is not tried again.
    if (reading.values.size() < 7) return;
    const double* quaternion = &reading.values[3];
    bool allZero = true;
    for (int index = 0; index < 4; ++index) {
        // An identity rotation of 1, 0, 0, 0 leaves on the first pass.
        if (quaternion[index] == 1 || quaternion[index] == -1) return;
        allZero = allZero && quaternion[index] == 0;
    }
    if (allZero) return;
    Atom components[4];
    for (int index = 0; index < 4; ++index) components[index] = core()->doubleToAtom(quaternion[index]);
    // The angles are passed on in the order 0, 2, 1, so pitch comes before yaw in the event.
    ScriptObject* array = scriptToplevel().newArray(components, 4);
    (void)dispatchDeviceRotationEvent(sensorCore()->constantString(lumio::ConstantString::Update), false, false, array,
                                      reading.values[0], reading.values[2], reading.values[1], timestamp);
}

ClassClosure* DeviceRotation_createClass(DispatchTable* classTable) {
    return createSensorClass<DeviceRotationObject>(classTable);
}

bool DeviceRotation_static_get_isSupported(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

void DeviceRotation_ctor(MethodEnv* env, DeviceRotationObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

bool DeviceRotation_get_muted(MethodEnv* /*env*/, DeviceRotationObject* self) { return self->muted(); }

void DeviceRotation_setRequestedUpdateInterval(MethodEnv* /*env*/, DeviceRotationObject* self, double interval) {
    self->setRequestedUpdateInterval(interval);
}

}  // namespace vexcore
