#pragma once

#include <cstdint>
#include <limits>

namespace vexcore {

// The time value of an invalid date.
inline constexpr double kInvalidTime = std::numeric_limits<double>::quiet_NaN();

// Whether date components are read as local wall-clock time or as UTC.
enum class DateZone { local, utc };

// The arithmetic of time values: a time value is a double counting milliseconds since
// 1970-01-01T00:00:00 UTC (proleptic Gregorian calendar, no leap seconds), or NaN for an invalid date.
// Every function takes and gives doubles; a NaN or infinite input gives NaN wherever a result could not
// be defined otherwise. Nothing here is cached: local offsets are asked of the platform at each use, so
// a change of the process's time zone shows at once.
class DateTime {
public:
    static constexpr double msPerSecond = 1000;
    static constexpr double msPerMinute = 60000;
    static constexpr double msPerHour = 3600000;
    static constexpr double msPerDay = 86400000;
    // The largest magnitude a stored (clipped) time value may have.
    static constexpr double maxTimeValue = 8.64e15;

    // The days before the first of each month, and the year's length as the last entry.
    static constexpr int32_t cumulativeDays[2][13] = {
        {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
        {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
    };

    [[nodiscard]] static double day(double t);
    // t modulo one day, never negative.
    [[nodiscard]] static double timeWithinDay(double t);
    // 0 = Sunday.
    [[nodiscard]] static double weekDay(double t);

    [[nodiscard]] static bool isLeapYear(double year);
    [[nodiscard]] static double dayFromYear(double year);
    [[nodiscard]] static double timeFromYear(double year);
    // The year y with timeFromYear(y) <= t < timeFromYear(y + 1).
    [[nodiscard]] static double yearFromTime(double t);
    // The month, 0 = January.
    [[nodiscard]] static double monthFromTime(double t);
    // The day of the month, 1 .. 31.
    [[nodiscard]] static double dateFromTime(double t);
    [[nodiscard]] static double hourFromTime(double t);
    [[nodiscard]] static double minFromTime(double t);
    [[nodiscard]] static double secFromTime(double t);
    [[nodiscard]] static double msFromTime(double t);

    // The local standard offset from UTC now (summer time left out), in milliseconds.
    [[nodiscard]] static double localTZA();
    // One hour in milliseconds when the local rules mark the instant t as summer time, else 0.
    [[nodiscard]] static double daylightSavingTA(double t);
    // UTC time value to local wall-clock time.
    [[nodiscard]] static double localTime(double t);
    // Local wall-clock time to a UTC time value. A local time inside the hour skipped when summer time
    // starts is moved one hour forward; a local time that occurs twice when it ends gives the later one.
    [[nodiscard]] static double utc(double localT);
    [[nodiscard]] static double toZone(double t, DateZone zone) { return zone == DateZone::local ? localTime(t) : t; }
    [[nodiscard]] static double fromZone(double t, DateZone zone) { return zone == DateZone::local ? utc(t) : t; }

    [[nodiscard]] static double makeTime(double hours, double minutes, double seconds, double ms);
    // Month overflow carries into the year. NaN when any argument is not finite or the resulting year
    // lies outside the 32-bit integer range.
    [[nodiscard]] static double makeDay(double year, double month, double date);
    [[nodiscard]] static double makeDate(double day, double time);
    // NaN outside +-maxTimeValue; otherwise the integer part, with -0 turned into +0.
    [[nodiscard]] static double timeClip(double t);

    // The current time value from the wall clock. A non-zero jitter (microseconds) is split at a random
    // point and busy-waited around the clock reading, so that scripts cannot time the reading precisely.
    [[nodiscard]] static double currentTime(uint32_t clockJitterMicros);
    // The same around a reading of the given clock (milliseconds), unrounded.
    [[nodiscard]] static double currentTime(uint32_t clockJitterMicros, double (*clock)());
};

}  // namespace vexcore
