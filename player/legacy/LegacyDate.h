#pragma once

#include <cstdint>
#include <string>

namespace lumio {

struct NativeCallRecord;

// The Date class of the legacy action language (native class 103). A Date object is a legacy object of
// the Date kind whose native data is an 8-byte block holding its time value: milliseconds since
// 1 January 1970 UTC, NaN for an invalid date. The calendar is the proleptic Gregorian one of the VM's
// date arithmetic; local time comes from the system time zone's offsets at each instant.
class LegacyDate {
public:
    // The dispatcher's method indices. Indices below kUtcForms work on local time; kUtcForms + m is
    // method m on UTC.
    enum Method : int64_t {
        kGetFullYear = 0,
        kGetYear = 1,
        kGetMonth = 2,
        kGetDate = 3,
        kGetDay = 4,
        kGetHours = 5,
        kGetMinutes = 6,
        kGetSeconds = 7,
        kGetMilliseconds = 8,
        kSetFullYear = 9,
        kSetMonth = 10,
        kSetDate = 11,
        kSetHours = 12,
        kSetMinutes = 13,
        kSetSeconds = 14,
        kSetMilliseconds = 15,
        kGetTime = 16,
        kSetTime = 17,
        kGetTimezoneOffset = 18,
        kToString = 19,
        kSetYear = 20,
        kUtcForms = 128,
        kConstructor = 256,
        kUtc = 257,
    };

    // The dispatcher of native class 103.
    static void dispatch(NativeCallRecord* call);

    // The month (0-11) and the day of the month (1-31) of a time value; -1 for a time that is not finite
    // (or so large that its day is lost to rounding).
    [[nodiscard]] static int monthFromTime(double t);
    [[nodiscard]] static int dateFromTime(double t);
    // The day number of a year, month and date (each truncated; the month's whole years carry into the
    // year) and the milliseconds of a time of day (each part truncated); NaN propagates, nothing is
    // range-checked. They differ from the VM's DateTime::makeDay and makeTime, which answer NaN for an
    // infinite part and for a year beyond 32 bits: legacy content gets a time from fields of any size (a
    // year beyond 32 bits gives a huge, unclipped time that the next setter clips), and non-finite parts
    // are not singled out: they give what the arithmetic gives.
    [[nodiscard]] static double makeDay(double year, double month, double date);
    [[nodiscard]] static double makeTime(double hours, double minutes, double seconds, double milliseconds);
    // The time value of year, month, date, hours, minutes, seconds and milliseconds read as UTC; a year
    // below 100 has 1900 added. Not clipped.
    [[nodiscard]] static double utc(const double (&fields)[7]);
    // Minutes between local time and UTC at t (positive west of Greenwich).
    [[nodiscard]] static double timezoneOffset(double t);
    // Appends the text form of t: "Mon Jan 1 00:00:00 GMT+0100 2001" in local time, or "Invalid Date".
    static void format(std::string& out, double t);
};

}  // namespace lumio
