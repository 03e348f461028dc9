/*
 * Keeps the latest reading of each sensor kind and hands out one shared source per kind, built on
 * the first call. Registrations gate the data: setReading drops whatever arrives while no sensor
 * is registered. Location readings go through the same gate, but carry a muted state of their own
 * that is pushed to the clients. Locations, failures and authorisation changes all reach that
 * state through statusNotice.
 */
#include "platform/host/SensorSource.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "platform/host/PermissionManager.h"
#include "platform/host/UserDefaults.h"

namespace host {

void SensorSource::addSensor() { ++sensors_; }

// The last sensor leaving forgets the reading: a device restarted later delivers afresh.
void SensorSource::removeSensor() {
    // The zero test comes first so that an unmatched call cannot wrap the unsigned count.
    if (sensors_ == 0 || --sensors_ != 0) return;
    latest_ = SensorReading{};
}

bool SensorSource::muted() const { return !mutedSwitch_.empty() && UserDefaults::standard().boolForKey(mutedSwitch_); }

void SensorSource::setReading(SensorReading reading) {
    if (running()) latest_ = std::move(reading);
}

SensorSource& accelerometerSource() {
    static SensorSource source(UserDefaults::kAccelerometerMuted);
    return source;
}

SensorSource& deviceRotationSource() {
    static SensorSource source(UserDefaults::kDeviceRotationMuted);
    return source;
}

SensorReading rotationReading(double timestamp, double w, double x, double y, double z, int64_t deviceOrientation) {
    switch (deviceOrientation) {
        case 2:
            x = -x;
            y = -y;
            break;
        case 3:
            // The pair copies both old values before either is assigned, so (1, 2) becomes (-2,
            // 1); two plain assignments would reuse the overwritten x.
            std::tie(x, y) = std::pair(-y, x);
            break;
        case 4:
            std::tie(x, y) = std::pair(y, -x);
            break;
        default:
            break;
    }
    constexpr double kDegrees = 57.29577951308232;
    // With w = x = 0.7071 and y = z = 0 this is atan2(1, 0), a pitch of 90 degrees.
    const double pitch = std::atan2(2 * (w * x + y * z), 1 - 2 * (x * x + y * y)) * kDegrees;
    const double roll = std::asin(2 * (w * y - x * z)) * kDegrees;
    const double yaw = std::atan2(2 * (x * y + w * z), 1 - 2 * (y * y + z * z)) * kDegrees;
    return {timestamp, {roll, yaw, pitch, w, x, y, z}};
}

void LocationSource::addClient(LocationNoticeClient* client) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) clients_.push_back(client);
}

void LocationSource::removeClient(LocationNoticeClient* client) { std::erase(clients_, client); }

std::string_view LocationSource::permissionStatus() const {
    switch (authorization_) {
        case 0:
            return "unknown";
        case 3:
            return "granted";
        case 4:
            return "onlyWhenInUse";
        default:
            return "denied";
    }
}

void LocationSource::statusNotice(bool muted, bool forced) {
    if (!forced && muted == muted_) return;
    // Set before the calls, so a client that asks muted() during its notice gets the new state.
    muted_ = muted;
    // A sensor leaving during the notice is not told.
    const std::vector<LocationNoticeClient*> clients = clients_;
    for (LocationNoticeClient* client : clients) {
        if (std::find(clients_.begin(), clients_.end(), client) != clients_.end()) client->locationStatusNotice(muted);
    }
}

void LocationSource::setLocation(double timestamp, const std::vector<double>& values) {
    std::vector<double> reading = values;
    // Short input is padded with NaN and extra values are cut, so the heading appended next always
    // lands at index 6.
    reading.resize(6, std::nan(""));
    reading.push_back(latest().values.size() == 7 ? latest().values[6] : std::nan(""));
    setReading({timestamp, std::move(reading)});
    statusNotice(false, false);
}

// A heading keeps the last location's values.
void LocationSource::setHeading(double timestamp, double degrees) {
    std::vector<double> reading = latest().values;
    // With no location yet, the first six values become NaN.
    reading.resize(7, std::nan(""));
    reading[6] = degrees;
    setReading({timestamp, std::move(reading)});
}

void LocationSource::fail(int code) {
    if (code == kLocationDeniedError) statusNotice(true, false);
    // Any failure blanks the reading, heading included, but only the denied code mutes.
    setReading({std::nan(""), std::vector<double>(7, std::nan(""))});
}

void LocationSource::setAuthorization(int status) {
    const int old = authorization_;
    authorization_ = status;
    const std::string_view result = permissionStatus();
    // The first answer is forced through: going from 0 to 2 leaves the source muted, and clients
    // would otherwise hear nothing. Repeating status 3 after a denied failure still unmutes, as
    // this runs before the equality test.
    statusNotice(result == "denied" || result == "unknown", old == 0 && status != 0);
    if (status == old) return;
    PermissionManager::instance().notify(kLocationPermission, result);
}

LocationSource& locationSource() {
    static LocationSource source;
    return source;
}

}  // namespace host
