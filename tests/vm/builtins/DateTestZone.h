#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

// Sets the process's time zone for the life of the scope and restores the previous setting after it.
class DateTestZone {
public:
    explicit DateTestZone(const std::string& zone) {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~DateTestZone() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    DateTestZone(const DateTestZone&) = delete;
    DateTestZone& operator=(const DateTestZone&) = delete;

    // Whether the system's time-zone data knows the zone (without it the C library quietly uses UTC).
    [[nodiscard]] static bool available(const std::string& zone) {
        return zone == "UTC" || std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone);
    }

private:
    std::optional<std::string> previous_;
};

// Skips the test when the zone's data is not installed (package tzdata).
#define DATE_REQUIRE_ZONE(zone)                                                        \
    if (!DateTestZone::available(zone)) GTEST_SKIP() << "time-zone data missing: " << (zone)
