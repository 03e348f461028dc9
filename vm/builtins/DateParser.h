#pragma once

#include <string_view>

namespace vexcore {

// Reads a date written as text: the layouts the formatter writes (the full, locale and UTC ones read back
// to the same instant, to the second; the date-only ones to local midnight), "month/day/year" dates with two- or four-digit years, and
// free combinations of a three-letter month name, a day number, a year, an "h:mm[:ss]" time with an
// optional AM/PM, three-letter day names, "GMT" (ignored), "UTC" (the time is UTC) and "+hhmm"/"-hhmm"
// offsets. Two-digit years are 1900 plus the year. The result is not clipped: the caller clips it when it
// stores it.
class DateParser {
public:
    // The time value the text names, or NaN when it names none.
    [[nodiscard]] static double parse(std::u16string_view text);
    // The same for 8-bit (Latin-1) text.
    [[nodiscard]] static double parse(std::string_view latin1);
};

}  // namespace vexcore
