// Fuzz entry for the runtime's configuration files: arbitrary bytes decoded as the file's text (UTF-8
// or UTF-16 by its byte-order mark), split into setting lines and applied to the process settings.
// Every line handed over starts with a letter and holds no line end, and every integer setting stays
// within its limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/os/ConfigFileReader.h"
#include "player/core/ProcessSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using platform::ConfigFileReader;
    const std::string text = ConfigFileReader::decodeText(std::string_view(reinterpret_cast<const char*>(data), size));
    lumio::ProcessSettings settings;
    ConfigFileReader::forEachLine(text, [&](std::string_view line) {
        const char first = line.empty() ? '\0' : line.front();
        if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) std::abort();
        if (line.find_first_of("\r\n") != std::string_view::npos) std::abort();
        (void)lumio::applyProcessSettingLine(settings, line);
        (void)ConfigFileReader::parseInt(line);
        (void)ConfigFileReader::parseBool(line);
    });
#define BOOL_SETTING(member, key)
#define INT_SETTING(member, key, defaultValue, cap) \
    if (settings.member < 0 || ((cap) > 0 && settings.member > (cap))) std::abort();
#define LIST_SETTING(member, key)
#include "player/core/ProcessSettings.def"
#undef BOOL_SETTING
#undef INT_SETTING
#undef LIST_SETTING
    return 0;
}
