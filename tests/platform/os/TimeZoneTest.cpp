/*
 * Checks the offsets reported by the time zone functions against zones whose rules are known: UTC,
 * US Eastern time and Tokyo. A test first calls useZone, which rewrites the TZ variable and calls
 * tzset, and TearDown puts the variable back because the environment belongs to the whole process.
 * Offsets are in milliseconds, negative west of Greenwich, with daylight saving reported apart
 * from them.
 */
#include "platform/os/TimeZone.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace platform {
namespace {

// Runs each test in a fixed time zone and restores the process's zone afterwards.
class TimeZoneTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A test calls this once: a second call would save the first call's zone as the one to
    // restore. With TZ unset, saved_ stays empty and TearDown unsets the variable again.
    void useZone(const char* zone) {
        if (const char* current = std::getenv("TZ")) saved_ = current;
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

constexpr double kJuly2021 = 1625140800000;    // 2021-07-01T12:00:00Z
constexpr double kJanuary2021 = 1610539200000; // 2021-01-13T12:00:00Z
constexpr double kHourMillis = 3'600'000;

TEST_F(TimeZoneTest, UtcHasNoOffsetAndNoDaylightSaving) {
    useZone("UTC0");
    EXPECT_EQ(localStandardOffsetMillis(), 0);
    EXPECT_EQ(daylightSavingMillis(kJuly2021), 0);
    EXPECT_EQ(standardOffsetAtMillis(kJuly2021), 0);
}

TEST_F(TimeZoneTest, StandardOffsetLeavesDaylightSavingOut) {
    // POSIX counts the offset westward, so EST5 means UTC-5. Daylight saving runs from the second
    // Sunday of March to the first Sunday of November, so July is inside it and January outside.
    useZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(localStandardOffsetMillis(), -5 * kHourMillis);
    EXPECT_EQ(daylightSavingMillis(kJuly2021), kHourMillis);
    EXPECT_EQ(daylightSavingMillis(kJanuary2021), 0);
    EXPECT_EQ(daylightSavingAtMillis(kJuly2021), kHourMillis);
    EXPECT_EQ(standardOffsetAtMillis(kJuly2021), -5 * kHourMillis);
    EXPECT_EQ(standardOffsetAtMillis(kJanuary2021), -5 * kHourMillis);
    EXPECT_EQ(localTZA(), localStandardOffsetMillis());
}

TEST_F(TimeZoneTest, AChangeOfZoneShowsAtOnceAndIsCounted) {
    useZone("UTC0");
    const uint64_t before = timeZoneChanges();
    // Names outside the database, or climbing out of its folder, change nothing.
    for (const char* wrong : {"", "Mars/Olympus", "../../etc/passwd", "/etc/localtime", "Asia", "Asia/", "Asia//Tokyo", "Asia/Tokyo "}) {
        EXPECT_FALSE(isKnownTimeZone(wrong)) << wrong;
        EXPECT_FALSE(changeTimeZone(wrong)) << wrong;
    }
    EXPECT_EQ(timeZoneChanges(), before);
    EXPECT_EQ(localStandardOffsetMillis(), 0);
    ASSERT_TRUE(changeTimeZone("Asia/Tokyo"));
    EXPECT_EQ(timeZoneChanges(), before + 1);
    EXPECT_EQ(changedTimeZoneName(), "Asia/Tokyo");
    EXPECT_EQ(localStandardOffsetMillis(), 9 * kHourMillis);
    ASSERT_TRUE(changeTimeZone("America/New_York"));
    EXPECT_EQ(timeZoneChanges(), before + 2);
    EXPECT_EQ(standardOffsetAtMillis(kJuly2021), -5 * kHourMillis);
    EXPECT_EQ(daylightSavingAtMillis(kJuly2021), kHourMillis);
}

TEST_F(TimeZoneTest, InstantsThatCannotBeConvertedGiveZero) {
    useZone("EST5EDT,M3.2.0,M11.1.0");
    // The last two lie just past 64-bit seconds: 2^63 * 1000 ms is 2^63 s, one more than the
    // largest. The 1e6 is subtracted because -2^63 s itself still fits.
    for (double t : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     1e300, 0x1p63 * 1000, -0x1p63 * 1000 - 1e6}) {
        EXPECT_EQ(daylightSavingMillis(t), 0) << t;
        EXPECT_EQ(standardOffsetAtMillis(t), 0) << t;
    }
}

}  // namespace
}  // namespace platform
