// The natives of Date: the script half passes its receiver, a component or layout index, or its
// arguments as they came; the calendar work is in DateFields, DateFormatter and DateParser.
#include <array>

#include "builtin_glue.h"
#include "vm/builtins/DateClass.h"
#include "vm/builtins/DateFields.h"
#include "vm/builtins/DateFormatter.h"
#include "vm/builtins/DateObject.h"
#include "vm/builtins/DateTime.h"
#include "vm/core/MethodEnv.h"
#include "vm/core/String.h"
#include "vm/core/VmCore.h"

namespace vexcore {

namespace {

// Serves the named getters, whose index is fixed in code, so the answer of 0 for an index outside
// the table cannot arise here. An invalid date gives NaN.
double component(DateObject* self, DateFieldIndex index) {
    return DateFields::get(self->time(), static_cast<int32_t>(index));
}

// The setter family: converts the arguments that land in slots first .. milliseconds, then stores and
// answers the new time value.
double setComponents(MethodEnv* env, DateObject* self, DateSlot first, DateZone zone, const Atom* args, int32_t count) {
    // Seven slots are enough for the longest setter, which starts at the year. One starting at
    // hours (4) has a limit of 7 - 4 + 1 = 4, so a fifth argument is never converted and any
    // effect of converting it never happens.
    std::array<double, 7> values{};
    const int32_t used = std::min(count, DateFields::setterArgumentLimit(first));
    for (int32_t i = 0; i < used; ++i) values[static_cast<size_t>(i)] = env->core()->atomToNumber(args[i]);
    // The current time is read after the conversions, so a change that a conversion makes to this
    // date is what the new components build on. Only the converted prefix is passed: slots past it
    // count as missing and keep their current values, whereas the whole array would set them to 0.
    const double time = DateFields::set(self->time(), first, zone, std::span<const double>(values.data(), used));
    // The result of set is already clipped, as setTime requires. NaN is stored like any other
    // result and leaves the date invalid.
    self->setTime(time);
    return time;
}

}  // namespace

double Date_LS3_valueOf(MethodEnv*, DateObject* self) { return self->time(); }

double Date__setTime(MethodEnv*, DateObject* self, double value) {
    // The number comes straight from the script and the object stores what it is given, so it is
    // clipped here: NaN, infinite and out-of-range values become NaN, and -0 becomes +0. The
    // stored value is returned, which may differ from the argument.
    self->setTime(DateTime::timeClip(value));
    return self->time();
}

// The index is the script's own and is not checked here; get answers 0 for one outside its table.
double Date__get(MethodEnv*, DateObject* self, int32_t index) { return DateFields::get(self->time(), index); }

String* Date__toString(MethodEnv* env, DateObject* self, int32_t index) {
    // An unknown index yields empty text and so an empty string, not an error. The layouts are
    // ASCII, so each char is one Latin-1 character.
    const DateFormatter::Text text = DateFormatter::format(self->time(), index);
    return env->core()->newStringLatin1(text.view().data(), static_cast<int32_t>(text.view().size()));
}

double Date_LS3_getUTCFullYear(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcFullYear); }
// Months count from 0 but dates from 1: 5 January gives month 0 and date 5.
double Date_LS3_getUTCMonth(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcMonth); }
double Date_LS3_getUTCDate(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcDate); }
double Date_LS3_getUTCDay(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcDay); }
double Date_LS3_getUTCHours(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcHours); }
double Date_LS3_getUTCMinutes(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcMinutes); }
double Date_LS3_getUTCSeconds(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::utcSeconds); }
double Date_LS3_getUTCMilliseconds(MethodEnv*, DateObject* self) {
    return component(self, DateFieldIndex::utcMilliseconds);
}
// From here the components are those of local time, so near midnight even the year can differ from
// the UTC getters: 23:30 UTC on 31 December is already 1 January one hour east.
double Date_LS3_getFullYear(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::fullYear); }
double Date_LS3_getMonth(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::month); }
double Date_LS3_getDate(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::date); }
double Date_LS3_getDay(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::day); }
double Date_LS3_getHours(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::hours); }
double Date_LS3_getMinutes(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::minutes); }
double Date_LS3_getSeconds(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::seconds); }
double Date_LS3_getMilliseconds(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::milliseconds); }
// The sign is the reverse of the printed zone: one hour east of UTC gives -60 here and +0100 in
// the text.
double Date_LS3_getTimezoneOffset(MethodEnv*, DateObject* self) {
    return component(self, DateFieldIndex::timezoneOffset);
}
double Date_LS3_getTime(MethodEnv*, DateObject* self) { return component(self, DateFieldIndex::time); }

// Up to seven arguments are converted, but only year, month and date take effect; a NaN among the
// other four still makes the date invalid. A year of 99 stays 99.
double Date__setFullYear(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::year, DateZone::local, rest, restCount);
}
double Date__setMonth(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::month, DateZone::local, rest, restCount);
}
double Date__setDate(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::date, DateZone::local, rest, restCount);
}
// One call can set the whole time of day; with only the hours given, minutes, seconds and
// milliseconds keep their local values.
double Date__setHours(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::hours, DateZone::local, rest, restCount);
}
double Date__setMinutes(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::minutes, DateZone::local, rest, restCount);
}
double Date__setSeconds(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::seconds, DateZone::local, rest, restCount);
}
double Date__setMilliseconds(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::milliseconds, DateZone::local, rest, restCount);
}
// The UTC setters use the same slots and limits as the local ones; only the zone differs in which
// components are read and missing ones kept.
double Date__setUTCFullYear(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::year, DateZone::utc, rest, restCount);
}
double Date__setUTCMonth(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::month, DateZone::utc, rest, restCount);
}
double Date__setUTCDate(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::date, DateZone::utc, rest, restCount);
}
double Date__setUTCHours(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::hours, DateZone::utc, rest, restCount);
}
double Date__setUTCMinutes(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::minutes, DateZone::utc, rest, restCount);
}
double Date__setUTCSeconds(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::seconds, DateZone::utc, rest, restCount);
}
// This is the last slot, so the limit is 7 - 7 + 1 = 1 and only the first argument is converted.
double Date__setUTCMilliseconds(MethodEnv* env, DateObject* self, Atom* rest, int32_t restCount) {
    return setComponents(env, self, DateSlot::milliseconds, DateZone::utc, rest, restCount);
}

double Date_static_parse(MethodEnv* env, ClassClosure*, Atom text) {
    // Any value is read as its text; null reads as "null", which names no date.
    return DateClass::parse(env->core()->atomToString(text));
}

double Date_static_UTC(MethodEnv* env, ClassClosure*, Atom year, Atom month, Atom date, Atom hours, Atom minutes,
                       Atom seconds, Atom ms, Atom*, int32_t) {
    VmCore& vm = *env->core();
    // Braced initialisation runs left to right, so conversions happen in argument order. All seven
    // fields are filled, so the defaults in DateFieldValues play no part and an omitted argument
    // counts as whatever value arrives in its place.
    const DateFieldValues fields{vm.atomToNumber(year),    vm.atomToNumber(month),   vm.atomToNumber(date),
                                 vm.atomToNumber(hours),   vm.atomToNumber(minutes), vm.atomToNumber(seconds),
                                 vm.atomToNumber(ms)};
    // Unlike in the year setters, a year below 100 counts from 1900: 70, 0, 1 with a zero time of
    // day is 1970-01-01, so 0. The result is returned unclipped and no date object stores it.
    return DateFields::componentDate(fields, DateZone::utc);
}

}  // namespace vexcore
