/*
 * Checks how DateFields splits a time into components, builds one from components and replaces
 * some of them. Times are doubles in milliseconds since 1970 UTC, and NaN stands for an invalid
 * date. Tests that depend on local time first set up a Berlin DateTestZone, which has to outlive
 * their local conversions. Many local results are compared with instants built by utcDate, so an
 * error in the zone handling cannot cancel itself out.
 */
#include "tests/support/NumberConstants.h"
#include "vm/builtins/DateFields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "tests/vm/builtins/DateTestZone.h"

namespace vexcore {
namespace {

using lumio::testing::kNaN;
constexpr double kHour = DateTime::msPerHour;
constexpr const char* kBerlin = "Europe/Berlin";

// Months count from 0, and omitted parts mean the first of the month at midnight. Seconds and
// milliseconds cannot be passed, so callers add them: + 56789 means 56.789 seconds.
double localDate(double year, double month, double date = 1, double hours = 0, double minutes = 0) {
    return DateFields::componentDate({year, month, date, hours, minutes}, DateZone::local);
}

double utcDate(double year, double month, double date = 1, double hours = 0, double minutes = 0) {
    return DateFields::componentDate({year, month, date, hours, minutes}, DateZone::utc);
}

// The number of values matters: the first goes into the slot named by first and the others into
// the slots after it, so month with -1, 31 sets the month and the date.
double set(double time, DateSlot first, DateZone zone, std::initializer_list<double> values) {
    std::vector<double> list(values);
    return DateFields::set(time, first, zone, list);
}

// NaN equals NaN here.
void expectTime(double actual, double expected) {
    // NaN is unequal even to itself, so EXPECT_EQ would fail on an expected invalid date. A NaN
    // where a number is expected still fails in the other branch.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
    } else {
        EXPECT_EQ(actual, expected);
    }
}

TEST(DateFieldsTest, GetterTableInBerlinWinter) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    // 2011-01-05T23:34:56.789Z, Wednesday; local time is already Thursday 00:34:56.789.
    const double t = 1294270496789;
    // Indices 0 to 7 are the UTC year, month, date, weekday, hours, minutes, seconds and
    // milliseconds; 8 to 15 are the same in local time. Then come the offset in minutes and the
    // time itself. 23:34 UTC plus one hour passes midnight, so the local date is 6 and the weekday
    // 4.
    const double expected[] = {2011, 0, 5, 3, 23, 34, 56, 789, 2011, 0, 6, 4, 0, 34, 56, 789, -60, t};
    for (int32_t index = 0; index <= 17; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(DateFields::get(t, index), expected[index]);
        // An invalid date reads as NaN at each of the indices, the offset and the time included.
        EXPECT_TRUE(std::isnan(DateFields::get(kNaN, index)));
    }
    // An index outside 0 to 17 gives 0, even for a valid date.
    EXPECT_EQ(DateFields::get(t, 18), 0);
    EXPECT_EQ(DateFields::get(t, -1), 0);
}

TEST(DateFieldsTest, TimezoneOffsetFollowsSummerTime) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    const auto offset = static_cast<int32_t>(DateFieldIndex::timezoneOffset);
    // The offset is UTC minus local time, so a zone ahead of UTC is negative: one hour in winter
    // gives -60, two in summer give -120.
    EXPECT_EQ(DateFields::get(utcDate(2021, 0, 15), offset), -60);
    EXPECT_EQ(DateFields::get(utcDate(2021, 6, 15), offset), -120);
}

TEST(DateFieldsTest, ComponentDateTwoDigitYears) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    const auto fullYear = static_cast<int32_t>(DateFieldIndex::fullYear);
    // Years below 100, negative and fractional ones included, count from 1900.
    EXPECT_EQ(localDate(5, 0), localDate(1905, 0));
    EXPECT_EQ(DateFields::get(localDate(-1, 0), fullYear), 1899);
    EXPECT_EQ(DateFields::get(localDate(99.5, 0), fullYear), 1999);
    // 100 is the first year taken as it stands.
    EXPECT_EQ(DateFields::get(localDate(100, 0), fullYear), 100);
    EXPECT_EQ(DateFields::get(localDate(0, 0), fullYear), 1900);
    // Local midnight of 1905-01-01 is 23:00 UTC the day before.
    EXPECT_EQ(localDate(1905, 0), utcDate(1904, 11, 31, 23));
    EXPECT_EQ(utcDate(5, 0), utcDate(1905, 0));
    EXPECT_EQ(utcDate(2000, 0), 946684800000);
    // Not clipped: far beyond the stored range, but a number.
    EXPECT_GT(utcDate(2000, 0, 1e12), 8.64e15);
    EXPECT_TRUE(std::isnan(utcDate(kNaN, 0)));
}

