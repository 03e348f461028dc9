#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace host {

// The latest reading of a source: its time (milliseconds on the host clock) and its values in the
// order the kind's event takes them; a reading never given has a NaN time and is never delivered.
struct SensorReading {
    double timestamp = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values;
};

// The one event source of a sensor kind. This host has no motion hardware: readings come from the
// input script's "sensor" lines, and the source keeps what a device source keeps: how many sensors are
// registered with it, whether it runs (from the first registration to the last one leaving) and
// whether the user muted it (a user-defaults switch). Each sensor reads the latest reading at its own
// requested interval; with no device to sample, the source keeps no interval of its own.
class SensorSource {
public:
    explicit SensorSource(std::string mutedSwitch) : mutedSwitch_(std::move(mutedSwitch)) {}

    // Counts a sensor in; the first one starts the source. A sensor registers once until it leaves.
    void addSensor();
    // Counts a registered sensor out; the last one leaving stops the source.
    void removeSensor();

    [[nodiscard]] bool muted() const;
    [[nodiscard]] bool running() const { return sensors_ != 0; }
    [[nodiscard]] const SensorReading& latest() const { return latest_; }
    // A new reading from the device; kept only while the source runs, as a device delivers nothing
    // while stopped.
    void setReading(SensorReading reading);

private:
    const std::string mutedSwitch_;
    std::size_t sensors_ = 0;
    SensorReading latest_;
};

// The process's accelerometer source (muted by the switch "LUIsAccelerometerMuted").
[[nodiscard]] SensorSource& accelerometerSource();

}  // namespace host
