#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// The runtime configuration values the process globals keep (ProcessSettings.def lists them with their
// keys and defaults).
struct ProcessSettings {
#define BOOL_SETTING(member, key) bool member = false;
#define INT_SETTING(member, key, defaultValue, cap) int32_t member = defaultValue;
#define LIST_SETTING(member, key) std::vector<std::string> member;
#include "player/core/ProcessSettings.def"
#undef BOOL_SETTING
#undef INT_SETTING
#undef LIST_SETTING
};

// Applies one configuration line (key and value text); answers false for a key the table does not list.
// Integers that do not parse leave the value as it was.
bool applyProcessSetting(ProcessSettings& settings, std::string_view key, std::string_view value);

// Applies one line of a configuration file when it begins with a key of the table (ASCII case ignored;
// the value follows after blanks and "="); answers whether it did.
bool applyProcessSettingLine(ProcessSettings& settings, std::string_view line);

// Reads the runtime configuration files of directory into settings, later lines winning: the debug
// configuration "zq.cfg" when readDebugConfiguration is set, the administrator's "zqs.cfg", the device
// maker's "oem.cfg". Missing files are skipped; lines without a known key change nothing.
void loadProcessSettings(const std::filesystem::path& directory, bool readDebugConfiguration, ProcessSettings& settings);

// The text of a configuration switch: a number that is not zero, or "true" or "yes" in any case.
[[nodiscard]] bool parseBooleanText(std::string_view text);

}  // namespace lumio
