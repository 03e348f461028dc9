/*
 * Formats instants and lists calendar names with ICU, from either a pair of styles or a checked
 * pattern. Setters only store the settings; a platform formatter opens on the first call that
 * needs it and is then kept, one for local time and one for UTC. Changing the styles or the
 * pattern closes both, and a change of the device's zone replaces the local one. Platform
 * patterns, names and the first weekday are read from the local formatter.
 */
#include "services/locale/DateTimeFormatterCore.h"

#include "services/locale/PlatformTextBuffer.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <atomic>
#include <string>

#include "platform/os/TimeZone.h"

#include <new>

namespace lumio::locale {

namespace {

// The longest pattern kept, in UTF-16 units without the terminator.
constexpr std::size_t kDatePatternLimit = 255;

// A pattern letter with the longest run that is kept as written and the length a longer run is cut to.
struct DatePatternLetter {
    char16_t letter;
    uint8_t longestKept;
    uint8_t cutTo;
};

// The two lengths differ only for E and M: five letters are the narrow form and stay, but six or
// more are cut to four, the full name. For the other letters a long run is cut to the longest one
// kept, so "ddd" becomes "dd".
constexpr DatePatternLetter kDatePatternLetters[] = {
    {u'E', 5, 4}, {u'y', 5, 5}, {u'M', 5, 4}, {u'd', 2, 2}, {u'G', 1, 1}, {u'H', 2, 2}, {u'h', 2, 2},
    {u'K', 2, 2}, {u'k', 2, 2}, {u'm', 2, 2}, {u's', 2, 2}, {u'a', 1, 1}, {u'z', 4, 4}, {u'Z', 4, 4},
    {u'v', 4, 4}, {u'Q', 4, 4}, {u'D', 3, 3}, {u'F', 1, 1}, {u'w', 2, 2}, {u'W', 1, 1}, {u'S', 5, 5},
};

const DatePatternLetter* datePatternLetter(char16_t unit)
{
    for (const auto& entry : kDatePatternLetters) {
        if (entry.letter == unit) {
            return &entry;
        }
    }
    return nullptr;
}

bool isDatePatternAsciiLetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }

UDateFormatStyle platformDateStyle(DateTimeStyle style)
{
    switch (style) {
    case DateTimeStyle::Long: return UDAT_LONG;
    case DateTimeStyle::Short: return UDAT_SHORT;
    case DateTimeStyle::Medium: return UDAT_MEDIUM;
    case DateTimeStyle::Custom:
    case DateTimeStyle::None: break;
    }
    // None and custom both end here, but `formatter` passes UDAT_PATTERN for custom styles and
    // does not ask this function.
    return UDAT_NONE;
}

UDateFormatSymbolType platformNameKind(DateTimeNameKind kind)
{
    switch (kind) {
    case DateTimeNameKind::Months: return UDAT_MONTHS;
    case DateTimeNameKind::StandaloneMonths: return UDAT_STANDALONE_MONTHS;
    case DateTimeNameKind::ShortMonths: return UDAT_SHORT_MONTHS;
    case DateTimeNameKind::Weekdays: return UDAT_WEEKDAYS;
    case DateTimeNameKind::ShortWeekdays: return UDAT_SHORT_WEEKDAYS;
    case DateTimeNameKind::NarrowWeekdays: break;
    }
    return UDAT_STANDALONE_NARROW_WEEKDAYS;
}

// A platform text, status 11 when the platform fails.
template <typename Produce>
std::u16string producedText(int32_t guess, Produce produce, GlobalizationStatus* status)
{
    std::u16string text;
    // The status is written only on failure, so a success does not wipe out an earlier code.
    // `names` relies on this: one failed entry leaves status 11 even if later ones succeed.
    if (!readPlatformText(guess, produce, &text)) {
        *status = status::PlatformAPIFailed;
    }
    return text;
}

} // namespace

DateTimeFormatterCore* DateTimeFormatterCore::create(const LocaleRecord* requested, DateTimeStyle dateStyle,
                                                     DateTimeStyle timeStyle, GlobalizationStatus* status)
{
    // Custom means "format by the stored pattern", and a new core has none; only `setPattern` may
    // bring in that style.
    if (dateStyle == DateTimeStyle::Custom || timeStyle == DateTimeStyle::Custom) {
        *status = status::IllegalArgumentError;
        return nullptr;
    }
    auto* core = new (std::nothrow) DateTimeFormatterCore();
    if (core == nullptr) {
        *status = status::MemoryAllocationError;
        return nullptr;
    }
    if (!ServiceLocale::open(&core->locale_, requested, "calendar", status)) {
        delete core;
        return nullptr;
    }
    core->dateStyle_ = dateStyle;
    core->timeStyle_ = timeStyle;
    return core;
}

DateTimeFormatterCore::~DateTimeFormatterCore() { dropFormatters(); }

