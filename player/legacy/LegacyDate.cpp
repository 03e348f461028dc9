#include "player/legacy/LegacyDate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/gc/SystemAlloc.h"
#include "platform/os/Clocks.h"
#include "platform/os/TimeZone.h"
#include "player/core/CorePlayer.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/LegacyValueConversions.h"
#include "player/legacy/ScriptObject.h"
#include "player/legacy/natives/LegacyObjectNatives.h"
#include "player/legacy/natives/NativeCallRecord.h"
#include "vm/builtins/DateNames.h"
#include "vm/builtins/DateTime.h"
#include "vm/core/VmCore.h"

namespace lumio {

namespace {

using vexcore::DateTime;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr int kMaxArguments = 7;

// ---- Time zone -----------------------------------------------------------------------------------------

// The local standard offset plus the daylight adjustment, both taken at the instant t.
double localOffsetAt(double t) { return platform::standardOffsetAtMillis(t) + platform::daylightSavingAtMillis(t); }

double toLocal(double t) { return t + localOffsetAt(t); }

// Local time back to UTC: the standard offset at the local value, then the daylight adjustment at the
// instant that gives.
double fromLocal(double local) {
    const double standard = local - platform::standardOffsetAtMillis(local);
    return standard - platform::daylightSavingAtMillis(standard);
}

// ---- Calendar fields (doubles, NaN for a NaN time) ----------------------------------------------------

// The hour, rounded at the half millisecond.
double hoursOf(double t) { return DateTime::hourFromTime(t + 0.5); }

// The time within the day: never negative from LMV 8 on, with the sign of t before.
double timeInDay(double t, int32_t version) {
    return version >= 8 ? DateTime::timeWithinDay(t) : std::fmod(t, DateTime::msPerDay);
}

double monthLength(double year, int month) {
    const int32_t* cumulative = DateTime::cumulativeDays[DateTime::isLeapYear(year) ? 1 : 0];
    return cumulative[month + 1] - cumulative[month];
}

// A setter's part made a 32-bit integer: truncated and wrapped, NaN and infinities 0.
double int32Part(double value) { return vexcore::VmCore::toInt32(value); }

// ---- Arguments and results -----------------------------------------------------------------------------

// Up to seven number arguments, read in order until the first undefined one. Positions not read keep
// their default and count as missing.
struct DateArguments {
    double value[kMaxArguments];
    bool present[kMaxArguments] = {};
    int count = 0;

