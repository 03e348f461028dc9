#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumio {

// What switches telemetry on for a player and what it measures: read at the player's start from the
// application's configuration file or, without one, from the companion settings of the process.
// Telemetry is on when an address is known.
struct TelemetrySettings {
    static constexpr int32_t kDefaultPort = 7934;

    bool stage3DCapture = false;
    bool displayObjectCapture = false;
    bool samplerEnabled = false;
    bool cpuCapture = false;
    bool scriptObjectAllocationTraces = false;
    bool allGCAllocationTraces = false;
    int32_t gcAllocationTracesThreshold = 1024;
    std::string address;
    int32_t port = kDefaultPort;
    std::string password;

    [[nodiscard]] bool isEnabled() const { return !address.empty(); }

    // One setting by its exact key name; unknown keys and malformed addresses change nothing.
    void applyKey(std::string_view key, std::string_view value);
    // One line of a configuration file (from its first letter): the key matched as a prefix ignoring
    // ASCII case, the value after spaces and "=" up to the end of the line, trailing spaces removed.
    // The threshold cannot be set from a file.
    void applyConfigLine(std::string_view line);
};

// The process's companion settings: made on first use from LUMIO_TELEMETRY_SETTINGS, a list of
// KEY=VALUE settings separated by ";" applied by exact key name; null when the variable is not set.
[[nodiscard]] const TelemetrySettings* companionTelemetrySettings();
// Forgets the companion settings (the next use reads the environment again).
void releaseCompanionTelemetrySettings();

// Fills the settings from the application folder's ".telemetry.cfg" or, when that cannot be read, its
// "telemetry.cfg"; when neither can be read, copies the companion settings (if any).
void loadTelemetryConfig(TelemetrySettings& settings, const std::filesystem::path& applicationDirectory);

}  // namespace lumio
