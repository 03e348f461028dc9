#include "platform/os/TimeZone.h"

#include <cmath>
#include <ctime>
#include <optional>

namespace platform {

namespace {

constexpr double kDaylightSavingMillis = 3'600'000;

// The local broken-down time of the instant t (milliseconds), or nothing when t is not a representable time.
std::optional<tm> localTimeAt(double t) {
    if (!std::isfinite(t)) return std::nullopt;
    double seconds = std::trunc(t / 1000);
    static_assert(sizeof(time_t) == 8, "time_t is 64 bits");
    // time_t holds [-2^63, 2^63): the double nearest INT64_MAX is 2^63 itself, which must not pass.
    if (seconds < -0x1p63 || seconds >= 0x1p63) {
        return std::nullopt;
    }
    time_t when = static_cast<time_t>(seconds);
    tm local{};
    if (localtime_r(&when, &local) == nullptr) return std::nullopt;
    return local;
}

}  // namespace

double localStandardOffsetMillis() {
    tzset();
    time_t now = time(nullptr);
    tm local{};
    tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // The local fields read back give now; the UTC fields read back as local standard time give now minus
    // the standard offset.
    utc.tm_isdst = 0;
    return difftime(mktime(&local), mktime(&utc)) * 1000;
}

double daylightSavingMillis(double t) {
    std::optional<tm> local = localTimeAt(t);
    return local && local->tm_isdst > 0 ? kDaylightSavingMillis : 0;
}

double standardOffsetAtMillis(double t) {
    std::optional<tm> local = localTimeAt(t);
    if (!local) return 0;
    double daylightSaving = local->tm_isdst > 0 ? kDaylightSavingMillis : 0;
    return static_cast<double>(local->tm_gmtoff) * 1000 - daylightSaving;
}

double daylightSavingAtMillis(double t) { return daylightSavingMillis(t); }

}  // namespace platform
