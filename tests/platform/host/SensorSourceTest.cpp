#include "platform/host/SensorSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/host/UserDefaults.h"

namespace host {
namespace {

// The source runs from the first registration to the last one leaving (a removal without a
// registration changes nothing); readings count only while it runs, and the last sensor leaving
// forgets the last reading.
TEST(SensorSourceTest, ReadingsOnlyWhileRunning) {
    SensorSource source("SensorSourceTestMuted");
    EXPECT_FALSE(source.running());
    source.removeSensor();
    source.setReading({5, {1, 2, 3}});
    EXPECT_TRUE(std::isnan(source.latest().timestamp));
    source.addSensor();
    source.addSensor();
    EXPECT_TRUE(source.running());
    source.setReading({7, {1, 2, 3}});
    EXPECT_EQ(source.latest().timestamp, 7);
    EXPECT_EQ(source.latest().values, (std::vector<double>{1, 2, 3}));
    source.removeSensor();
    EXPECT_TRUE(source.running());
    EXPECT_EQ(source.latest().timestamp, 7);
    source.removeSensor();
    EXPECT_FALSE(source.running());
    EXPECT_TRUE(std::isnan(source.latest().timestamp));
}

TEST(SensorSourceTest, MutedByTheUserDefaultsSwitch) {
    SensorSource source("SensorSourceTestMutedSwitch");
    EXPECT_FALSE(source.muted());
    UserDefaults::standard().setBool("SensorSourceTestMutedSwitch", true);
    EXPECT_TRUE(source.muted());
    UserDefaults::standard().remove("SensorSourceTestMutedSwitch");
    EXPECT_FALSE(source.muted());
}

// The angles of one attitude held in each physical orientation: the quaternion is corrected first.
TEST(SensorSourceTest, RotationFollowsTheDeviceOrientation) {
    struct Case {
        int64_t orientation;
        std::vector<double> values;  // roll, yaw, pitch, w, x, y, z
    };
    const Case cases[] = {
        {1, {0, 90, 90, 0.5, 0.5, 0.5, 0.5}},
        {2, {0, 90, -90, 0.5, -0.5, -0.5, 0.5}},
        {3, {90, 0, 0, 0.5, -0.5, 0.5, 0.5}},
        {4, {-90, 0, 0, 0.5, 0.5, -0.5, 0.5}},
    };
    for (const Case& entry : cases) {
        const SensorReading reading = rotationReading(3, 0.5, 0.5, 0.5, 0.5, entry.orientation);
        EXPECT_EQ(reading.timestamp, 3);
        ASSERT_EQ(reading.values.size(), 7u);
        for (size_t index = 0; index < 7; ++index) {
            EXPECT_NEAR(reading.values[index], entry.values[index], 1e-9) << entry.orientation << " value " << index;
        }
    }
}

// Records what the location source tells its sensors.
struct LocationNotices final : LocationNoticeClient {
    void locationStatusNotice(bool muted) override { heard.push_back(muted ? "muted" : "unmuted"); }
    std::vector<std::string> heard;
};

// The first answer forces a status notice even when the muted state stays; later changes tell a status
// only when the muted state changes; a removed client hears nothing.
TEST(SensorSourceTest, LocationMutedNotices) {
    LocationSource source;
    LocationNotices notices;
    source.addSensor();
    source.addClient(&notices);
    EXPECT_TRUE(source.muted());
    EXPECT_EQ(source.permissionStatus(), "unknown");
    source.setAuthorization(2);
    source.setAuthorization(4);
    source.setAuthorization(3);
    source.setAuthorization(5);
    EXPECT_EQ(notices.heard, (std::vector<std::string>{"muted", "unmuted", "muted"}));
    EXPECT_EQ(source.permissionStatus(), "denied");
    source.removeClient(&notices);
    source.setAuthorization(3);
    EXPECT_EQ(notices.heard.size(), 3u);
    source.removeSensor();
}

// A heading before any location has no position; a heading keeps the last location; the failure
// "location use denied" mutes until the next location, and every failure clears the reading.
TEST(SensorSourceTest, LocationReadingsAndFailures) {
    LocationSource source;
    LocationNotices notices;
    source.addSensor();
    source.addClient(&notices);
    source.setAuthorization(3);
    notices.heard.clear();
    source.setHeading(1, 45);
    EXPECT_TRUE(std::isnan(source.latest().values[0]));
    EXPECT_EQ(source.latest().values[6], 45);
    source.setLocation(2, {10, 20, 30, 1, 2, 3});
    EXPECT_EQ(source.latest().values, (std::vector<double>{10, 20, 30, 1, 2, 3, 45}));
    source.setHeading(3, 90);
    EXPECT_EQ(source.latest().values, (std::vector<double>{10, 20, 30, 1, 2, 3, 90}));
    EXPECT_EQ(source.latest().timestamp, 3);
    source.fail(0);
    EXPECT_TRUE(std::isnan(source.latest().timestamp));
    EXPECT_FALSE(source.muted());
    source.fail(LocationSource::kLocationDeniedError);
    EXPECT_TRUE(source.muted());
    source.setLocation(4, {1, 2, 3, 4, 5, 6});
    EXPECT_FALSE(source.muted());
    EXPECT_EQ(notices.heard, (std::vector<std::string>{"muted", "unmuted"}));
    source.removeClient(&notices);
    source.removeSensor();
}

}  // namespace
}  // namespace host
