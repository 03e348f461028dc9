#include "vm/builtins/DateFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vexcore {

namespace {

constexpr int32_t kLocalOffset = static_cast<int32_t>(DateFieldIndex::fullYear);

// One of the eight components of t, by its UTC index 0 .. 7.
double componentOf(double t, int32_t index) {
    switch (static_cast<DateFieldIndex>(index)) {
        case DateFieldIndex::utcFullYear: return DateTime::yearFromTime(t);
        case DateFieldIndex::utcMonth: return DateTime::monthFromTime(t);
        case DateFieldIndex::utcDate: return DateTime::dateFromTime(t);
        case DateFieldIndex::utcDay: return DateTime::weekDay(t);
        case DateFieldIndex::utcHours: return DateTime::hourFromTime(t);
        case DateFieldIndex::utcMinutes: return DateTime::minFromTime(t);
        case DateFieldIndex::utcSeconds: return DateTime::secFromTime(t);
        default: return DateTime::msFromTime(t);
    }
}

// The setter's component slots, indexed by DateSlot (entry 0 unused).
using Slots = std::array<double, 8>;

double& slot(Slots& slots, DateSlot which) { return slots[static_cast<size_t>(which)]; }

void fillIfUnset(double& value, double current) {
    if (std::isnan(value)) value = current;
}

}  // namespace

double DateFields::get(double time, int32_t index) {
    if (index < 0 || index > static_cast<int32_t>(DateFieldIndex::time)) return 0;
    if (!std::isfinite(time)) return kInvalidTime;
    switch (static_cast<DateFieldIndex>(index)) {
        case DateFieldIndex::time: return time;
        case DateFieldIndex::timezoneOffset: return (time - DateTime::localTime(time)) / DateTime::msPerMinute;
        default: break;
    }
    if (index >= kLocalOffset) return componentOf(DateTime::localTime(time), index - kLocalOffset);
    return componentOf(time, index);
}

double DateFields::set(double time, DateSlot first, DateZone zone, std::span<const double> values) {
    if (first < DateSlot::year || first > DateSlot::milliseconds) return kInvalidTime;
    // Place the values in their slots from `first` on; any NaN among them invalidates the date.
    Slots slots;
    slots.fill(kInvalidTime);
    const size_t count = std::min(values.size(), static_cast<size_t>(setterArgumentLimit(first)));
    for (size_t j = 0; j < count; ++j) {
        if (std::isnan(values[j])) return kInvalidTime;
        slots[static_cast<size_t>(first) + j] = values[j];
    }

    if (first > DateSlot::date) {
        // Time of day: the slots not given keep the current time's components; an invalid date stays
        // invalid because every component of NaN is NaN.
        double t = DateTime::toZone(time, zone);
        fillIfUnset(slot(slots, DateSlot::hours), DateTime::hourFromTime(t));
        fillIfUnset(slot(slots, DateSlot::minutes), DateTime::minFromTime(t));
        fillIfUnset(slot(slots, DateSlot::seconds), DateTime::secFromTime(t));
        fillIfUnset(slot(slots, DateSlot::milliseconds), DateTime::msFromTime(t));
        double result = DateTime::makeDate(
            DateTime::day(t),
            DateTime::makeTime(slot(slots, DateSlot::hours), slot(slots, DateSlot::minutes),
                               slot(slots, DateSlot::seconds), slot(slots, DateSlot::milliseconds)));
        return DateTime::timeClip(DateTime::fromZone(result, zone));
    }

    // Calendar date: an invalid date only becomes valid when a year is given, starting from the epoch
    // (read as a time in the given zone).
    double t;
    if (std::isnan(time)) {
        if (std::isnan(slot(slots, DateSlot::year))) return kInvalidTime;
        t = 0;
    } else {
        t = DateTime::toZone(time, zone);
    }
    fillIfUnset(slot(slots, DateSlot::year), DateTime::yearFromTime(t));
    fillIfUnset(slot(slots, DateSlot::month), DateTime::monthFromTime(t));
    fillIfUnset(slot(slots, DateSlot::date), DateTime::dateFromTime(t));
    double result = DateTime::makeDate(
        DateTime::makeDay(slot(slots, DateSlot::year), slot(slots, DateSlot::month), slot(slots, DateSlot::date)),
        DateTime::timeWithinDay(t));
    return DateTime::timeClip(DateTime::fromZone(result, zone));
}

double DateFields::componentDate(const DateFieldValues& values, DateZone zone) {
    double year = values.year < 100 ? values.year + 1900 : values.year;
    double result =
        DateTime::makeDate(DateTime::makeDay(year, values.month, values.date),
                           DateTime::makeTime(values.hours, values.minutes, values.seconds, values.milliseconds));
    return DateTime::fromZone(result, zone);
}

}  // namespace vexcore
