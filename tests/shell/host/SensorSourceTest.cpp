#include "shell/host/SensorSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/host/UserDefaults.h"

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

}  // namespace
}  // namespace host
