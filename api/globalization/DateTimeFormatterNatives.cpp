// The native half of lumio.globalization::DateTimeFormatter: styles and patterns, formatting of dates
// and the month and weekday names, over the date-time formatter core.
#include "api_constants.h"
#include "api_glue.h"
#include "player/vm/NativeBinding.h"
#include "services/locale/AvailableLocaleNames.h"
#include "api/globalization/GlobalizationObjects.h"
#include "services/locale/GlobalizationStrings.h"
#include "vm/builtins/DateObject.h"
#include "vm/builtins/DateTime.h"
#include "vm/builtins/VectorClass.h"
#include "vm/core/ClassClosure.h"
#include "vm/core/String.h"
#include "vm/core/StringUtf8Buffer.h"
#include "vm/runtime/Toplevel.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace vexcore {

namespace {

using lumio::locale::DateTimeNameKind;
using lumio::locale::DateTimeStyle;

// The style texts by code.
struct DateTimeStyleName {
    DateTimeStyle style;
    std::string_view text;
};

// Searched in both directions: text to code for arguments, code to text for the style getters. The
// first match wins, so each code and each text should appear once. A style without a row is
// refused as an argument and reads back as empty text.
constexpr DateTimeStyleName kDateTimeStyleNames[] = {
    {DateTimeStyle::Custom, api_constants::DateTimeStyle::CUSTOM},
    {DateTimeStyle::Long, api_constants::DateTimeStyle::LONG},
    {DateTimeStyle::Short, api_constants::DateTimeStyle::SHORT},
    {DateTimeStyle::None, api_constants::DateTimeStyle::NONE},
    {DateTimeStyle::Medium, api_constants::DateTimeStyle::MEDIUM},
};

// The years the formatter accepts.
constexpr double kFirstFormattedYear = 1601;
// Both bounds are inclusive: 1601 and 30827 are formatted, 1600 and 30828 are refused.
constexpr double kLastFormattedYear = 30827;

// Turns a style text into its code by exact, case-sensitive match. An unknown text ends in an
// argument error; nothing is returned after the throw, so that call must not come back.
DateTimeStyle dateTimeStyleArgument(Toplevel& toplevel, String* text)
{
    const StringUtf8Buffer utf8(text);
    for (const auto& entry : kDateTimeStyleNames) {
        if (entry.text == utf8.c_str()) {
            return entry.style;
        }
    }
    toplevel.throwArgumentError(ErrorId::ParameterNotAccepted, "DateTimeFormatterStyle");
}

// The reverse of dateTimeStyleArgument. A code without a row gives an empty view instead of an
// error.
std::string_view dateTimeStyleText(DateTimeStyle style)
{
    for (const auto& entry : kDateTimeStyleNames) {
        if (entry.style == style) {
            return entry.text;
        }
    }
    return {};
}

// The name list a style and context read: months by both, weekdays by the style alone.
DateTimeNameKind dateTimeNameKind(Toplevel& toplevel, String* nameStyle, String* context, bool months)
{
    lumio::native::checkNull(toplevel, nameStyle, "nameStyle");
    lumio::native::checkNull(toplevel, context, "context");
    const StringUtf8Buffer styleText(nameStyle);
    const StringUtf8Buffer contextText(context);
    // The views point into the two buffers above, so those must stay named locals; a view of a
    // temporary buffer would dangle after its statement.
    const std::string_view style = styleText.c_str();
    const std::string_view where = contextText.c_str();
    // The context is checked even where it does not affect the choice: weekdays with style "full"
    // and an unknown context are still refused.
    const bool knownContext = where == "standalone" || where == "format";
    // Stays empty for an unknown style, which the check at the end turns into the error.
    std::optional<DateTimeNameKind> kind;
    if (style == "full") {
        // Only full month names depend on the context: "format" gives Months, "standalone" gives
        // StandaloneMonths. An unknown context also lands on StandaloneMonths here, but is
        // rejected below.
        kind = months ? (where == "format" ? DateTimeNameKind::Months : DateTimeNameKind::StandaloneMonths)
                      : DateTimeNameKind::Weekdays;
    } else if (style == "longAbbreviation") {
        // For months, both abbreviation styles give ShortMonths; only weekdays distinguish them,
        // as ShortWeekdays and NarrowWeekdays.
        kind = months ? DateTimeNameKind::ShortMonths : DateTimeNameKind::ShortWeekdays;
    } else if (style == "shortAbbreviation") {
        kind = months ? DateTimeNameKind::ShortMonths : DateTimeNameKind::NarrowWeekdays;
    }
    // One error covers a bad style and a bad context. Past this point the optional holds a value
    // and may be dereferenced.
    if (!knownContext || !kind) {
        toplevel.throwArgumentError(ErrorId::ParameterNotAccepted, "invalid style or context");
    }
    return *kind;
}

// Shared by the month and weekday getters. Bad arguments throw before a list is made, while a
// failure in the core only shows in the status, and the script gets whatever names were returned.
Atom dateTimeNames(MethodEnv* env, DateTimeFormatterObject* self, String* nameStyle, String* context, bool months)
{
    Toplevel& toplevel = *env->toplevel();
    const DateTimeNameKind kind = dateTimeNameKind(toplevel, nameStyle, context, months);
    auto* vectors = static_cast<VectorClass*>(toplevel.builtinClass(BuiltinClassId::Vector));
    // The Vector.<String> starts with length 0 and grows by one with each write below. The indexes
    // must run upwards without gaps, so that each write goes to the current end.
    ScriptObject* list = vectors->newVectorOf(toplevel.builtinClass(BuiltinClassId::String), 0);
    const auto names = self->core->names(kind, &self->status);
    for (std::size_t index = 0; index < names.size(); ++index) {
        list->setUintProperty(static_cast<uint32_t>(index), stringAtom(unitsString(env, names[index])));
    }
    return list->toAtom();
}

}  // namespace

