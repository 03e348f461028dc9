#include "shell/host/SensorSource.h"

#include <utility>

#include "shell/host/UserDefaults.h"

namespace host {

void SensorSource::addSensor() { ++sensors_; }

// The last sensor leaving forgets the reading: a device restarted later delivers afresh.
void SensorSource::removeSensor() {
    if (sensors_ == 0 || --sensors_ != 0) return;
    latest_ = SensorReading{};
}

bool SensorSource::muted() const { return UserDefaults::standard().boolForKey(mutedSwitch_); }

void SensorSource::setReading(SensorReading reading) {
    if (running()) latest_ = std::move(reading);
}

SensorSource& accelerometerSource() {
    static SensorSource source("LUIsAccelerometerMuted");
    return source;
}

}  // namespace host
