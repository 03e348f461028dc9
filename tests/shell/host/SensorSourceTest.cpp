#include "shell/host/SensorSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/host/UserDefaults.h"

namespace host {
namespace {

struct FakeSensor final : SensorMember {
    explicit FakeSensor(double interval) : interval(interval) {}
    [[nodiscard]] double requestedIntervalMs() const override { return interval; }
    double interval;
};

// The shared interval is the smallest requested one, computed at the first registration and when a
// sensor changes its interval or leaves, not at a later registration alone.
TEST(SensorSourceTest, SharedIntervalAndRunningState) {
    SensorSource source("SensorSourceTestMuted");
    FakeSensor first(100);
    FakeSensor second(30);
    EXPECT_FALSE(source.running());
    EXPECT_EQ(source.intervalMs(), SensorSource::kIdleIntervalMs);
    source.addSensor(first, false);
    EXPECT_TRUE(source.running());
    EXPECT_EQ(source.intervalMs(), 100);
    source.addSensor(second, false);
    EXPECT_EQ(source.intervalMs(), 100);
    source.intervalChanged();
    EXPECT_EQ(source.intervalMs(), 30);
    second.interval = 50;
    source.intervalChanged();
    EXPECT_EQ(source.intervalMs(), 50);
    source.removeSensor(second);
    EXPECT_EQ(source.intervalMs(), 100);
    source.removeSensor(second);  // not registered: nothing changes
    EXPECT_EQ(source.sensorCount(), 1u);
    source.removeSensor(first);
    EXPECT_FALSE(source.running());
    EXPECT_EQ(source.intervalMs(), SensorSource::kIdleIntervalMs);
}

// Registering for permission events alone does not start the device; readings count only while it
// runs, and the last sensor leaving forgets the last reading.
TEST(SensorSourceTest, ReadingsOnlyWhileRunning) {
    SensorSource source("SensorSourceTestMuted");
    FakeSensor permission(100);
    FakeSensor listener(100);
    source.addSensor(permission, true);
    EXPECT_FALSE(source.running());
    source.setReading({5, {1, 2, 3}});
    EXPECT_TRUE(std::isnan(source.latest().timestamp));
    source.removeSensor(permission);
    source.addSensor(listener, false);
    source.setReading({7, {1, 2, 3}});
    EXPECT_EQ(source.latest().timestamp, 7);
    EXPECT_EQ(source.latest().values, (std::vector<double>{1, 2, 3}));
    source.removeSensor(listener);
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