void DateTimeFormatterCore::dropFormatters()
{
    // The loop goes over the addresses of the members so that each closed handle is also nulled;
    // `formatter` takes a non-null member as ready for use.
    for (UDateFormat** kept : {&localFormatter_, &utcFormatter_}) {
        if (*kept != nullptr) {
            udat_close(*kept);
            *kept = nullptr;
        }
    }
}

void DateTimeFormatterCore::setStyles(DateTimeStyle dateStyle, DateTimeStyle timeStyle, GlobalizationStatus* status)
{
    if (dateStyle == DateTimeStyle::Custom || timeStyle == DateTimeStyle::Custom) {
        *status = status::IllegalArgumentError;
        return;
    }
    dateStyle_ = dateStyle;
    timeStyle_ = timeStyle;
    pattern_.clear();
    // The kept formatters were opened with the old styles or pattern, so they must go before the
    // next call reads them.
    dropFormatters();
    *status = status::NoError;
}

void DateTimeFormatterCore::setPattern(std::u16string_view pattern, GlobalizationStatus* status)
{
    *status = status::NoError;
    if (pattern.size() > kDatePatternLimit) {
        *status = status::PatternSyntaxError;
        return;
    }
    // This first pass only checks, so a refused pattern leaves the stored settings untouched.
    // Letters within quotes are literal text and are not checked. A doubled quote flips the flag
    // twice and so leaves it as it was.
    bool quoted = false;
    for (const char16_t unit : pattern) {
        if (unit == u'\'') {
            quoted = !quoted;
        } else if (!quoted && isDatePatternAsciiLetter(unit) && datePatternLetter(unit) == nullptr) {
            *status = status::PatternSyntaxError;
            return;
        }
    }
    // Runs of one letter longer than the platform reads are cut to the length it reads.
    std::u16string stored;
    quoted = false;
    // The second pass copies the pattern and shortens letter runs: "EEEEEE d" is stored as "EEEE
    // d" with the fallback warning, while "EEE d" is stored unchanged.
    for (std::size_t index = 0; index < pattern.size();) {
        const char16_t unit = pattern[index];
        // Quoted units get no table entry and are copied one at a time, so a long run inside
        // quotes keeps its length.
        const DatePatternLetter* letter = quoted ? nullptr : datePatternLetter(unit);
        if (letter == nullptr) {
            quoted = unit == u'\'' ? !quoted : quoted;
            stored.push_back(unit);
            ++index;
            continue;
        }
        std::size_t run = 1;
        while (index + run < pattern.size() && pattern[index + run] == unit) {
            ++run;
        }
        if (run > letter->longestKept) {
            stored.append(letter->cutTo, unit);
            *status = status::UsingFallbackWarning;
        } else {
            stored.append(run, unit);
        }
        index += run;
    }
    // The flag is still set when the last quote was never closed: "h 'o" is stored as "h 'o'".
    // Closing takes one more unit, hence the test against the limit.
    if (quoted) {
        if (stored.size() == kDatePatternLimit) {
            stored.clear();
            *status = status::BufferOverflowError;
        } else {
            stored.push_back(u'\'');
            *status = status::UsingFallbackWarning;
        }
    }
    pattern_ = std::move(stored);
    dateStyle_ = DateTimeStyle::Custom;
    timeStyle_ = DateTimeStyle::Custom;
    dropFormatters();
}

namespace {

// The library reads the process's zone once; after a change of the device's zone it is told the new
// one, once per change, before a formatter opens in it.
void followTimeZoneChanges()
{
    // The exchange stores the new count and returns the old one in a single step, so of several
    // callers that bring the same new count only the first goes on to set the zone.
    static std::atomic<uint64_t> followed{0};
    const uint64_t changes = platform::timeZoneChanges();
    if (followed.exchange(changes) == changes) {
        return;
    }
    const std::string name = platform::changedTimeZoneName();
    // Widening byte by byte is right for ASCII zone names, where a byte and a UTF-16 unit have the
    // same value.
    const std::u16string zone(name.begin(), name.end());
    UErrorCode error = U_ZERO_ERROR;
    ucal_setDefaultTimeZone(zone.c_str(), &error);
}

} // namespace

