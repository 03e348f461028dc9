#include "vm/builtins/DateTime.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "platform/os/Clocks.h"
#include "platform/os/TimeZone.h"
#include "platform/os/TimingJitter.h"
#include "vm/core/NumericUtil.h"

namespace vexcore {

namespace {

// Enough halvings to narrow the widest possible year range (finite times near the double limit) to one
// year; the search stops earlier once the range is one year or cannot shrink any more.
constexpr int kMaxYearSearchSteps = 1100;

// a modulo b with the sign of b (b > 0): never negative.
double positiveModulo(double a, double b) {
    double r = std::fmod(a, b);
    return r < 0 ? r + b : r;
}

bool allFinite(std::initializer_list<double> values) {
    for (double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

double toInteger(double value) { return NumericUtil::toInteger(value); }

struct MonthAndDate {
    double month;
    double date;
};

MonthAndDate monthAndDateFromTime(double t) {
    if (!std::isfinite(t)) return {kInvalidTime, kInvalidTime};
    double year = DateTime::yearFromTime(t);
    double dayInYear = DateTime::day(t) - DateTime::dayFromYear(year);
    const int32_t* cumulative = DateTime::cumulativeDays[DateTime::isLeapYear(year) ? 1 : 0];
    // The first month whose end lies beyond the day; the last month takes whatever the precision of
    // enormous times leaves over.
    int month = 0;
    while (month < 11 && dayInYear >= cumulative[month + 1]) ++month;
    return {static_cast<double>(month), dayInYear - cumulative[month] + 1};
}

}  // namespace

double DateTime::day(double t) { return std::floor(t / msPerDay); }

double DateTime::timeWithinDay(double t) { return positiveModulo(t, msPerDay); }

double DateTime::weekDay(double t) { return positiveModulo(day(t) + 4, 7); }

bool DateTime::isLeapYear(double year) {
    return std::fmod(year, 4) == 0 && (std::fmod(year, 100) != 0 || std::fmod(year, 400) == 0);
}

double DateTime::dayFromYear(double year) {
    return 365 * (year - 1970) + std::floor((year - 1969) / 4) - std::floor((year - 1901) / 100) +
           std::floor((year - 1601) / 400);
}

double DateTime::timeFromYear(double year) { return dayFromYear(year) * msPerDay; }

double DateTime::yearFromTime(double t) {
    if (!std::isfinite(t)) return kInvalidTime;
    // Every year has 365 or 366 days, which brackets the year from the day count: the low bound's year
    // starts at or before t, and the answer is at most the high bound.
    double days = day(t);
    double low = std::floor(days / (t >= 0 ? 366 : 365)) + 1970;
    double high = std::ceil(days / (t >= 0 ? 365 : 366)) + 1970;
    // Bisect, keeping timeFromYear(low) <= t and the answer at most high.
    for (int step = 0; step < kMaxYearSearchSteps && low < high; ++step) {
        double middle = std::ceil(low + (high - low) / 2);
        // Beyond the precision of doubles the range no longer shrinks; low is as good as any year.
        if (middle <= low || middle > high) break;
        if (timeFromYear(middle) <= t) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

double DateTime::monthFromTime(double t) { return monthAndDateFromTime(t).month; }

double DateTime::dateFromTime(double t) { return monthAndDateFromTime(t).date; }

double DateTime::hourFromTime(double t) { return positiveModulo(std::floor(t / msPerHour), 24); }

double DateTime::minFromTime(double t) { return positiveModulo(std::floor(t / msPerMinute), 60); }

double DateTime::secFromTime(double t) { return positiveModulo(std::floor(t / msPerSecond), 60); }

double DateTime::msFromTime(double t) { return positiveModulo(t, msPerSecond); }

double DateTime::localTZA() { return platform::localTZA(); }

double DateTime::daylightSavingTA(double t) { return platform::daylightSavingTA(t); }

double DateTime::localTime(double t) { return t + localTZA() + daylightSavingTA(t); }

double DateTime::utc(double localT) {
    double standardOffset = localTZA();
    double u = localT - standardOffset;
    double summerTime = daylightSavingTA(u);
    // Standard time at the candidate instant: the candidate is the answer.
    if (summerTime == 0) return u;
    // Summer time at the candidate but not an hour before it: the local time lies in the skipped hour
    // (or just after it), and moves forward by the hour that was skipped.
    if (daylightSavingTA(u - msPerHour) == 0) return localT + msPerHour - standardOffset - summerTime;
    return localT - standardOffset - summerTime;
}

double DateTime::makeTime(double hours, double minutes, double seconds, double ms) {
    if (!allFinite({hours, minutes, seconds, ms})) return kInvalidTime;
    return toInteger(hours) * msPerHour + toInteger(minutes) * msPerMinute + toInteger(seconds) * msPerSecond +
           toInteger(ms);
}

double DateTime::makeDay(double year, double month, double date) {
    if (!allFinite({year, month, date})) return kInvalidTime;
    double y = toInteger(year);
    double m = toInteger(month);
    double dt = toInteger(date);
    // Whole years of the month count carry into the year; the rest picks the month.
    double monthInYear = positiveModulo(m, 12);
    double carriedYear = y + std::floor(m / 12);
    // The year must be a 32-bit integer; a larger one names no date that a time value could hold.
    if (carriedYear < std::numeric_limits<int32_t>::min() || carriedYear > std::numeric_limits<int32_t>::max()) {
        return kInvalidTime;
    }
    const int32_t* cumulative = cumulativeDays[isLeapYear(carriedYear) ? 1 : 0];
    return dayFromYear(carriedYear) + cumulative[static_cast<int>(monthInYear)] + dt - 1;
}

double DateTime::makeDate(double day, double time) {
    if (!allFinite({day, time})) return kInvalidTime;
    double result = toInteger(day) * msPerDay + toInteger(time);
    // A product beyond the double range is no time value.
    return std::isfinite(result) ? result : kInvalidTime;
}

double DateTime::timeClip(double t) {
    if (!std::isfinite(t) || std::fabs(t) > maxTimeValue) return kInvalidTime;
    // Adding +0 turns a negative zero into +0.
    return toInteger(t) + 0.0;
}

double DateTime::currentTime(uint32_t clockJitterMicros) { return currentTime(clockJitterMicros, platform::dateNowMillis); }

double DateTime::currentTime(uint32_t clockJitterMicros, double (*clock)()) {
    if (clockJitterMicros == 0) return clock();
    uint32_t before = 0;
    uint32_t after = 0;
    platform::randomDelaySplit(clockJitterMicros, before, after);
    platform::spinWaitTicks(before);
    const double now = clock();
    platform::spinWaitTicks(after);
    return now;
}

}  // namespace vexcore
