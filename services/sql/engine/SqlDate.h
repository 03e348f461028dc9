#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct sqlite3_stmt;

namespace lumio {

// A calendar date and time of day, month 1-12, as the engine's date functions count them.
struct SqlDateParts {
    int year = 0;
    int month = 1;
    int day = 1;
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int milliseconds = 0;

    bool operator==(const SqlDateParts&) const = default;
};

// The Julian day number of the parts in the engine's date arithmetic: whole milliseconds from the
// day count (a day is 86,400,000 ms).
[[nodiscard]] double julianDayOfParts(const SqlDateParts& parts);

// The parts of a Julian day number, rounded to the nearest millisecond; none outside the engine's
// range of days (years -4713 to 9999) or for a value that is not finite.
[[nodiscard]] std::optional<SqlDateParts> sqlite3_julian_day_to_parts(double julianDay);

// Binds the Julian day number of the parts to a parameter as a floating value. Fails as the engine's
// bind calls fail (a running statement, an index out of range). The caller keeps the date mark.
[[nodiscard]] int sqlite3_bind_date(sqlite3_stmt* statement, int index, const SqlDateParts& parts);

// The Julian day number the engine's julianday function gives a text, none when the text is no date,
// by a prepared "SELECT julianday(?1)" (left reset, its binding cleared).
[[nodiscard]] std::optional<double> julianDayOfText(sqlite3_stmt* julianDay, std::string_view text);

}  // namespace lumio
