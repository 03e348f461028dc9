#include "services/sql/engine/SqlDate.h"

#include <sqlite3.h>

#include <cmath>

namespace lumio {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;
// Noon to midnight: Julian days begin at noon.
constexpr int64_t kHalfDayMilliseconds = 43200000;
// The engine's range of day numbers in milliseconds: 4713 BC to the end of 9999.
constexpr int64_t kLastJulianMillisecond = 464269060799999;

}  // namespace

double julianDayOfParts(const SqlDateParts& parts) {
    int year = parts.year;
    int month = parts.month;
    if (month <= 2) {
        --year;
        month += 12;
    }
    int centuries = year / 100;
    int gregorian = 2 - centuries + centuries / 4;
    int yearDays = 36525 * (year + 4716) / 100;
    int monthDays = 306001 * (month + 1) / 10000;
    auto dayStart = static_cast<int64_t>((yearDays + monthDays + parts.day + gregorian - 1524.5) * kMillisecondsPerDay);
    // The time of day in whole milliseconds, so that every millisecond comes back as it went in.
    int64_t time = int64_t{parts.hours} * 3600000 + int64_t{parts.minutes} * 60000 +
                   std::llround((parts.seconds + parts.milliseconds / 1000.0) * 1000);
    return double(dayStart + time) / kMillisecondsPerDay;
}

std::optional<SqlDateParts> sqlite3_julian_day_to_parts(double julianDay) {
    if (!std::isfinite(julianDay)) return std::nullopt;
    double scaled = julianDay * kMillisecondsPerDay + 0.5;
    if (scaled < 0 || scaled >= double(kLastJulianMillisecond + 1)) return std::nullopt;
    auto milliseconds = static_cast<int64_t>(scaled);

    SqlDateParts parts;
    int dayNumber = int((milliseconds + kHalfDayMilliseconds) / kMillisecondsPerDay);
    int alpha = int((dayNumber - 1867216.25) / 36524.25);
    int a = dayNumber + 1 + alpha - alpha / 4;
    int b = a + 1524;
    int c = int((b - 122.1) / 365.25);
    int d = (36525 * (c & 32767)) / 100;
    int e = int((b - d) / 30.6001);
    int monthStart = int(30.6001 * e);
    parts.day = b - d - monthStart;
    parts.month = e < 14 ? e - 1 : e - 13;
    parts.year = parts.month > 2 ? c - 4716 : c - 4715;

    // The time of day from the whole milliseconds, not from a fraction of seconds, which would lose
    // a millisecond to rounding.
    int64_t ofDay = (milliseconds + kHalfDayMilliseconds) % kMillisecondsPerDay;
    parts.hours = int(ofDay / 3600000);
    parts.minutes = int(ofDay / 60000 % 60);
    parts.seconds = int(ofDay / 1000 % 60);
    parts.milliseconds = int(ofDay % 1000);
    return parts;
}

int sqlite3_bind_date(sqlite3_stmt* statement, int index, const SqlDateParts& parts) {
    return sqlite3_bind_double(statement, index, julianDayOfParts(parts));
}

std::optional<double> julianDayOfText(sqlite3_stmt* julianDay, std::string_view text) {
    std::optional<double> day;
    if (sqlite3_bind_text(julianDay, 1, text.data(), int(text.size()), SQLITE_STATIC) == SQLITE_OK &&
        sqlite3_step(julianDay) == SQLITE_ROW && sqlite3_column_type(julianDay, 0) != SQLITE_NULL)
        day = sqlite3_column_double(julianDay, 0);
    sqlite3_reset(julianDay);
    sqlite3_clear_bindings(julianDay);
    return day;
}

}  // namespace lumio
