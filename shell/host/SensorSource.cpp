#include "shell/host/SensorSource.h"

#include <algorithm>
#include <utility>

#include "shell/host/UserDefaults.h"

namespace host {

void SensorSource::addSensor(SensorMember& sensor, bool permissionOnly) {
    sensors_.push_back(&sensor);
    if (permissionOnly || sensors_.size() != 1) return;
    recomputeInterval();
    running_ = true;
}

void SensorSource::removeSensor(SensorMember& sensor) {
    const auto found = std::find(sensors_.begin(), sensors_.end(), &sensor);
    if (found == sensors_.end()) return;
    sensors_.erase(found);
    recomputeInterval();
    if (sensors_.empty()) {
        running_ = false;
        latest_ = SensorReading{};
    }
}

void SensorSource::intervalChanged() { recomputeInterval(); }

void SensorSource::recomputeInterval() {
    intervalMs_ = kIdleIntervalMs;
    for (const SensorMember* sensor : sensors_) intervalMs_ = std::min(intervalMs_, sensor->requestedIntervalMs());
}

bool SensorSource::muted() const { return UserDefaults::standard().boolForKey(mutedSwitch_); }

void SensorSource::setReading(SensorReading reading) {
    if (running_) latest_ = std::move(reading);
}

SensorSource& accelerometerSource() {
    static SensorSource source("LUIsAccelerometerMuted");
    return source;
}

}  // namespace host
