#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace host {

// A sensor object registered with a source: the source reads its requested interval.
class SensorMember {
public:
    virtual ~SensorMember() = default;
    [[nodiscard]] virtual double requestedIntervalMs() const = 0;
};

// The latest reading of a source: its time (milliseconds on the host clock) and its values in the
// order the kind's event takes them; a reading never given has a NaN time and is never delivered.
struct SensorReading {
    double timestamp = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> values;
};

// The one event source of a sensor kind. This host has no motion hardware: readings come from the
// input script's "sensor" lines, and the source keeps what a device source keeps: its registered
// sensors in order, the shared update interval (the smallest one requested; a day while it has
// none), whether it runs (from the first registration not made for permission events alone to the
// last one leaving) and whether the user muted it (a user-defaults switch).
class SensorSource {
public:
    static constexpr double kIdleIntervalMs = 86400000;

    explicit SensorSource(std::string mutedSwitch) : mutedSwitch_(std::move(mutedSwitch)) {}

    // Appends the sensor; the first one starts the source (and sets its interval) unless it registers
    // for permission events alone.
    void addSensor(SensorMember& sensor, bool permissionOnly);
    // Removes the sensor when registered; the last one leaving stops the source.
    void removeSensor(SensorMember& sensor);
    // A sensor asked for another interval: the shared interval is computed again.
    void intervalChanged();

    [[nodiscard]] bool muted() const;
    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] double intervalMs() const { return intervalMs_; }
    [[nodiscard]] std::size_t sensorCount() const { return sensors_.size(); }
    [[nodiscard]] const SensorReading& latest() const { return latest_; }
    // A new reading from the device; kept only while the source runs, as a device delivers nothing
    // while stopped.
    void setReading(SensorReading reading);

private:
    void recomputeInterval();

    const std::string mutedSwitch_;
    std::vector<SensorMember*> sensors_;
    double intervalMs_ = kIdleIntervalMs;
    bool running_ = false;
    SensorReading latest_;
};

// The process's accelerometer source (muted by the switch "LUIsAccelerometerMuted").
[[nodiscard]] SensorSource& accelerometerSource();

}  // namespace host