    [[nodiscard]] double orElse(int index, double fallback) const { return present[index] ? value[index] : fallback; }
};

constexpr double kConstructorDefaults[kMaxArguments] = {0, 0, 1, 0, 0, 0, 0};
constexpr double kMissingArguments[kMaxArguments] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};

DateArguments readArguments(NativeCallRecord& call, const double (&defaults)[kMaxArguments]) {
    DateArguments arguments;
    std::copy(std::begin(defaults), std::end(defaults), arguments.value);
    LegacyRuntime& runtime = *call.runtime;
    const int available = std::min(call.argc, kMaxArguments);
    for (int i = 0; i < available && !call.args[i].unwrapped().isUndefined(); ++i) {
        coerceObjectArgToNumber(runtime, &call.args[i]);
        arguments.value[i] = atomToNumber(runtime, call.args[i]);
        arguments.present[i] = true;
        ++arguments.count;
    }
    return arguments;
}

// The LMV version of the call: the target clip's movie, else the content.
int32_t callVersion(const NativeCallRecord& call) {
    if (call.thread != nullptr) {
        const int32_t version = call.runtime->clipMovieVersion(*call.thread);
        if (version >= 0) return version;
    }
    return call.runtime->contentVersion();
}

void setNumberResult(NativeCallRecord& call, double value) { call.result.makeNumber(*call.runtime, value); }

void setTextResult(NativeCallRecord& call, double t) {
    std::string text;
    LegacyDate::format(text, t);
    call.result.makeString(*call.runtime, text.c_str(), callVersion(call));
}

// The current time from the wall clock, read at a random point of the player's timer jitter delay as
// the VM's Date reads it. With jitter the reading is rounded to the millisecond; without it the reading
// is kept as it is unless round is set.
double currentTime(LegacyRuntime& runtime, bool round) {
    runtime.player().initJitter();
    const uint32_t jitter = runtime.player().timerJitter();
    const double now = DateTime::currentTime(jitter, platform::wallClockMillis);
    return jitter != 0 || round ? std::floor(now + 0.5) : now;
}

// The object's time block when it is a Date object, else null.
double* timeBlockOf(const ScriptObject* object) {
    if (object == nullptr || object->kind() != ScriptObjectKind::kDate) return nullptr;
    return static_cast<double*>(object->getNativeData());
}

// ---- Methods ----------------------------------------------------------------------------------------

void construct(NativeCallRecord& call) {
    LegacyRuntime& runtime = *call.runtime;
    const int32_t version = callVersion(call);
    if (!call.constructing) {
        setTextResult(call, currentTime(runtime, false));
        return;
    }
    const DateArguments arguments = readArguments(call, kConstructorDefaults);
    const ScriptAtom self = call.thisValue.unwrapped();
    if (self.kind() != ScriptAtom::Kind::kObject || !self.hasPayload()) return;
    ScriptObject& object = *self.objectValue();
    double* block = timeBlockOf(&object);
    if (block == nullptr && !object.isPlainGenericObject()) return;
    double t;
    if (arguments.count == 0) {
        t = currentTime(runtime, version >= 8);
    } else if (arguments.count == 1) {
        t = arguments.value[0];
    } else {
        t = fromLocal(LegacyDate::utc(arguments.value));
    }
    // A Date constructed again keeps its block.
    if (block == nullptr) {
        block = static_cast<double*>(pelgc::systemAlloc(sizeof(double)));
        object.setNativeData(block);
        object.setKind(static_cast<uint8_t>(ScriptObjectKind::kDate));
        object.setNativeDataDestructor(freeNativeDataBlock);
        runtime.nativeInstanceCreated(object);
    }
    *block = t;
}

// A getter's field of t (local or UTC already applied).
double fieldOf(int64_t method, double t) {
    switch (method) {
        case LegacyDate::kGetFullYear: return DateTime::yearFromTime(t);
        case LegacyDate::kGetYear: return DateTime::yearFromTime(t) - 1900;
        case LegacyDate::kGetMonth: return DateTime::monthFromTime(t);
        case LegacyDate::kGetDate: return DateTime::dateFromTime(t);
        case LegacyDate::kGetDay: return DateTime::weekDay(t);
        case LegacyDate::kGetHours: return hoursOf(t);
        case LegacyDate::kGetMinutes: return DateTime::minFromTime(t);
        case LegacyDate::kGetSeconds: return DateTime::secFromTime(t);
        default: return DateTime::msFromTime(t);
    }
}

// A setter's new time in the frame of t (local or UTC); t itself for a method that sets nothing.
double setField(int64_t method, double t, const DateArguments& a, int32_t version) {
    const double year = DateTime::yearFromTime(t);
    const double month = DateTime::monthFromTime(t);
    const double dayStart = std::floor(t / DateTime::msPerDay) * DateTime::msPerDay;
    const auto onDay = [&](double y, double m, double d) {
        return LegacyDate::makeDay(y, m, d) * DateTime::msPerDay + timeInDay(t, version);
    };
    switch (method) {
        case LegacyDate::kSetFullYear:
        case LegacyDate::kSetYear: {
            double newYear = a.value[0];
            const double whole = std::trunc(newYear);
            if (method == LegacyDate::kSetYear && whole >= 0 && whole <= 99) newYear = whole + 1900;
            return onDay(newYear, a.orElse(1, month), a.orElse(2, DateTime::dateFromTime(t)));
        }
        case LegacyDate::kSetMonth: {
            const double newMonth = std::isnan(a.value[0]) ? 0 : a.value[0];
            double date = a.value[1];
            if (!a.present[1]) {
                date = DateTime::dateFromTime(t);
                const double wholeMonth = std::trunc(newMonth);
                // From LMV 7 on the kept date stays inside the new month.
                if (version >= 7 && wholeMonth >= 0 && wholeMonth <= 11 && date >= 1 && date <= 31) {
                    date = std::min(date, monthLength(year, static_cast<int>(wholeMonth)));
                }
            }
            return onDay(year, newMonth, date);
        }
        case LegacyDate::kSetDate: return onDay(year, month, a.value[0]);
        case LegacyDate::kSetHours:
            return dayStart + LegacyDate::makeTime(a.value[0], a.orElse(1, DateTime::minFromTime(t)),
                                                   a.orElse(2, DateTime::secFromTime(t)),
                                                   a.orElse(3, DateTime::msFromTime(t)));
        case LegacyDate::kSetMinutes:
            return dayStart + LegacyDate::makeTime(hoursOf(t), int32Part(a.value[0]),
                                                   int32Part(a.orElse(1, DateTime::secFromTime(t))),
                                                   int32Part(a.orElse(2, DateTime::msFromTime(t))));
        case LegacyDate::kSetSeconds:
            return dayStart + LegacyDate::makeTime(hoursOf(t), DateTime::minFromTime(t), a.value[0],
                                                   a.orElse(1, DateTime::msFromTime(t)));
        case LegacyDate::kSetMilliseconds:
            return dayStart +
                   LegacyDate::makeTime(hoursOf(t), DateTime::minFromTime(t), DateTime::secFromTime(t), a.value[0]);
        default: return t;
    }
}

bool isSetter(int64_t method) {
    return (method >= LegacyDate::kSetFullYear && method <= LegacyDate::kSetMilliseconds) ||
           method == LegacyDate::kSetYear;
}

void instanceMethod(NativeCallRecord& call) {
    const int64_t index = call.methodIndex;
    const bool onUtc = index >= LegacyDate::kUtcForms;
    const int64_t method = onUtc ? index - LegacyDate::kUtcForms : index;
    // The arguments of the setters are read (which may run script code) before this is looked at.
    const bool setsTime = index == LegacyDate::kSetTime || isSetter(method);
    const DateArguments arguments = setsTime ? readArguments(call, kMissingArguments) : DateArguments{};

    double* block = timeBlockOf(toScriptObject(*call.runtime, call.thisValue));
    if (block == nullptr) return;
    const double t = *block;
    switch (index) {
        case LegacyDate::kGetTime: setNumberResult(call, t); return;
        case LegacyDate::kGetTimezoneOffset: setNumberResult(call, LegacyDate::timezoneOffset(t)); return;
        default: break;
    }
    const bool getter = method >= LegacyDate::kGetFullYear && method <= LegacyDate::kGetMilliseconds;
    const bool nanAtOnce =
        getter || (onUtc && (method == LegacyDate::kGetTime || method == LegacyDate::kGetTimezoneOffset));
    if (nanAtOnce && std::isnan(t)) {
        setNumberResult(call, kNaN);
        return;
    }
    if (method == LegacyDate::kToString) {
        setTextResult(call, t);
        return;
    }
    if (getter) {
        setNumberResult(call, fieldOf(method, onUtc ? t : toLocal(t)));
        return;
    }
    double updated = t;
    if (index == LegacyDate::kSetTime) {
        updated = arguments.value[0];
    } else if (isSetter(method)) {
        const int32_t version = callVersion(call);
        updated = onUtc ? setField(method, t, arguments, version)
                        : fromLocal(setField(method, toLocal(t), arguments, version));
    }
    *block = DateTime::timeClip(updated);
    setNumberResult(call, *block);
}

}  // namespace

