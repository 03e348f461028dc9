#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Local time-zone offsets in milliseconds, as the date code needs them. Every figure is recomputed at
// each call, so a change of the process's time zone shows at once.

// The local standard offset from UTC now (daylight saving left out).
[[nodiscard]] double localStandardOffsetMillis();
[[nodiscard]] inline double localTZA() { return localStandardOffsetMillis(); }

// 3,600,000 when daylight saving is in force locally at the instant t (milliseconds since 1970, truncated to
// whole seconds), otherwise 0; also 0 when t cannot be converted.
[[nodiscard]] double daylightSavingMillis(double t);
[[nodiscard]] inline double daylightSavingTA(double t) { return daylightSavingMillis(t); }

// The standard offset of the local zone at the instant t, and its daylight-saving amount at t (3,600,000
// or 0); both 0 when t cannot be converted.
[[nodiscard]] double standardOffsetAtMillis(double t);
[[nodiscard]] double daylightSavingAtMillis(double t);

// Whether zone names a zone of the system's time-zone database (such as "Asia/Tokyo" or "UTC"): a file
// under its folder, reached by a relative name without "." or ".." parts.
[[nodiscard]] bool isKnownTimeZone(std::string_view zone);
// The device's time zone changes to a known zone for the rest of the run (false, and nothing changes,
// for an unknown one): the offsets above follow at once, and so does whatever asks for the zone's name
// once it sees the count of changes move. Call it between frames, on the thread that plays them.
[[nodiscard]] bool changeTimeZone(std::string_view zone);
// How many changes of the time zone this run made (0 until the first), and the zone the last one set.
[[nodiscard]] uint64_t timeZoneChanges();
[[nodiscard]] std::string changedTimeZoneName();

}  // namespace platform
