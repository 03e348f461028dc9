#pragma once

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

}  // namespace platform
