#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Reader of the runtime's plain-text configuration files. A file is UTF-8 (an optional byte-order mark is
// dropped), UTF-16 with a byte-order mark, or 8-bit text of the system code page. Each line that starts, after any non-letters, with an ASCII
// letter is one setting: a key matched as a prefix ignoring ASCII case, then its value. A "#" before the
// first letter makes the line a comment. Values never reach into the next line.
class ConfigFileReader {
public:
    // Receives each setting line, from its first letter up to its end of line.
    using LineHandler = std::function<void(std::string_view line)>;

    // Reads the file and hands its lines to the handler; false when it cannot be read.
    [[nodiscard]] static bool readFile(const std::filesystem::path& path, const LineHandler& handler);

    // A text file's bytes as UTF-8, byte-order mark removed: UTF-16 of either byte order by its mark;
    // without a mark, well-formed UTF-8 as it is and other bytes converted from the system code page.
    [[nodiscard]] static std::string decodeText(std::string_view bytes);

    // Walks the text up to its end or its first NUL.
    static void forEachLine(std::string_view text, const LineHandler& handler);

    // The text after the key when the line begins with it (ASCII case ignored).
    [[nodiscard]] static std::optional<std::string_view> matchKey(std::string_view line, std::string_view key);

    // Value parsers: each first skips spaces and "=" signs.
    // True when the value starts with "1", "true" or "yes" (exact lower case).
    [[nodiscard]] static bool parseBool(std::string_view value);
    // A decimal integer with an optional sign (blanks before it skipped); 0 when there is no digit.
    [[nodiscard]] static int32_t parseInt(std::string_view value);
    // The rest of the line without trailing spaces.
    [[nodiscard]] static std::string parseText(std::string_view value);
};

}  // namespace platform