TEST(DateFieldsTest, ComponentDateInTheSkippedHourMovesForward) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    // 2021-03-28 02:30 does not exist in Berlin: it reads as 03:30 CEST, 01:30Z.
    EXPECT_EQ(localDate(2021, 2, 28, 2, 30), utcDate(2021, 2, 28, 1, 30));
    // 03:30 is summer time, two hours ahead, so it is the same instant as the skipped 02:30. An
    // hour before the change 01:30 is one hour ahead, which gives 00:30Z.
    EXPECT_EQ(localDate(2021, 2, 28, 3, 30), utcDate(2021, 2, 28, 1, 30));
    EXPECT_EQ(localDate(2021, 2, 28, 1, 30), utcDate(2021, 2, 28, 0, 30));
}

TEST(DateFieldsTest, SetterArgumentLimits) {
    // The limit counts the slots from the first one down to milliseconds: seven from the year,
    // five from the date, one for milliseconds alone.
    EXPECT_EQ(DateFields::setterArgumentLimit(DateSlot::year), 7);
    EXPECT_EQ(DateFields::setterArgumentLimit(DateSlot::date), 5);
    EXPECT_EQ(DateFields::setterArgumentLimit(DateSlot::milliseconds), 1);
}

TEST(DateFieldsTest, SettersOnInvalidDates) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    // Noon exactly, with no milliseconds, which is why setting them to 5 below must give t + 5.
    const double t = utcDate(2011, 0, 5, 12);
    // A NaN argument invalidates the date, also in a slot the setter does not use.
    expectTime(set(t, DateSlot::month, DateZone::local, {kNaN}), kNaN);
    expectTime(set(t, DateSlot::date, DateZone::local, {1, kNaN}), kNaN);
    expectTime(set(t, DateSlot::year, DateZone::utc, {2000, 0, 1, kNaN}), kNaN);
    // Beyond the milliseconds slot arguments are ignored.
    expectTime(set(t, DateSlot::milliseconds, DateZone::utc, {5, kNaN}), t + 5);
    // Only a year revives an invalid date, from local midnight of January 1st.
    expectTime(set(kNaN, DateSlot::month, DateZone::local, {3}), kNaN);
    expectTime(set(kNaN, DateSlot::hours, DateZone::local, {3}), kNaN);
    expectTime(set(kNaN, DateSlot::year, DateZone::local, {2000}), localDate(2000, 0));
    // The values after the year are used on an invalid date too: 5 gives June, and the missing
    // date becomes the 1st.
    expectTime(set(kNaN, DateSlot::year, DateZone::utc, {2000, 5}), utcDate(2000, 5));
    // No arguments on a valid date change nothing.
    expectTime(set(t, DateSlot::month, DateZone::local, {}), t);
}

