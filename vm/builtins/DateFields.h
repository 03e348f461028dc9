#pragma once

#include <cstdint>
#include <span>

#include "vm/builtins/DateTime.h"

namespace vexcore {

// The component reads of a time value, by the index the script half passes to its getter native.
enum class DateFieldIndex : int32_t {
    utcFullYear = 0,
    utcMonth = 1,  // 0 = January
    utcDate = 2,   // 1 .. 31
    utcDay = 3,    // 0 = Sunday
    utcHours = 4,
    utcMinutes = 5,
    utcSeconds = 6,
    utcMilliseconds = 7,
    // The same eight components of local time.
    fullYear = 8,
    month = 9,
    date = 10,
    day = 11,
    hours = 12,
    minutes = 13,
    seconds = 14,
    milliseconds = 15,
    timezoneOffset = 16,  // minutes, positive west of UTC
    time = 17,
};

// The positions of the components a setter writes, from the year (1) to the milliseconds (7).
enum class DateSlot : int32_t { year = 1, month, date, hours, minutes, seconds, milliseconds };

// Date components, as a constructor or the UTC function receives them (already converted to numbers).
struct DateFieldValues {
    double year;
    double month;
    double date = 1;
    double hours = 0;
    double minutes = 0;
    double seconds = 0;
    double milliseconds = 0;
};

// Reading and writing the components of a time value: the logic under the Date getters, setters,
// constructor and UTC function, free of script objects so that those natives only convert arguments.
class DateFields {
public:
    // The component named by index (a DateFieldIndex value); NaN for an invalid date, 0 for an index
    // outside the table.
    [[nodiscard]] static double get(double time, int32_t index);

    // How many arguments a setter starting at `first` converts: those beyond the milliseconds slot are
    // ignored unconverted.
    [[nodiscard]] static constexpr int32_t setterArgumentLimit(DateSlot first) {
        return static_cast<int32_t>(DateSlot::milliseconds) - static_cast<int32_t>(first) + 1;
    }

    // The time value after setting components, starting at slot `first`, to `values` (the converted
    // arguments in order; at most setterArgumentLimit(first) of them are read). A NaN value makes the date
    // invalid. Values that land outside the setter's group (date fields for the time setters, time fields
    // for the date setters) are checked for NaN but otherwise unused. Missing components keep their
    // current values in the given zone. The result is clipped; the caller stores it.
    [[nodiscard]] static double set(double time, DateSlot first, DateZone zone, std::span<const double> values);

    // The time value of components read in the given zone: what the constructor with two or more
    // arguments stores (local) and what the UTC function returns (utc). A year below 100 (negative and
    // fractional years included) is taken as 1900 plus the year, as two-digit years are written; the year
    // setters never do this. Not clipped.
    [[nodiscard]] static double componentDate(const DateFieldValues& values, DateZone zone);
};

}  // namespace vexcore
