#pragma once

#include <optional>
#include <string_view>

namespace host {

// The mobile OS's font families and the PostScript names of their styles, as the device font code
// and the shell know them. An empty name means that the family has no such style.
struct DeviceFontFamily {
    const char* family;
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

// The PostScript name of a family's style, or the family itself when the family is unknown or has no
// such style.
[[nodiscard]] std::string_view deviceFontPostScriptName(std::string_view family, bool bold, bool italic);

// The family and style a PostScript name of the table belongs to.
struct DeviceFontStyle {
    std::string_view family;
    bool bold, italic;
};
[[nodiscard]] std::optional<DeviceFontStyle> deviceFontStyleOf(std::string_view postScriptName);

}  // namespace host
