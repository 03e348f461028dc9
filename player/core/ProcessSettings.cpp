#include "player/core/ProcessSettings.h"

#include "platform/os/AsciiCase.h"
#include "platform/os/ConfigFileReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>

namespace lumio {

namespace {

void setInteger(int32_t& member, std::string_view value, int32_t cap) {
    int64_t parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc() || end != value.data() + value.size()) return;
    // Out-of-range values saturate: negative to 0, large ones to the cap (or the int range).
    const int64_t upper = cap > 0 ? cap : INT32_MAX;
    member = static_cast<int32_t>(std::clamp<int64_t>(parsed, 0, upper));
}

}  // namespace

bool parseBooleanText(std::string_view text) {
    if (!text.empty()) {
        const std::string copy(text);
        char* end = nullptr;
        const double number = std::strtod(copy.c_str(), &end);
        if (end != copy.c_str() && *end == '\0') return number != 0;
    }
    return platform::asciiEqualsNoCase(text, "true") || platform::asciiEqualsNoCase(text, "yes");
}

bool applyProcessSetting(ProcessSettings& settings, std::string_view key, std::string_view value) {
#define BOOL_SETTING(member, name)           \
    if (key == name) {                       \
        settings.member = parseBooleanText(value); \
        return true;                         \
    }
#define INT_SETTING(member, name, defaultValue, cap) \
    if (key == name) {                               \
        setInteger(settings.member, value, cap);     \
        return true;                                 \
    }
#define LIST_SETTING(member, name)                 \
    if (key == name) {                             \
        settings.member.emplace_back(value);       \
        return true;                               \
    }
#include "player/core/ProcessSettings.def"
#undef BOOL_SETTING
#undef INT_SETTING
#undef LIST_SETTING
    return false;
}

bool applyProcessSettingLine(ProcessSettings& settings, std::string_view line) {
    using platform::ConfigFileReader;
#define BOOL_SETTING(member, name) \
    if (auto value = ConfigFileReader::matchKey(line, name)) return applyProcessSetting(settings, name, ConfigFileReader::parseText(*value));
#define INT_SETTING(member, name, defaultValue, cap) BOOL_SETTING(member, name)
#define LIST_SETTING(member, name) BOOL_SETTING(member, name)
#include "player/core/ProcessSettings.def"
#undef BOOL_SETTING
#undef INT_SETTING
#undef LIST_SETTING
    return false;
}

void loadProcessSettings(const std::filesystem::path& directory, bool readDebugConfiguration, ProcessSettings& settings) {
    if (directory.empty()) return;
    const auto apply = [&](std::string_view line) { (void)applyProcessSettingLine(settings, line); };
    if (readDebugConfiguration) (void)platform::ConfigFileReader::readFile(directory / "zq.cfg", apply);
    (void)platform::ConfigFileReader::readFile(directory / "zqs.cfg", apply);
    (void)platform::ConfigFileReader::readFile(directory / "oem.cfg", apply);
}

}  // namespace lumio
