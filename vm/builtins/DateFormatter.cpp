/*
 * Turns a time value into one of seven fixed ASCII layouts. The time is first shifted into the
 * zone to be shown and split into numeric fields; a writer with a fixed buffer then appends names,
 * digits and punctuation in the order the layout asks for. Clock and printed zone come from the
 * same shifted time, so they agree. Word order and spelling matter beyond display, because
 * DateParser reads these layouts back.
 */
#include "vm/builtins/DateFormatter.h"

#include <cmath>
#include <string_view>

#include "vm/builtins/DateNames.h"
#include "vm/builtins/DateTime.h"
#include "vm/core/NumericUtil.h"

namespace vexcore {

namespace {

// The components a layout shows, read in one zone.
struct ShownFields {
    double year;
    double month;
    double date;
    double weekDay;
    double hours;
    double minutes;
    double seconds;
    // Minutes east of UTC, truncated toward zero (0 for the UTC layout).
    double offsetMinutes;

    // zoneTime must already be shifted: the field functions know no zone, so an unshifted time in
    // a local layout would print UTC hours beside a local offset.
    static ShownFields of(double zoneTime, double offsetMinutes) {
        return {DateTime::yearFromTime(zoneTime), DateTime::monthFromTime(zoneTime), DateTime::dateFromTime(zoneTime),
                DateTime::weekDay(zoneTime),      DateTime::hourFromTime(zoneTime),  DateTime::minFromTime(zoneTime),
                DateTime::secFromTime(zoneTime),  offsetMinutes};
    }
};

// Appends to a fixed buffer; the layouts never exceed it (see Text), and anything beyond is dropped.
class DateTextWriter {
public:
    void put(char c) {
        if (length_ < DateFormatter::Text::capacity) buffer_[length_++] = c;
    }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    // An integer in decimal without leading zeros, "-" for negative values.
    void integer(double value) { put(NumericUtil::doubleToText(DoubleToTextMode::shortest, 15, value).view()); }
    // Exactly two decimal digits (the last two of larger values).
    void twoDigits(double value) {
        // Truncation, absolute value and remainder bring the value into 0 to 99 before the cast,
        // so both characters are digits: 7 gives "07", 105 gives "05".
        double lastTwo = std::fmod(std::fabs(std::trunc(value)), 100);
        int digits = static_cast<int>(lastTwo);
        put(static_cast<char>('0' + digits / 10));
        put(static_cast<char>('0' + digits % 10));
    }

    // "Wed Jan 5"
    void weekDayMonthDate(const ShownFields& fields) {
        put(DateNames::weekDay(static_cast<int32_t>(fields.weekDay)));
        put(' ');
        put(DateNames::month(static_cast<int32_t>(fields.month)));
        put(' ');
        integer(fields.date);
    }
    // "12:34:56" with the given hours.
    void clock(double hours, const ShownFields& fields) {
        twoDigits(hours);
        put(':');
        twoDigits(fields.minutes);
        put(':');
        twoDigits(fields.seconds);
    }
    // "GMT+0100"
    void zone(const ShownFields& fields) {
        put("GMT");
        // The sign is written apart from the magnitude so that hours and minutes are both split
        // from a positive number: -90 gives '-', then 01 and 30, so "GMT-0130".
        put(fields.offsetMinutes < 0 ? '-' : '+');
        double magnitude = std::fabs(fields.offsetMinutes);
        twoDigits(std::trunc(magnitude / 60));
        twoDigits(std::fmod(magnitude, 60));
    }
    // "12:34:56 PM": 12-hour hours, 0 shown as 12.
    void clock12(const ShownFields& fields) {
        // Hour 0 becomes 12 AM, 12 stays 12 PM and 13 becomes 01 PM. The suffix needs the 24-hour
        // value, since the remainder no longer tells morning from afternoon.
        double hours12 = std::fmod(fields.hours, 12);
        clock(hours12 == 0 ? 12 : hours12, fields);
        put(' ');
        put(fields.hours >= 12 ? 'P' : 'A');
        put('M');
    }

    [[nodiscard]] DateFormatter::Text text() const { return DateFormatter::Text(std::string_view(buffer_, length_)); }

private:
    char buffer_[DateFormatter::Text::capacity];
    size_t length_ = 0;
};

}  // namespace

DateFormatter::Text DateFormatter::format(double time, int32_t index) {
    // This test comes first, so an unknown index gives empty text even for an invalid date, and
    // the cast below meets only declared layouts.
    if (index < static_cast<int32_t>(DateFormat::full) || index > static_cast<int32_t>(DateFormat::utc)) return {};
    if (!std::isfinite(time)) return Text("Invalid Date");

    const auto layout = static_cast<DateFormat>(index);
    ShownFields fields;
    if (layout == DateFormat::utc) {
        fields = ShownFields::of(time, 0);
    } else {
        double local = DateTime::localTime(time);
        // The difference holds both the standard offset and daylight saving: 3600000 ms is 60
        // minutes, shown as +0100.
        fields = ShownFields::of(local, std::trunc((local - time) / DateTime::msPerMinute));
    }

    DateTextWriter out;
    switch (layout) {
        case DateFormat::full:
            out.weekDayMonthDate(fields);
            out.put(' ');
            out.clock(fields.hours, fields);
            out.put(' ');
            out.zone(fields);
            out.put(' ');
            out.integer(fields.year);
            break;
        case DateFormat::date:
        case DateFormat::localeDate:
            out.weekDayMonthDate(fields);
            out.put(' ');
            out.integer(fields.year);
            break;
        case DateFormat::time:
            out.clock(fields.hours, fields);
            out.put(' ');
            out.zone(fields);
            break;
        case DateFormat::locale:
            out.weekDayMonthDate(fields);
            out.put(' ');
            out.integer(fields.year);
            out.put(' ');
            out.clock12(fields);
            break;
        case DateFormat::localeTime:
            out.clock12(fields);
            break;
        case DateFormat::utc:
            out.weekDayMonthDate(fields);
            out.put(' ');
            out.clock(fields.hours, fields);
            out.put(' ');
            out.integer(fields.year);
            // This suffix makes the parser read the clock as UTC; without it the text would be
            // taken as local time.
            out.put(" UTC");
            break;
    }
    return out.text();
}

}  // namespace vexcore
