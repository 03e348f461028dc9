#pragma once

#include <cstdint>

#include "player/core/IntervalTimer.h"
#include "api/events/EventDispatcherObject.h"
#include "platform/host/SensorSource.h"
#include "vm/core/ClassClosure.h"

namespace lumio {
class PlayerVmCore;
}

namespace vexcore {

class SensorObject;
}  // namespace vexcore

namespace lumio {

// The interval timer of a sensor with "update" listeners, owned by the movie whose code started it:
// each tick delivers the source's latest reading. Deleting the record unlinks it from its sensor.
class SensorTimerRecord final : public IntervalTimer {
public:
    SensorTimerRecord(CorePlayer& player, vexcore::SensorObject& sensor, double intervalMs, const void* owner)
        : IntervalTimer(player, true, owner, nullptr, intervalMs), sensor_(&sensor) {}
    ~SensorTimerRecord() override;

    void fire() override;
    // The owner movie was unloaded: the sensor's timer stops and the sensor is no longer pinned.
    void ownerRemoved() override;
    void detach() {
        sensor_ = nullptr;
        remove();
    }

private:
    vexcore::SensorObject* sensor_;
};

}  // namespace lumio

namespace vexcore {

// The native half shared by the sensor classes. Its first "update" or "status" listener registers it
// with its kind's source and its last one unregisters it; while it has "update" listeners a timer of
// its requested interval runs (and pins it), and each tick delivers a reading newer than the last one
// delivered, unless the source is muted. Event times follow the source's clock from the script time
// of the first delivery.
class SensorObject : public EventDispatcherObject {
public:
    // The interval a new sensor asks for, and the shortest this player runs.
    static constexpr double kDefaultIntervalMs = 100;
    static constexpr double kMinimumIntervalMs = 15;

    SensorObject(DispatchTable* vtable, ScriptObject* delegate, host::SensorSource& source)
        : EventDispatcherObject(vtable, delegate), source_(source) {}
    ~SensorObject() override;

    void listenerAdded(String* type) override;
    void listenerRemoved(String* type) override;

    [[nodiscard]] bool muted() const { return source_.muted(); }
    // ArgumentError 1508 for a negative interval; else at least the minimum, whole milliseconds.
    void setRequestedUpdateInterval(double interval);
    // The timer's tick.
    void deliverReading();
    void timerDisposed() { timer_ = nullptr; }
    // Cancels and detaches the timer and lets the sensor's pin go.
    void stopTimer();

protected:
    // Dispatches the "update" event of the kind from the reading's values and the event time.
    virtual void dispatchUpdate(const host::SensorReading& reading, double timestamp) = 0;
    [[nodiscard]] lumio::PlayerVmCore* sensorCore() const;
    // From the first "update", "status" or other listener until the last one leaves.
    [[nodiscard]] bool registered() const { return registered_; }

private:
    void startTimer();

    host::SensorSource& source_;
    lumio::SensorTimerRecord* timer_ = nullptr;
    double intervalMs_ = kDefaultIntervalMs;
    uint32_t statusListeners_ = 0;
    uint32_t updateListeners_ = 0;
    bool registered_ = false;
    double lastSampleTime_ = 0;
    bool firstSample_ = true;
    double scriptTimeBase_ = 0;
    double sampleTimeBase_ = 0;
};

// The native object of lumio.sensors::Accelerometer.
class AccelerometerObject final : public SensorObject {
public:
    AccelerometerObject(DispatchTable* vtable, ScriptObject* delegate);

protected:
    void dispatchUpdate(const host::SensorReading& reading, double timestamp) override;
};

// The native object of lumio.sensors::DeviceRotation.
class DeviceRotationObject final : public SensorObject {
public:
    DeviceRotationObject(DispatchTable* vtable, ScriptObject* delegate);

protected:
    // A quaternion of all zeros, or with a component of exactly 1 or -1, is not delivered.
    void dispatchUpdate(const host::SensorReading& reading, double timestamp) override;
};

// The creation procedure of a sensor class whose native object is Sensor (constructed from its
// instance table and prototype).
template <class Sensor>
ScriptObject* createSensorInstance(ClassClosure* classObject) {
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits()) Sensor(instances, classObject->prototypePtr());
}

// The class object of a sensor class, with a plain prototype.
template <class Sensor>
ClassClosure* createSensorClass(DispatchTable* classTable) {
    auto* classObject =
        new (classTable->gc(), classTable->traits()) ClassClosure(classTable, &createSensorInstance<Sensor>);
    classObject->createPlainPrototype();
    return classObject;
}

}  // namespace vexcore
