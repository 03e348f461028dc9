#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumio {

// The settings service's default host, and the domains a configured "SettingsHost" must end with.
inline constexpr std::string_view kDefaultSettingsHost = "settings.lumio.example";
inline constexpr std::string_view kSettingsHostDomains[] = {"lumio.example", "lumio.test"};

// The runtime configuration the process globals keep: every key of the configuration files with its
// default (ProcessSettings.def), read by RuntimeConfiguration when the first player starts.
struct ProcessSettings {
#define CONFIG_BOOL(file, member, key, defaultValue) bool member = defaultValue;
#define CONFIG_INT(file, member, key, defaultValue) int32_t member = defaultValue;
#define CONFIG_TEXT(file, member, key) std::string member;
#define CONFIG_LIST(file, member, key) std::vector<std::string> member;
#define CONFIG_RULE(file, key, rule)
#define CONFIG_VALUE(type, member, defaultValue) type member = defaultValue;
#include "player/core/ProcessSettings.def"
#undef CONFIG_BOOL
#undef CONFIG_INT
#undef CONFIG_TEXT
#undef CONFIG_LIST
#undef CONFIG_RULE
#undef CONFIG_VALUE
};

// The colour glyphs drawn with a fallback face are marked with when the settings ask for it
// ("FTEShowFontFallbackEnable"): the configured colour made opaque; none otherwise.
[[nodiscard]] inline std::optional<uint32_t> fontFallbackMarking(const ProcessSettings& settings) {
    if (!settings.fontFallbackShown) return std::nullopt;
    return 0xFF000000u | (static_cast<uint32_t>(settings.fontFallbackColor) & 0xFFFFFFu);
}

}  // namespace lumio