// The instance starts without a core. The methods below use the core without testing it, so
// DateTimeFormatter_ctor has to complete first.
ScriptObject* DateTimeFormatterObject::createInstance(ClassClosure* classObject)
{
    DispatchTable* instances = classObject->instanceTable();
    return new (classObject->gc(), instances->traits())
        DateTimeFormatterObject(instances, classObject->prototypePtr());
}

void DateTimeFormatter_ctor(MethodEnv* env, DateTimeFormatterObject* self, String* requestedLocaleIDName,
                            String* dateStyle, String* timeStyle)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, requestedLocaleIDName, "requestedLocaleIDName");
    lumio::native::checkNull(toplevel, dateStyle, "dateStyle");
    lumio::native::checkNull(toplevel, timeStyle, "timeStyle");
    // Both styles are resolved before the status is reset or a core is made, so an unknown style
    // throws with the object still unchanged.
    const DateTimeStyle dateCode = dateTimeStyleArgument(toplevel, dateStyle);
    const DateTimeStyle timeCode = dateTimeStyleArgument(toplevel, timeStyle);
    self->status = lumio::locale::status::NoError;
    const lumio::locale::LocaleRecordPtr requested(
        lumio::locale::LocaleRecord::create(StringUtf8Buffer(requestedLocaleIDName).c_str(), &self->status));
    if (requested != nullptr) {
        self->core.reset(
            lumio::locale::DateTimeFormatterCore::create(requested.get(), dateCode, timeCode, &self->status));
    }
    // A missing record and a failed core both end here as one script error, which keeps an object
    // without a core from leaving the constructor.
    if (self->core == nullptr) {
        lumio::native::checkNull(toplevel, nullptr, "Constructor Failed");
    }
}

String* DateTimeFormatter_get_lastOperationStatus(MethodEnv* env, DateTimeFormatterObject* self)
{
    return globalizationStatusString(env, self->status);
}

String* DateTimeFormatter_get_requestedLocaleIDName(MethodEnv* env, DateTimeFormatterObject* self)
{
    return serviceLocaleName(env, &self->core->locale(), true);
}

String* DateTimeFormatter_get_actualLocaleIDName(MethodEnv* env, DateTimeFormatterObject* self)
{
    return serviceLocaleName(env, &self->core->locale(), false);
}

