#pragma once

#include <cstddef>
#include <cstdint>

#include "vm/core/NumberText.h"

namespace vexcore {

// The text layouts of a time value, by the index the script half passes to its formatting native.
enum class DateFormat : int32_t {
    full = 0,        // "Wed Jan 5 12:34:56 GMT+0100 2011"
    date = 1,        // "Wed Jan 5 2011"
    time = 2,        // "12:34:56 GMT+0100"
    locale = 3,      // "Wed Jan 5 2011 12:34:56 PM"
    localeDate = 4,  // as date
    localeTime = 5,  // "12:34:56 PM"
    utc = 6,         // "Wed Jan 5 11:34:56 2011 UTC"
};

// Writes a time value as ASCII text. Every layout but utc shows local time.
class DateFormatter {
public:
    // Room for the longest layout with the longest numbers an unclipped time value can produce.
    using Text = NumberText<96>;

    // "Invalid Date" for an invalid (NaN or infinite) time; empty text for an index outside the layouts.
    [[nodiscard]] static Text format(double time, int32_t index);
    [[nodiscard]] static Text format(double time, DateFormat layout) {
        return format(time, static_cast<int32_t>(layout));
    }
};

}  // namespace vexcore
