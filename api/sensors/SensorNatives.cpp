// The sensor objects' listener bookkeeping, timers and deliveries, and the natives of
// lumio.sensors::Accelerometer over the host's accelerometer source.
#include <algorithm>
#include <cmath>
#include <memory>

#include "api_glue.h"
#include "player/core/CorePlayer.h"
#include "player/vm/ConstantStrings.h"
#include "player/vm/NativeBinding.h"
#include "player/vm/PinnedObjects.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "api/sensors/SensorObject.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/runtime/Toplevel.h"

namespace lumio {

// Carries a sensor from its first listener to the events that reach script. The first listener
// registers the object with its source, the first update listener starts a timer, and ticks go
// through deliverReading to the subclass's dispatchUpdate. Timer record and sensor point at each
// other, so whichever goes first must clear the other's pointer: the record through timerDisposed,
// the sensor through detach.
SensorTimerRecord::~SensorTimerRecord() {
    if (sensor_ != nullptr) sensor_->timerDisposed();
}

void SensorTimerRecord::fire() {
    if (sensor_ != nullptr) sensor_->deliverReading();
}

void SensorTimerRecord::ownerRemoved() {
    if (sensor_ != nullptr) sensor_->stopTimer();
}

}  // namespace lumio

namespace vexcore {

namespace {

// Whole milliseconds of a non-negative interval, saturating at the unsigned 32-bit range (NaN is 0).
double sensorIntervalMilliseconds(double interval) {
    // The test is negated so that NaN, which fails every ordered comparison, also ends here.
    if (!(interval > 0)) return 0;
    // Clamping comes before truncation: infinity gives 4294967295 and 40.9 gives 40.
    return std::trunc(std::min(interval, 4294967295.0));
}

}  // namespace

SensorObject::~SensorObject() {
    // Without the detach the record would keep a dangling pointer and call a destroyed sensor on
    // its next tick.
    if (timer_ != nullptr) timer_->detach();
    if (registered_) source_.removeSensor();
}

lumio::PlayerVmCore* SensorObject::sensorCore() const { return dynamic_cast<lumio::PlayerVmCore*>(core()); }

void SensorObject::listenerAdded(String* type) {
    lumio::PlayerVmCore* vmCore = sensorCore();
    if (vmCore == nullptr || type == nullptr) return;
    const bool status = type->equals(vmCore->constantString(lumio::ConstantString::Status));
    const bool update = type->equals(vmCore->constantString(lumio::ConstantString::Update));
    // A listener of any type registers the sensor, but only the two types below are counted.
    if (!registered_) {
        source_.addSensor();
        registered_ = true;
    }
    if (status) ++statusListeners_;
    if (update && ++updateListeners_ == 1) startTimer();
}

void SensorObject::listenerRemoved(String* type) {
    lumio::PlayerVmCore* vmCore = sensorCore();
    if (vmCore == nullptr || type == nullptr || !registered_) return;
    // The counts are unsigned, so the test against 0 keeps an unmatched removal from wrapping
    // around.
    if (type->equals(vmCore->constantString(lumio::ConstantString::Status)) && statusListeners_ > 0) --statusListeners_;
    if (type->equals(vmCore->constantString(lumio::ConstantString::Update)) && updateListeners_ > 0 &&
        --updateListeners_ == 0) {
        stopTimer();
    }
    if (statusListeners_ == 0 && updateListeners_ == 0) {
        source_.removeSensor();
        registered_ = false;
    }
}

void SensorObject::setRequestedUpdateInterval(double interval) {
    if (interval < 0) scriptToplevel().throwArgumentError(ErrorId::InvalidArgument, "interval");
    // An interval of 3.7 truncates to 3 and is raised to 15, while 250.9 becomes 250.
    intervalMs_ = std::max(sensorIntervalMilliseconds(interval), kMinimumIntervalMs);
    // A record keeps the interval it was built with, so a running timer is replaced rather than
    // adjusted.
    if (timer_ != nullptr) stopTimer();
    if (updateListeners_ > 0) startTimer();
}

void SensorObject::startTimer() {
    lumio::PlayerVmCore* vmCore = sensorCore();
    lumio::CorePlayer* player = vmCore != nullptr ? vmCore->owner().player() : nullptr;
    if (player == nullptr || timer_ != nullptr) return;
    auto record = std::make_unique<lumio::SensorTimerRecord>(*player, *this, intervalMs_, vmCore->callingMovie());
    // Set before addTimer takes ownership: if the record is destroyed there, its destructor resets
    // this pointer through timerDisposed. Assigning afterwards would leave it dangling.
    timer_ = record.get();
    // A record the manager refused is gone again (and has unlinked itself): no timer runs.
    if (!player->intervals().addTimer(std::move(record)).added) return;
    vmCore->pinnedObjects().pin(this);
}

void SensorObject::stopTimer() {
    if (timer_ == nullptr) return;
    // Detaching clears the record's sensor pointer before removal, so its destructor does not call
    // back into this object.
    timer_->detach();
    timer_ = nullptr;
    if (lumio::PlayerVmCore* vmCore = sensorCore()) vmCore->pinnedObjects().unpin(this);
}

void SensorObject::deliverReading() {
    if (!registered_) return;
    const host::SensorReading reading = source_.latest();
    // A NaN time is never later than the last one.
    if (!(reading.timestamp > lastSampleTime_)) return;
    // Tested before the sample time is stored, so a reading skipped while muted can still be
    // delivered on a later tick.
    if (source_.muted() || updateListeners_ == 0) return;
    lastSampleTime_ = reading.timestamp;
    // The two time bases are taken once per object and survive timer restarts.
    if (firstSample_) {
        const auto* toplevel = dynamic_cast<const lumio::PlayerToplevel*>(&scriptToplevel());
        scriptTimeBase_ = toplevel != nullptr ? toplevel->millisSinceCreation() : 0;
        sampleTimeBase_ = reading.timestamp;
        firstSample_ = false;
    }
    // If the first sample came at 5000 with script time 1200, a sample at 5100 gets 1300.
    const double timestamp = scriptTimeBase_ + (reading.timestamp - sampleTimeBase_);
    // Needs no null test, because registered_ is set only after listenerAdded has found a player
    // core.
    lumio::PlayerVmCore* vmCore = sensorCore();
    vmCore->runEngineWork(std::nullopt, ".player.sensor", this, [&] { dispatchUpdate(reading, timestamp); });
}

AccelerometerObject::AccelerometerObject(DispatchTable* vtable, ScriptObject* delegate)
    : SensorObject(vtable, delegate, host::accelerometerSource()) {}

void AccelerometerObject::dispatchUpdate(const host::SensorReading& reading, double timestamp) {
    // The three values at indexes 0 to 2 are read below, so a shorter reading produces no event.
    if (reading.values.size() < 3) return;
    (void)dispatchAccelerometerEvent(sensorCore()->constantString(lumio::ConstantString::Update), false, false,
                                     reading.values[0], reading.values[1], reading.values[2], timestamp);
}

ClassClosure* Accelerometer_createClass(DispatchTable* classTable) {
    return createSensorClass<AccelerometerObject>(classTable);
}

bool Accelerometer_static_get_isSupported(MethodEnv* /*env*/, ClassClosure* /*cls*/) { return true; }

void Accelerometer_ctor(MethodEnv* env, AccelerometerObject* /*self*/) {
    lumio::native::checkApplicationContent(*env->toplevel());
}

bool Accelerometer_get_muted(MethodEnv* /*env*/, AccelerometerObject* self) { return self->muted(); }

void Accelerometer_setRequestedUpdateInterval(MethodEnv* /*env*/, AccelerometerObject* self, double interval) {
    self->setRequestedUpdateInterval(interval);
}

}  // namespace vexcore