TEST(DateFieldsTest, SettersKeepTheOtherComponents) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    // 2011-01-05 12:34:56.789 local.
    const double t = localDate(2011, 0, 5, 12, 34) + 56789;
    struct Row {
        DateSlot first;
        DateZone zone;
        std::vector<double> values;
        double expected;
    };
    // Values out of range carry over. February 29 of 2001 becomes March 1, month 14 is March of
    // the next year, date 0 is the last day of the month before, hour 25 is 01:00 the next day,
    // and 1000 milliseconds on 56 seconds make 57000.
    const Row rows[] = {
        {DateSlot::year, DateZone::local, {2012}, localDate(2012, 0, 5, 12, 34) + 56789},
        {DateSlot::year, DateZone::local, {2001, 1, 29}, localDate(2001, 2, 1, 12, 34) + 56789},
        {DateSlot::month, DateZone::local, {14}, localDate(2012, 2, 5, 12, 34) + 56789},
        {DateSlot::month, DateZone::local, {-1, 31}, localDate(2010, 11, 31, 12, 34) + 56789},
        {DateSlot::date, DateZone::local, {0}, localDate(2010, 11, 31, 12, 34) + 56789},
        {DateSlot::hours, DateZone::local, {25}, localDate(2011, 0, 6, 1, 34) + 56789},
        {DateSlot::hours, DateZone::local, {1, 2, 3, 4}, localDate(2011, 0, 5, 1, 2) + 3004},
        {DateSlot::minutes, DateZone::local, {-1}, localDate(2011, 0, 5, 11, 59) + 56789},
        {DateSlot::seconds, DateZone::local, {0, 0}, localDate(2011, 0, 5, 12, 34)},
        {DateSlot::milliseconds, DateZone::local, {1000}, localDate(2011, 0, 5, 12, 34) + 57000},
        // UTC setters read UTC components: 11:34 UTC.
        {DateSlot::hours, DateZone::utc, {0}, utcDate(2011, 0, 5, 0, 34) + 56789},
        {DateSlot::date, DateZone::utc, {31}, utcDate(2011, 0, 31, 11, 34) + 56789},
        // The full year is taken as given: no 1900 for small years.
        {DateSlot::year, DateZone::utc, {5},
         DateTime::makeDate(DateTime::makeDay(5, 0, 5), DateTime::makeTime(11, 34, 56, 789))},
        {DateSlot::year, DateZone::utc, {0, 1, 29},
         DateTime::makeDate(DateTime::makeDay(0, 1, 29), DateTime::makeTime(11, 34, 56, 789))},
        // Results are clipped.
        {DateSlot::year, DateZone::utc, {300000}, kNaN},
        {DateSlot::date, DateZone::utc, {1e9}, kNaN},
    };
    for (const Row& row : rows) {
        // Names the failing row by slot number and first value, so a row needs at least one value.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(row.first) << " " << row.values[0]);
        expectTime(DateFields::set(t, row.first, row.zone, row.values), row.expected);
    }
    const auto fullYear = static_cast<int32_t>(DateFieldIndex::utcFullYear);
    EXPECT_EQ(DateFields::get(set(t, DateSlot::year, DateZone::utc, {5}), fullYear), 5);
    // Local components sit eight indices after their UTC counterparts, so this reads the local
    // year. 99 stays 99, where componentDate would make it 1999.
    EXPECT_EQ(DateFields::get(set(t, DateSlot::year, DateZone::local, {99}), fullYear + 8), 99);
}

TEST(DateFieldsTest, LocalSettersAcrossSummerTime) {
    DATE_REQUIRE_ZONE(kBerlin);
    DateTestZone zone(kBerlin);
    // Moving a winter 12:00 into July keeps 12:00 on the local clock, an hour less of UTC offset.
    const double winterNoon = localDate(2021, 0, 10, 12);
    const double summer = set(winterNoon, DateSlot::month, DateZone::local, {6});
    EXPECT_EQ(summer, utcDate(2021, 6, 10, 10));
    // Setting the hour into the skipped hour moves it forward.
    const double changeDay = localDate(2021, 2, 28, 0);
    EXPECT_EQ(set(changeDay, DateSlot::hours, DateZone::local, {2, 30}), utcDate(2021, 2, 28, 1, 30));
    EXPECT_EQ(DateFields::get(set(changeDay, DateSlot::hours, DateZone::local, {2, 30}),
                              static_cast<int32_t>(DateFieldIndex::hours)),
              3);
    // The UTC setters ignore the zone entirely.
    EXPECT_EQ(set(utcDate(2021, 2, 28, 0), DateSlot::hours, DateZone::utc, {2, 30}), utcDate(2021, 2, 28, 2, 30));
    // Noon is 11:00Z in January and 10:00Z in July, so the distance is the whole days between the
    // two dates less one hour.
    EXPECT_EQ(summer - winterNoon, utcDate(2021, 6, 10) - utcDate(2021, 0, 10) - kHour);
}

}  // namespace
}  // namespace vexcore