void DateTimeFormatter_setDateTimeStyles(MethodEnv* env, DateTimeFormatterObject* self, String* dateStyle,
                                         String* timeStyle)
{
    Toplevel& toplevel = *env->toplevel();
    lumio::native::checkNull(toplevel, dateStyle, "dateStyle");
    lumio::native::checkNull(toplevel, timeStyle, "timeStyle");
    // Both texts are translated before the core is called. If the time style is unknown, the date
    // style is not changed either.
    const DateTimeStyle dateCode = dateTimeStyleArgument(toplevel, dateStyle);
    const DateTimeStyle timeCode = dateTimeStyleArgument(toplevel, timeStyle);
    self->core->setStyles(dateCode, timeCode, &self->status);
}

String* DateTimeFormatter_getDateStyle(MethodEnv* env, DateTimeFormatterObject* self)
{
    return localeTextString(env, dateTimeStyleText(self->core->dateStyle()));
}

String* DateTimeFormatter_getTimeStyle(MethodEnv* env, DateTimeFormatterObject* self)
{
    return localeTextString(env, dateTimeStyleText(self->core->timeStyle()));
}

void DateTimeFormatter_setDateTimePattern(MethodEnv* env, DateTimeFormatterObject* self, String* pattern)
{
    lumio::native::checkNull(*env->toplevel(), pattern, "pattern");
    self->core->setPattern(stringUnits(pattern), &self->status);
}

// Reading the pattern hands the status to the core as well, so this getter can replace the result
// of an earlier operation.
String* DateTimeFormatter_getDateTimePattern(MethodEnv* env, DateTimeFormatterObject* self)
{
    return unitsString(env, self->core->pattern(&self->status));
}

String* DateTimeFormatter_formatImplementation(MethodEnv* env, DateTimeFormatterObject* self, Atom dateTime, bool utc)
{
    // A value that is not an object and an object that is not a Date both become null, so one
    // check reports them under the same argument name.
    auto* date = isObjectAtom(dateTime) ? dynamic_cast<DateObject*>(atomObject(dateTime)) : nullptr;
    lumio::native::checkNull(*env->toplevel(), date, "dateTime");
    // The date's components in the zone, milliseconds dropped; an invalid date reads as year 0.
    const DateZone zone = utc ? DateZone::utc : DateZone::local;
    const double time = date->time();
    const double zoned = DateTime::toZone(time, zone);
    // Comparisons with NaN are false, so a NaN year would slip through the range test below.
    // Reading it as 0 makes 0 < 1601 true, and the date is refused.
    const double year = std::isnan(zoned) ? 0 : DateTime::yearFromTime(zoned);
    if (year < kFirstFormattedYear || year > kLastFormattedYear) {
        // An unsupported year does not throw: the script gets an empty string and finds the reason
        // in lastOperationStatus.
        self->status = lumio::locale::status::IllegalArgumentError;
        return localeTextString(env, "");
    }
    // The milliseconds are removed from the zoned time, which is then converted back. In UTC, a
    // time of 1500 gives 1500 - 500 = 1000: still a millisecond value, only cut to a whole second.
    const double seconds = DateTime::fromZone(zoned - DateTime::msFromTime(zoned), zone);
    // The same utc choice goes to the core, so the text is written for the zone in which the year
    // was checked.
    return unitsString(env, self->core->format(seconds, utc, &self->status));
}

Atom DateTimeFormatter_getMonthNames(MethodEnv* env, DateTimeFormatterObject* self, String* nameStyle, String* context)
{
    return dateTimeNames(env, self, nameStyle, context, true);
}

Atom DateTimeFormatter_getWeekdayNames(MethodEnv* env, DateTimeFormatterObject* self, String* nameStyle,
                                       String* context)
{
    return dateTimeNames(env, self, nameStyle, context, false);
}

// The core also receives the status here, so this query counts as an operation of its own.
int32_t DateTimeFormatter_getFirstWeekday(MethodEnv* /*env*/, DateTimeFormatterObject* self)
{
    return self->core->firstWeekday(&self->status);
}

Atom DateTimeFormatter_static_getAvailableLocaleIDNames(MethodEnv* env, ClassClosure* /*cls*/)
{
    return availableLocaleIdNames(env, "calendar", "DateTimeFormatter.getAvailableLocaleIDNames");
}

}  // namespace vexcore
