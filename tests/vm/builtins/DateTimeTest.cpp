#include "tests/support/NumberConstants.h"
#include "vm/builtins/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/os/Clocks.h"
#include "tests/vm/builtins/DateTestZone.h"
#include "tests/vm/builtins/TestNumbers.h"

namespace vexcore {
namespace {

using lumio::testing::kNaN;
constexpr double kHourMs = DateTime::msPerHour;

// The UTC time value of a calendar date and time.
double utcTime(double year, double month, double date, double hours = 0, double minutes = 0) {
    return DateTime::makeDate(DateTime::makeDay(year, month, date), DateTime::makeTime(hours, minutes, 0, 0));
}

TEST(DateTimeTest, YearStartsAtBoundaries) {
    struct Row {
        double year;
        double start;  // milliseconds
    };
    // Year 0 and -400 are leap years of the proleptic calendar; 1900 is not, 2000 is.
    const Row rows[] = {
        {1970, 0},
        {1969, -31536000000},
        {2000, 946684800000},
        {1900, -2208988800000},
        {1, -62135596800000},
        {0, -62167219200000},
        {-1, -62198755200000},
        {-400, -74790000000000},
        {275760, 8639977881600000},
        {-271821, -8640009417600000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.year);
        EXPECT_EQ(DateTime::timeFromYear(row.year), row.start);
        EXPECT_EQ(DateTime::yearFromTime(row.start), row.year);
        EXPECT_EQ(DateTime::yearFromTime(row.start - 1), row.year - 1);
    }
}

TEST(DateTimeTest, YearFromTimeInvertsTimeFromYearAcrossTheRange) {
    for (double year = -280000; year <= 280000; year += 997) {
        SCOPED_TRACE(year);
        double start = DateTime::timeFromYear(year);
        ASSERT_EQ(DateTime::yearFromTime(start), year);
        ASSERT_EQ(DateTime::yearFromTime(start - 1), year - 1);
        ASSERT_EQ(DateTime::yearFromTime(DateTime::timeFromYear(year + 1) - 1), year);
    }
}

TEST(DateTimeTest, LeapYearRule) {
    EXPECT_TRUE(DateTime::isLeapYear(2000));
    EXPECT_TRUE(DateTime::isLeapYear(0));
    EXPECT_TRUE(DateTime::isLeapYear(-4));
    EXPECT_TRUE(DateTime::isLeapYear(-400));
    EXPECT_TRUE(DateTime::isLeapYear(2024));
    EXPECT_FALSE(DateTime::isLeapYear(1900));
    EXPECT_FALSE(DateTime::isLeapYear(-100));
    EXPECT_FALSE(DateTime::isLeapYear(2023));
    EXPECT_FALSE(DateTime::isLeapYear(-1));
}

TEST(DateTimeTest, MonthAndDateAroundLeapDays) {
    struct Row {
        double year, month, date;
    };
    // Each row names a real calendar day; reading back its start and last millisecond gives the same day.
    const Row rows[] = {{2000, 1, 29}, {2000, 2, 1}, {1900, 1, 28}, {1900, 2, 1}, {2100, 1, 28}, {0, 1, 29},
                        {-4, 1, 29},   {-1, 11, 31}, {2024, 11, 31}, {1970, 0, 1}, {2023, 11, 31}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.year << "-" << row.month << "-" << row.date);
        double start = utcTime(row.year, row.month, row.date);
        for (double t : {start, start + DateTime::msPerDay - 1}) {
            EXPECT_EQ(DateTime::yearFromTime(t), row.year);
            EXPECT_EQ(DateTime::monthFromTime(t), row.month);
            EXPECT_EQ(DateTime::dateFromTime(t), row.date);
        }
    }
    // 1900-02-29 does not exist: it is March 1st.
    EXPECT_EQ(utcTime(1900, 1, 29), utcTime(1900, 2, 1));
    EXPECT_NE(utcTime(2000, 1, 29), utcTime(2000, 2, 1));
}

TEST(DateTimeTest, ComponentsOfNegativeTimesAreNeverNegative) {
    // One millisecond before the epoch: Wednesday 1969-12-31 23:59:59.999.
    EXPECT_EQ(DateTime::weekDay(-1), 3);
    EXPECT_EQ(DateTime::hourFromTime(-1), 23);
    EXPECT_EQ(DateTime::minFromTime(-1), 59);
    EXPECT_EQ(DateTime::secFromTime(-1), 59);
    EXPECT_EQ(DateTime::msFromTime(-1), 999);
    EXPECT_EQ(DateTime::timeWithinDay(-1), DateTime::msPerDay - 1);
    EXPECT_EQ(DateTime::day(-1), -1);
    // The epoch was a Thursday.
    EXPECT_EQ(DateTime::weekDay(0), 4);
    EXPECT_EQ(DateTime::weekDay(-8.64e15), 2);
}

TEST(DateTimeTest, MakeDayCarriesMonthsIntoYears) {
    EXPECT_EQ(DateTime::makeDay(2000, 12, 1), DateTime::makeDay(2001, 0, 1));
    EXPECT_EQ(DateTime::makeDay(2000, -1, 1), DateTime::makeDay(1999, 11, 1));
    EXPECT_EQ(DateTime::makeDay(2000, -12, 1), DateTime::makeDay(1999, 0, 1));
    EXPECT_EQ(DateTime::makeDay(2000, -13, 1), DateTime::makeDay(1998, 11, 1));
    EXPECT_EQ(DateTime::makeDay(2000, 1, 30), DateTime::makeDay(2000, 2, 1));
    EXPECT_EQ(DateTime::makeDay(2000, 0, 0), DateTime::makeDay(1999, 11, 31));
    EXPECT_EQ(DateTime::makeDay(1970, 0, 1), 0);
    // Arguments are truncated toward zero.
    EXPECT_EQ(DateTime::makeDay(2000.9, 1.9, 1.9), DateTime::makeDay(2000, 1, 1));
    EXPECT_EQ(DateTime::makeDay(-0.5, 0, 1), DateTime::makeDay(0, 0, 1));
    // Years below 100 are those years, never 1900 plus the year.
    EXPECT_EQ(DateTime::makeDay(5, 0, 1), DateTime::dayFromYear(5));
}

TEST(DateTimeTest, MakeDayRejectsNonFiniteAndOutOfRangeYears) {
    for (double bad : {kNaN, kInf, -kInf}) {
        EXPECT_TRUE(std::isnan(DateTime::makeDay(bad, 0, 1)));
        EXPECT_TRUE(std::isnan(DateTime::makeDay(2000, bad, 1)));
        EXPECT_TRUE(std::isnan(DateTime::makeDay(2000, 0, bad)));
    }
    // A year beyond 32 bits names no date; it must not wrap around onto a real one (2^32 + 2000).
    EXPECT_TRUE(std::isnan(DateTime::makeDay(4294969296.0, 0, 1)));
    EXPECT_TRUE(std::isnan(DateTime::makeDay(2147483647.0, 12, 1)));
    EXPECT_TRUE(std::isnan(DateTime::makeDay(-2147483649.0, 0, 1)));
    EXPECT_FALSE(std::isnan(DateTime::makeDay(2147483647.0, 11, 1)));
}

TEST(DateTimeTest, MakeTimeAndMakeDate) {
    EXPECT_EQ(DateTime::makeTime(1, 2, 3, 4), 3723004);
    EXPECT_EQ(DateTime::makeTime(-1, 0, 0, 0), -kHourMs);
    EXPECT_EQ(DateTime::makeTime(1.9, 2.9, 3.9, 4.9), 3723004);
    EXPECT_EQ(DateTime::makeTime(25, 0, 0, 0), 25 * kHourMs);
    EXPECT_TRUE(std::isnan(DateTime::makeTime(kNaN, 0, 0, 0)));
    EXPECT_TRUE(std::isnan(DateTime::makeTime(0, 0, 0, kInf)));
    EXPECT_EQ(DateTime::makeDate(1, 5.5), DateTime::msPerDay + 5);
    EXPECT_TRUE(std::isnan(DateTime::makeDate(kNaN, 0)));
    EXPECT_TRUE(std::isnan(DateTime::makeDate(0, -kInf)));
    // A day count so large that the product leaves the double range is no time value.
    EXPECT_TRUE(std::isnan(DateTime::makeDate(1e305, 0)));
}

TEST(DateTimeTest, TimeClip) {
    EXPECT_EQ(DateTime::timeClip(8.64e15), 8.64e15);
    EXPECT_EQ(DateTime::timeClip(-8.64e15), -8.64e15);
    EXPECT_TRUE(std::isnan(DateTime::timeClip(8.64e15 + 1)));
    EXPECT_TRUE(std::isnan(DateTime::timeClip(-8.64e15 - 1)));
    EXPECT_TRUE(std::isnan(DateTime::timeClip(kInf)));
    EXPECT_TRUE(std::isnan(DateTime::timeClip(kNaN)));
    EXPECT_EQ(DateTime::timeClip(1.9), 1);
    EXPECT_EQ(DateTime::timeClip(-1.9), -1);
    double negativeZero = DateTime::timeClip(-0.0);
    EXPECT_EQ(negativeZero, 0);
    EXPECT_FALSE(std::signbit(negativeZero));
    EXPECT_FALSE(std::signbit(DateTime::timeClip(-0.5)));
}

TEST(DateTimeTest, EnormousTimesStillGiveACalendarDay) {
    // Unclipped time values can be far beyond the clip range; reading them must end and stay in range.
    for (double t : {1e18, -1e18, 1e300, -1e300, std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(std::isfinite(DateTime::yearFromTime(t)));
        double month = DateTime::monthFromTime(t);
        EXPECT_GE(month, 0);
        EXPECT_LE(month, 11);
        EXPECT_GE(DateTime::weekDay(t), 0);
        EXPECT_LT(DateTime::weekDay(t), 7);
    }
    // Still exact where years are: 1e18 ms lies in year 31690708.
    EXPECT_EQ(DateTime::yearFromTime(1e18), 31690708);
    for (double bad : {kNaN, kInf}) {
        EXPECT_TRUE(std::isnan(DateTime::yearFromTime(bad)));
        EXPECT_TRUE(std::isnan(DateTime::monthFromTime(bad)));
        EXPECT_TRUE(std::isnan(DateTime::dateFromTime(bad)));
    }
}

TEST(DateTimeTest, LocalTimeInUtcIsIdentity) {
    DateTestZone zone("UTC");
    EXPECT_EQ(DateTime::localTZA(), 0);
    EXPECT_EQ(DateTime::daylightSavingTA(1e12), 0);
    EXPECT_EQ(DateTime::localTime(1e12), 1e12);
    EXPECT_EQ(DateTime::utc(1e12), 1e12);
    EXPECT_TRUE(std::isnan(DateTime::localTime(kNaN)));
    EXPECT_TRUE(std::isnan(DateTime::utc(kNaN)));
}

// One zone's offsets around its spring and autumn changes of 2021.
struct ZoneChanges {
    const char* zone;
    double standardOffset;  // ms
    double springChangeUtc;  // the UTC instant summer time starts
    double autumnChangeUtc;  // the UTC instant it ends
};

class DateTimeZoneTest : public ::testing::TestWithParam<ZoneChanges> {};

TEST_P(DateTimeZoneTest, SummerTimeFlagsAndLocalTime) {
    const ZoneChanges& z = GetParam();
    DATE_REQUIRE_ZONE(z.zone);
    DateTestZone zone(z.zone);
    EXPECT_EQ(DateTime::localTZA(), z.standardOffset);
    EXPECT_EQ(DateTime::daylightSavingTA(z.springChangeUtc - 1000), 0);
    EXPECT_EQ(DateTime::daylightSavingTA(z.springChangeUtc), kHourMs);
    EXPECT_EQ(DateTime::daylightSavingTA(z.autumnChangeUtc - 1000), kHourMs);
    EXPECT_EQ(DateTime::daylightSavingTA(z.autumnChangeUtc), 0);
    // The instant is truncated to whole seconds, so the last millisecond before the change is still
    // standard time.
    EXPECT_EQ(DateTime::daylightSavingTA(z.springChangeUtc - 1), 0);
    EXPECT_EQ(DateTime::localTime(z.springChangeUtc - 1000), z.springChangeUtc - 1000 + z.standardOffset);
    EXPECT_EQ(DateTime::localTime(z.springChangeUtc), z.springChangeUtc + z.standardOffset + kHourMs);
}

TEST_P(DateTimeZoneTest, LocalToUtcAcrossChanges) {
    const ZoneChanges& z = GetParam();
    DATE_REQUIRE_ZONE(z.zone);
    DateTestZone zone(z.zone);
    // The local wall clock reads this at the spring change (before it jumps one hour ahead).
    double springLocal = z.springChangeUtc + z.standardOffset;
    // Just before the skipped hour, and times after it, map back to themselves.
    EXPECT_EQ(DateTime::utc(springLocal - 60000), z.springChangeUtc - 60000);
    EXPECT_EQ(DateTime::utc(springLocal + kHourMs), z.springChangeUtc);
    EXPECT_EQ(DateTime::utc(springLocal + 2 * kHourMs), z.springChangeUtc + kHourMs);
    // Inside the skipped hour: moved one hour forward (02:30 reads as 03:30).
    EXPECT_EQ(DateTime::utc(springLocal + 30 * 60000), z.springChangeUtc + 30 * 60000);
    EXPECT_EQ(DateTime::localTime(DateTime::utc(springLocal + 30 * 60000)), springLocal + kHourMs + 30 * 60000);
    // The local wall clock reads this just after the autumn change (after it went one hour back).
    double autumnLocal = z.autumnChangeUtc + z.standardOffset;
    // The hour shown twice gives its later (standard-time) instant, not the summer-time one an hour before.
    EXPECT_EQ(DateTime::utc(autumnLocal), z.autumnChangeUtc);
    EXPECT_EQ(DateTime::utc(autumnLocal + 30 * 60000), z.autumnChangeUtc + 30 * 60000);
    // Around the twice-shown hour everything maps back to itself.
    EXPECT_EQ(DateTime::utc(autumnLocal - 60000), z.autumnChangeUtc - kHourMs - 60000);
    EXPECT_EQ(DateTime::utc(autumnLocal + kHourMs), z.autumnChangeUtc + kHourMs);
}

INSTANTIATE_TEST_SUITE_P(Zones, DateTimeZoneTest,
                         ::testing::Values(
                             // 2021-03-28T01:00Z and 2021-10-31T01:00Z.
                             ZoneChanges{"Europe/Berlin", kHourMs, 1616893200000, 1635642000000},
                             // 2021-03-14T07:00Z and 2021-11-07T06:00Z.
                             ZoneChanges{"America/New_York", -5 * kHourMs, 1615705200000, 1636264800000}),
                         [](const ::testing::TestParamInfo<ZoneChanges>& info) {
                             return info.index == 0 ? std::string("Berlin") : std::string("NewYork");
                         });

TEST(DateTimeTest, CurrentTimeReadsTheWallClockInWholeMilliseconds) {
    double before = platform::dateNowMillis();
    for (uint32_t jitter : {0u, 200u}) {
        double now = DateTime::currentTime(jitter);
        EXPECT_EQ(now, std::floor(now));
        EXPECT_GE(now, before);
        EXPECT_LE(now, platform::dateNowMillis());
    }
}

}  // namespace
}  // namespace vexcore
