#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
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
    virtual ~SensorSource() = default;

    // Counts a sensor in; the first one starts the source. A sensor registers once until it leaves.
    void addSensor();
    // Counts a registered sensor out; the last one leaving stops the source.
    void removeSensor();

    [[nodiscard]] virtual bool muted() const;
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
// The process's device rotation source (muted by the switch "LUIsDeviceRotationMuted"); its readings
// hold roll, yaw, pitch (degrees) and the quaternion w, x, y, z.
[[nodiscard]] SensorSource& deviceRotationSource();

// A rotation reading from the device's attitude quaternion, corrected for the device's physical
// orientation (2 upside down, 3 landscape left, 4 landscape right; others as portrait).
[[nodiscard]] SensorReading rotationReading(double timestamp, double w, double x, double y, double z,
                                            int64_t deviceOrientation);

// What the location source tells its registered sensors: a muted state change.
class LocationNoticeClient {
public:
    virtual void locationStatusNotice(bool muted) = 0;

protected:
    ~LocationNoticeClient() = default;
};

// The location source. Its readings hold latitude, longitude (degrees), altitude, horizontal and
// vertical accuracy (metres), speed (metres per second) and heading (degrees). The authorisation is
// the user's answer as the device numbers it (0 not determined, 1 restricted, 2 denied, 3 always,
// 4 when in use); the source is muted unless authorised, or after a "location use denied" failure
// until the next location arrives. A change of the authorisation is the user's answer to the
// permission manager's location requests.
class LocationSource final : public SensorSource {
public:
    static constexpr int kLocationDeniedError = 1;

    LocationSource() : SensorSource("") {}

    void addClient(LocationNoticeClient* client);
    void removeClient(LocationNoticeClient* client);

    [[nodiscard]] bool muted() const override { return muted_; }
    // "unknown", "granted", "onlyWhenInUse" or "denied".
    [[nodiscard]] std::string_view permissionStatus() const;

    void setLocation(double timestamp, const std::vector<double>& values);
    void setHeading(double timestamp, double degrees);
    void fail(int code);
    void setAuthorization(int status);

    bool alwaysUse = false;
    bool pausesUpdates = true;
    // The index of the desired accuracy: best for navigation, best, ten metres, a hundred metres, a
    // kilometre, three kilometres.
    int desiredAccuracy = 1;

private:
    void statusNotice(bool muted, bool forced);

    std::vector<LocationNoticeClient*> clients_;
    int authorization_ = 0;
    bool muted_ = true;
};

[[nodiscard]] LocationSource& locationSource();

}  // namespace host