// The status is written only on failure, so callers set it to NoError first. The handle returned
// stays owned by this object: callers must not close it, nor hold it across a change of settings.
UDateFormat* DateTimeFormatterCore::formatter(bool utc, GlobalizationStatus* status)
{
    // The local formatter opens without a zone id, in the platform's default zone, and stays valid
    // until the settings or the device's zone change.
    UDateFormat*& kept = utc ? utcFormatter_ : localFormatter_;
    // Only the local formatter depends on the device's zone; the UTC one is opened with a fixed
    // zone id and needs no such test.
    if (!utc && kept != nullptr && localZoneChanges_ != platform::timeZoneChanges()) {
        udat_close(kept);
        kept = nullptr;
    }
    if (kept != nullptr) {
        return kept;
    }
    // The library's default zone has to be brought up to date before `udat_open`, which takes that
    // default when it gets no zone id. The count is noted so that a later change shows as a
    // mismatch on the next call.
    if (!utc) {
        followTimeZoneChanges();
        localZoneChanges_ = platform::timeZoneChanges();
    }
    static constexpr std::u16string_view kUtcZone = u"UTC";
    const auto& platform = locale_.resolved()->platformLocale();
    // Testing the date style is enough: `setPattern` makes both styles custom, while `create` and
    // `setStyles` refuse custom for either.
    const bool custom = dateStyle_ == DateTimeStyle::Custom;
    UErrorCode error = U_ZERO_ERROR;
    // ICU takes the time style before the date style, the reverse of the order used in this class.
    // For a pattern both must be UDAT_PATTERN.
    kept = udat_open(custom ? UDAT_PATTERN : platformDateStyle(timeStyle_),
                     custom ? UDAT_PATTERN : platformDateStyle(dateStyle_), platform ? platform->c_str() : nullptr,
                     utc ? kUtcZone.data() : nullptr, utc ? static_cast<int32_t>(kUtcZone.size()) : -1,
                     custom ? pattern_.data() : nullptr, custom ? static_cast<int32_t>(pattern_.size()) : 0, &error);
    if (U_FAILURE(error)) {
        // With the member null, the next call tries to open the formatter again.
        kept = nullptr;
        *status = status::PlatformAPIFailed;
        return nullptr;
    }
    return kept;
}

std::u16string DateTimeFormatterCore::pattern(GlobalizationStatus* status)
{
    if (dateStyle_ == DateTimeStyle::Custom) {
        return pattern_;
    }
    *status = status::NoError;
    // Either formatter would give the same pattern, since the zone plays no part in it.
    UDateFormat* platform = formatter(false, status);
    if (platform == nullptr) {
        return {};
    }
    return producedText(
        128, [platform](char16_t* buffer, int32_t capacity, UErrorCode* error) {
            // `false` asks for the standard pattern letters rather than localized ones.
            return udat_toPattern(platform, false, buffer, capacity, error);
        },
        status);
}

std::u16string DateTimeFormatterCore::format(double millis, bool utc, GlobalizationStatus* status)
{
    *status = status::NoError;
    UDateFormat* platform = formatter(utc, status);
    if (platform == nullptr) {
        return {};
    }
    return producedText(
        128, [platform, millis](char16_t* buffer, int32_t capacity, UErrorCode* error) {
            // ICU counts milliseconds from the start of 1970 in UTC, so 86400000 is midnight UTC
            // on 2 January 1970.
            return udat_format(platform, millis, buffer, capacity, nullptr, error);
        },
        status);
}

std::vector<std::u16string> DateTimeFormatterCore::names(DateTimeNameKind kind, GlobalizationStatus* status)
{
    *status = status::NoError;
    std::vector<std::u16string> list;
    UDateFormat* platform = formatter(false, status);
    if (platform == nullptr) {
        return list;
    }
    const UDateFormatSymbolType type = platformNameKind(kind);
    const int32_t count = udat_countSymbols(platform, type);
    if (count <= 0) {
        *status = status::PlatformAPIFailed;
        return list;
    }
    // The platform's weekday lists keep an empty entry before Sunday.
    const bool weekdays = kind == DateTimeNameKind::Weekdays || kind == DateTimeNameKind::ShortWeekdays ||
                          kind == DateTimeNameKind::NarrowWeekdays;
    // A weekday count of 8 gives entries 1 to 7, Sunday first; month lists have no such gap and
    // start at 0.
    for (int32_t index = weekdays ? 1 : 0; index < count; ++index) {
        // An entry is pushed even when its read fails, so the names after it keep their positions.
        list.push_back(producedText(
            64, [platform, type, index](char16_t* buffer, int32_t capacity, UErrorCode* error) {
                return udat_getSymbols(platform, type, index, buffer, capacity, error);
            },
            status));
    }
    return list;
}

int32_t DateTimeFormatterCore::firstWeekday(GlobalizationStatus* status)
{
    *status = status::NoError;
    UDateFormat* platform = formatter(false, status);
    // The calendar belongs to the formatter and is not closed here.
    const UCalendar* calendar = platform != nullptr ? udat_getCalendar(platform) : nullptr;
    if (calendar == nullptr) {
        *status = status::PlatformAPIFailed;
        return 0;
    }
    // ICU numbers the days from Sunday as 1, so a week starting on Monday, 2, gives 1.
    return ucal_getAttribute(calendar, UCAL_FIRST_DAY_OF_WEEK) - 1;
}

} // namespace lumio::locale
