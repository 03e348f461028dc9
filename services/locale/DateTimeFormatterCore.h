#pragma once

#include "services/locale/ServiceLocale.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The platform date formatter handle, as the platform declares it.
typedef void* UDateFormat;

namespace lumio::locale {

// The style codes of a date-time formatter; each names a platform style except custom, which formats
// by the stored pattern.
enum class DateTimeStyle : int32_t { Custom = 0, Long = 1, Short = 2, None = 3, Medium = 4 };

// Which list of names getNames reads.
enum class DateTimeNameKind : int32_t {
    Months = 1,
    StandaloneMonths = 2,
    ShortMonths = 3,
    Weekdays = 4,
    ShortWeekdays = 5,
    NarrowWeekdays = 6,
};

// Formats instants by the conventions of the locale resolved for "calendar", by a pair of styles or
// by a pattern, and lists month and weekday names. A platform formatter is kept for the current
// styles and pattern, one in UTC and one in the current zone, and made again when one of them changes.
class DateTimeFormatterCore {
public:
    // A core for `requested` with both styles; status 6 and null when either style is custom.
    [[nodiscard]] static DateTimeFormatterCore* create(const LocaleRecord* requested, DateTimeStyle dateStyle,
                                                       DateTimeStyle timeStyle, GlobalizationStatus* status);
    ~DateTimeFormatterCore();
    DateTimeFormatterCore(const DateTimeFormatterCore&) = delete;
    DateTimeFormatterCore& operator=(const DateTimeFormatterCore&) = delete;

    [[nodiscard]] const ServiceLocale& locale() const { return locale_; }
    [[nodiscard]] DateTimeStyle dateStyle() const { return dateStyle_; }
    [[nodiscard]] DateTimeStyle timeStyle() const { return timeStyle_; }

    // Stores both styles and empties the pattern; status 6 and no change when either is custom.
    void setStyles(DateTimeStyle dateStyle, DateTimeStyle timeStyle, GlobalizationStatus* status);
    // Checks and stores a pattern (status 3 and no change when it is too long or holds a letter that
    // is no pattern letter); over-long letter runs are cut and an open quote closed, with -127. Both
    // styles become custom.
    void setPattern(std::u16string_view pattern, GlobalizationStatus* status);
    // The stored pattern when the styles are custom (the status untouched), else the platform's pattern
    // for the styles.
    [[nodiscard]] std::u16string pattern(GlobalizationStatus* status);

    // The instant `millis` (whole seconds since 1970 UTC) in UTC or in the current time zone.
    [[nodiscard]] std::u16string format(double millis, bool utc, GlobalizationStatus* status);
    // The names of one kind in the platform's order; status 11 when the platform has none.
    [[nodiscard]] std::vector<std::u16string> names(DateTimeNameKind kind, GlobalizationStatus* status);
    // The first day of the week, 0 for Sunday.
    [[nodiscard]] int32_t firstWeekday(GlobalizationStatus* status);

private:
    DateTimeFormatterCore() = default;
    // The platform formatter for the current settings in UTC or the current zone; null with status 11.
    UDateFormat* formatter(bool utc, GlobalizationStatus* status);
    void dropFormatters();

    DateTimeStyle dateStyle_ = DateTimeStyle::Long;
    DateTimeStyle timeStyle_ = DateTimeStyle::Long;
    std::u16string pattern_;
    ServiceLocale locale_;
    // The kept platform formatters, in the default zone and in UTC.
    UDateFormat* localFormatter_ = nullptr;
    UDateFormat* utcFormatter_ = nullptr;
    // The count of the device's zone changes when the local formatter opened.
    uint64_t localZoneChanges_ = 0;
};

} // namespace lumio::locale
