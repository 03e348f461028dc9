#include "platform/os/TimeZone.h"

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr double kDaylightSavingMillis = 3'600'000;

// The system's time-zone database, one file per zone.
constexpr std::string_view kZoneFolder = "/usr/share/zoneinfo/";

std::atomic<uint64_t> zoneChanges{0};
std::mutex zoneNameLock;
std::string zoneName;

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

bool isKnownTimeZone(std::string_view zone) {
    if (zone.empty() || zone.size() > 64 || zone.front() == '/') return false;
    // Letters, digits and the punctuation of zone names; no part may climb out of the folder.
    for (const char c : zone) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '_' || c == '-' || c == '+';
        if (!plain) return false;
    }
    if (zone.find("//") != std::string_view::npos || zone.back() == '/') return false;
    struct stat info {};
    const std::string path = std::string(kZoneFolder) + std::string(zone);
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool changeTimeZone(std::string_view zone) {
    if (!isKnownTimeZone(zone)) return false;
    {
        std::lock_guard hold(zoneNameLock);
        zoneName = zone;
        ::setenv("TZ", zoneName.c_str(), 1);
    }
    tzset();
    zoneChanges.fetch_add(1, std::memory_order_acq_rel);
    return true;
}

uint64_t timeZoneChanges() { return zoneChanges.load(std::memory_order_acquire); }

std::string changedTimeZoneName() {
    std::lock_guard hold(zoneNameLock);
    return zoneName;
}

}  // namespace platform
