#pragma once

#include <filesystem>
#include <string_view>

#include "platform/system/CTGlobals.h"
#include "player/core/ProcessSettings.h"

namespace pelgc {
struct GCHeapSettings;
}

namespace lumio {

// What the configuration files set: the process settings, the VM's and the collector's start settings,
// and the running heap's settings (none without a heap); the two trace overrides of the embedding make
// the debug file's trace lines be ignored.
struct ConfigurationTarget {
    ProcessSettings& settings;
    platform::CTGlobals::VmCoreInitialSettings& vm;
    platform::CTGlobals::GCInitialSettings& collector;
    pelgc::GCHeapSettings* heap = nullptr;
    bool traceOverride = false;
    bool traceNameOverride = false;
};

// The runtime configuration files, read in this order, later lines winning (list keys accumulate):
//   "zq.cfg"  the debug configuration, read only when asked for;
//   "zqs.cfg" the administrator's file;
//   "oem.cfg" the device maker's file.
// Each line whose first letter begins a key of its file (ProcessSettings.def, ASCII case ignored) sets
// that key; other lines are ignored. Values that do not parse give false, 0 or an empty text; rejected
// texts leave the setting as it was. A missing or unreadable file changes nothing.
inline constexpr const char* kDebugConfigurationFile = "zq.cfg";
inline constexpr const char* kAdminConfigurationFile = "zqs.cfg";
inline constexpr const char* kOemConfigurationFile = "oem.cfg";

// One line of a file (from its first letter to its end); answers whether a key took it.
bool applyDebugConfigLine(ConfigurationTarget& target, std::string_view line);
bool applyAdminConfigLine(ConfigurationTarget& target, std::string_view line);
bool applyOemConfigLine(ConfigurationTarget& target, std::string_view line);

// Reads one file of directory with its lines' handler; false when it cannot be read.
bool readDebugConfiguration(ConfigurationTarget& target, const std::filesystem::path& directory);
bool readAdminConfiguration(ConfigurationTarget& target, const std::filesystem::path& directory);
bool readOemConfiguration(ConfigurationTarget& target, const std::filesystem::path& directory);

// The heap pages of a configured limit in megabytes: the value modulo 4096 times 256 pages of 4 KiB;
// 0 (keep the heap's limit) for 0 and for negative values.
[[nodiscard]] uint64_t heapLimitPages(int32_t megabytes);

}  // namespace lumio
