/*
 * Checks the texts that DateFormatter makes from a time value, with the layout chosen by
 * DateFormat or by a plain index. Local layouts depend on the process's time zone, so a
 * DateTestZone has to be alive before a local text is made or a local time is built. Most
 * expectations are literal texts; the last test instead feeds the text to DateParser and compares
 * the instant that comes back. Invalid times, unknown layout indexes and unclipped times have
 * tests of their own.
 */
#include "tests/support/NumberConstants.h"
#include "vm/builtins/DateFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/vm/builtins/DateTestZone.h"
#include "vm/builtins/DateFields.h"
#include "vm/builtins/DateParser.h"

namespace vexcore {
namespace {

using lumio::testing::kNaN;

// The text is copied within this one expression, while the object returned by the formatter is
// still alive.
std::string format(double time, DateFormat layout) { return std::string(DateFormatter::format(time, layout).view()); }

// Months count from 0, so 0 is January. The result depends on the zone in force at the moment of
// the call.
double localDate(double year, double month, double date, double hours, double minutes, double seconds = 0) {
    return DateFields::componentDate({year, month, date, hours, minutes, seconds}, DateZone::local);
}

TEST(DateFormatterTest, EveryLayoutInBerlin) {
    // Must come before the zone is set: with the data missing, the texts would be made in UTC and
    // the +0100 expectations would fail instead of the test being skipped.
    DATE_REQUIRE_ZONE("Europe/Berlin");
    DateTestZone zone("Europe/Berlin");
    const double t = 1294227296000;  // 2011-01-05T11:34:56Z
    EXPECT_EQ(format(t, DateFormat::full), "Wed Jan 5 12:34:56 GMT+0100 2011");
    EXPECT_EQ(format(t, DateFormat::date), "Wed Jan 5 2011");
    EXPECT_EQ(format(t, DateFormat::time), "12:34:56 GMT+0100");
    EXPECT_EQ(format(t, DateFormat::locale), "Wed Jan 5 2011 12:34:56 PM");
    EXPECT_EQ(format(t, DateFormat::localeDate), "Wed Jan 5 2011");
    EXPECT_EQ(format(t, DateFormat::localeTime), "12:34:56 PM");
    EXPECT_EQ(format(t, DateFormat::utc), "Wed Jan 5 11:34:56 2011 UTC");
}

TEST(DateFormatterTest, OffsetsOfSeveralZones) {
    struct Row {
        const char* zone;
        double time;
        const char* full;
    };
    const double summer = 1625414709000;  // 2021-07-04T16:05:09Z, a Sunday
    const double winter = 1610280000000;  // 2021-01-10T12:00:00Z, a Sunday
    // The sign covers hours and minutes together. St John's in winter is 3 h 30 min behind, so
    // 12:00 becomes 08:30 and the offset reads -0330; rounding -3.5 hours down would give -04
    // instead.
    const Row rows[] = {
        {"UTC", summer, "Sun Jul 4 16:05:09 GMT+0000 2021"},
        {"Europe/Berlin", summer, "Sun Jul 4 18:05:09 GMT+0200 2021"},
        {"America/New_York", summer, "Sun Jul 4 12:05:09 GMT-0400 2021"},
        {"America/New_York", winter, "Sun Jan 10 07:00:00 GMT-0500 2021"},
        {"Asia/Kolkata", summer, "Sun Jul 4 21:35:09 GMT+0530 2021"},
        {"America/St_Johns", winter, "Sun Jan 10 08:30:00 GMT-0330 2021"},
        {"America/St_Johns", summer, "Sun Jul 4 13:35:09 GMT-0230 2021"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zone);
        // Passes over this row alone, so the remaining zones are still checked.
        if (!DateTestZone::available(row.zone)) continue;
        DateTestZone zone(row.zone);
        EXPECT_EQ(format(row.time, DateFormat::full), row.full);
    }
}

TEST(DateFormatterTest, TwelveHourClock) {
    DATE_REQUIRE_ZONE("Europe/Berlin");
    DateTestZone zone("Europe/Berlin");
    struct Row {
        double hours, minutes, seconds;
        const char* text;
    };
    // Hours 0 and 12 both show as 12, with AM and PM telling them apart; 13 becomes 01, padded to
    // two digits.
    const Row rows[] = {
        {0, 5, 0, "12:05:00 AM"},  {11, 0, 0, "11:00:00 AM"}, {12, 5, 0, "12:05:00 PM"},
        {13, 0, 1, "01:00:01 PM"}, {23, 59, 59, "11:59:59 PM"},
    };
    for (const Row& row : rows) {
        double t = localDate(2011, 0, 5, row.hours, row.minutes, row.seconds);
        EXPECT_EQ(format(t, DateFormat::localeTime), row.text);
        EXPECT_EQ(format(t, DateFormat::locale), std::string("Wed Jan 5 2011 ") + row.text);
    }
}

TEST(DateFormatterTest, YearsAtTheEdges) {
    // 0001-01-01 minus one second is the last second of year 0; one more year back is year -1.
    EXPECT_EQ(format(-62167219201000, DateFormat::utc), "Fri Dec 31 23:59:59 -1 UTC");
    // Years are not padded. This instant lies 1827 days after the start of year 0 (years 0 to 4,
    // of which 0 and 4 are leap), so the year prints as 5.
    EXPECT_EQ(format(-62009366400000, DateFormat::utc), "Sat Jan 1 00:00:00 5 UTC");
    EXPECT_EQ(format(8.64e15, DateFormat::utc), "Sat Sep 13 00:00:00 275760 UTC");
    EXPECT_EQ(format(-8.64e15, DateFormat::utc), "Tue Apr 20 00:00:00 -271821 UTC");
}

TEST(DateFormatterTest, InvalidDatesAndUnknownLayouts) {
    for (double bad : {kNaN, std::numeric_limits<double>::infinity()}) {
        for (int32_t index = 0; index <= 6; ++index) {
            EXPECT_EQ(DateFormatter::format(bad, index).view(), "Invalid Date");
        }
    }
    // Time 0 is valid, so the empty result comes from the index alone. An unknown layout gives no
    // text, not "Invalid Date".
    EXPECT_TRUE(DateFormatter::format(0, 7).empty());
    EXPECT_TRUE(DateFormatter::format(0, -1).empty());
}

TEST(DateFormatterTest, UnclippedTimesStayWithinTheText) {
    DateTestZone zone("UTC");
    // Component dates are not clipped, so enormous time values reach the formatter.
    for (double date : {1e12, 1e17, 1e290}) {
        // Even 1e290 days times 86400000 ms is about 8.64e297, still below the largest double, so
        // the time stays finite.
        double t = DateFields::componentDate({2000, 0, date}, DateZone::utc);
        ASSERT_TRUE(std::isfinite(t));
        for (int32_t index = 0; index <= 6; ++index) {
            std::string text(DateFormatter::format(t, index).view());
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text, "Invalid Date");
        }
    }
    // 1e12 days are about 2737907006 years; added to 2000 they give a year too large for a signed
    // 32-bit integer.
    EXPECT_EQ(format(DateFields::componentDate({2000, 0, 1e12}, DateZone::utc), DateFormat::utc),
              "Sat Dec 27 00:00:00 2737909006 UTC");
}

TEST(DateFormatterTest, TextsReadBackToTheSameInstant) {
    for (const char* name : {"Europe/Berlin", "America/New_York", "Asia/Kolkata", "UTC"}) {
        SCOPED_TRACE(name);
        if (!DateTestZone::available(name)) continue;
        DateTestZone zone(name);
        // Whole seconds, because the layouts carry no milliseconds and could not read back to a
        // finer instant.
        for (double t : {1294227296000.0, 1625414709000.0, 0.0, -2208988800000.0, 4102444799000.0}) {
            SCOPED_TRACE(t);
            EXPECT_EQ(DateParser::parse(format(t, DateFormat::full)), t);
            EXPECT_EQ(DateParser::parse(format(t, DateFormat::utc)), t);
            EXPECT_EQ(DateParser::parse(format(t, DateFormat::locale)), t);
            // The offset is in minutes and negative east of Greenwich: Berlin in winter gives -60,
            // and -60 * -60000 adds one hour.
            const double local = t + DateFields::get(t, static_cast<int32_t>(DateFieldIndex::timezoneOffset)) * -60000;
            // The date layout drops the time of day, so it reads back as local midnight. For
            // 12:34:56 in Berlin, 45296000 ms are taken off t.
            const double localMidnight = t - DateTime::timeWithinDay(local);
            EXPECT_EQ(DateParser::parse(format(t, DateFormat::date)), localMidnight);
        }
    }
}

}  // namespace
}  // namespace vexcore