void LegacyDate::dispatch(NativeCallRecord* call) {
    switch (call->methodIndex) {
        case kConstructor: construct(*call); return;
        case kUtc: {
            const DateArguments arguments = readArguments(*call, kConstructorDefaults);
            if (arguments.count >= 2) setNumberResult(*call, utc(arguments.value));
            return;
        }
        default: instanceMethod(*call); return;
    }
}

int LegacyDate::monthFromTime(double t) { return std::isfinite(t) ? static_cast<int>(DateTime::monthFromTime(t)) : -1; }

int LegacyDate::dateFromTime(double t) {
    // Times so large that days are lost to rounding can give any count.
    const double date = std::isfinite(t) ? DateTime::dateFromTime(t) : -1;
    return date >= 1 && date <= 31 ? static_cast<int>(date) : -1;
}

double LegacyDate::makeDay(double year, double month, double date) {
    const double wholeMonth = std::trunc(month);
    double monthInYear = std::fmod(wholeMonth, 12);
    if (monthInYear < 0) monthInYear += 12;
    if (!(monthInYear >= 0 && monthInYear <= 11)) return kNaN;
    const double carriedYear = std::trunc(year) + std::floor(wholeMonth / 12);
    const int32_t* cumulative = DateTime::cumulativeDays[DateTime::isLeapYear(carriedYear) ? 1 : 0];
    return DateTime::dayFromYear(carriedYear) + cumulative[static_cast<int>(monthInYear)] + std::trunc(date) - 1;
}

double LegacyDate::makeTime(double hours, double minutes, double seconds, double milliseconds) {
    return std::trunc(hours) * DateTime::msPerHour + std::trunc(minutes) * DateTime::msPerMinute +
           std::trunc(seconds) * DateTime::msPerSecond + std::trunc(milliseconds);
}

double LegacyDate::utc(const double (&fields)[7]) {
    double year = fields[0];
    if (year < 100) year += 1900;
    return makeDay(year, fields[1], fields[2]) * DateTime::msPerDay +
           makeTime(fields[3], fields[4], fields[5], fields[6]);
}

double LegacyDate::timezoneOffset(double t) { return (t - toLocal(t)) / DateTime::msPerMinute; }

void LegacyDate::format(std::string& out, double t) {
    const double local = toLocal(t);
    const int month = monthFromTime(local);
    const int date = dateFromTime(local);
    const double weekDay = std::isfinite(local) ? DateTime::weekDay(local) : -1;
    if (std::isnan(t) || month < 0 || month > 11 || date < 0 || !(weekDay >= 0 && weekDay <= 6)) {
        out += "Invalid Date";
        return;
    }
    const double offsetMinutes = (local - t) / DateTime::msPerMinute;
    const double offsetMagnitude = std::fabs(offsetMinutes);
    const std::string_view dayName = vexcore::DateNames::weekDay(static_cast<int32_t>(weekDay));
    const std::string_view monthName = vexcore::DateNames::month(month);
    // Room for the largest year a double holds.
    char text[400];
    std::snprintf(text, sizeof text, "%.3s %.3s %d %02d:%02d:%02d GMT%c%02d%02d %.0f", dayName.data(), monthName.data(),
                  date, static_cast<int>(hoursOf(local)), static_cast<int>(DateTime::minFromTime(local)),
                  static_cast<int>(DateTime::secFromTime(local)), offsetMinutes >= 0 ? '+' : '-',
                  static_cast<int>(std::floor(offsetMagnitude / 60)), static_cast<int>(std::fmod(offsetMagnitude, 60)),
                  DateTime::yearFromTime(local));
    out += text;
}

}  // namespace lumio
