/*
 * Turns the raw bytes of a settings file into UTF-8 text, cuts that text into setting lines and
 * gives callers the helpers to take a line apart. Reading runs in one pass: the whole file is
 * loaded, decoded, then walked, with the handler called in file order before the read returns. A
 * handler would usually try a key against its line and give the remaining text to one of the value
 * parsers. No state is kept between calls.
 */
#include "platform/os/ConfigFileReader.h"

#include "platform/os/AsciiCase.h"

#include "platform/os/Legacy8BitText.h"
#include "platform/os/Utf8Append.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace platform {

namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Only spaces and equals signs go, in any mix, so " = = 5" gives "5"; a tab ends the skipping.
std::string_view skipSpacesAndEquals(std::string_view value) {
    size_t start = value.find_first_not_of(" =");
    return start == std::string_view::npos ? std::string_view{} : value.substr(start);
}

// UTF-16 code units (after the byte-order mark) to UTF-8; a lone surrogate becomes U+FFFD and an odd
// last byte is dropped.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    auto unitAt = [&](size_t i) {
        auto first = static_cast<uint8_t>(bytes[i]);
        auto second = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    size_t units = bytes.size() / 2;
    for (size_t u = 0; u < units; ++u) {
        char16_t unit = unitAt(u * 2);
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) {
            char16_t low = unitAt((u + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                appendUtf8(out, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{low} - 0xDC00));
                ++u;
                continue;
            }
        }
        // Only the lone surrogate is used up here, so the unit after it is still decoded on its
        // own.
        appendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? char32_t{0xFFFD} : char32_t{unit});
    }
    return out;
}

bool isWellFormedUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t length = text.size();
    for (size_t at = 0; at < length;) {
        UChar32 code = 0;
        // U8_NEXT moves the index past what it read and sets a negative code for an ill-formed
        // sequence.
        U8_NEXT(bytes, at, length, code);
        if (code < 0) return false;
    }
    return true;
}

}  // namespace

bool ConfigFileReader::readFile(const std::filesystem::path& path, const LineHandler& handler) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return false;
    // The decoded string is a temporary that lives until this call ends, so a handler must copy
    // whatever it keeps of a line.
    forEachLine(decodeText(bytes), handler);
    return true;
}

std::string ConfigFileReader::decodeText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return utf16ToUtf8(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return utf16ToUtf8(bytes.substr(2), true);
    // Text without a mark is UTF-8 when it reads as such; anything else was written in the system's
    // 8-bit code page.
    if (isWellFormedUtf8(bytes)) return std::string(bytes);
    return legacy8BitToUtf8(bytes, LegacyEncodingKind::kSystemCodePage, false);
}

void ConfigFileReader::forEachLine(std::string_view text, const LineHandler& handler) {
    // Without a NUL, find gives npos and the whole text stays.
    text = text.substr(0, text.find('\0'));
    auto lineEndFrom = [&](size_t at) {
        while (at < text.size() && !isLineEnd(text[at])) ++at;
        return at;
    };
    // Before the first letter of a line everything is skipped, up to a "#" that makes the line a comment.
    size_t at = 0;
    while (at < text.size()) {
        // A line such as "12 Size=3 # big" is handed over as "Size=3 # big": a "#" after the first
        // letter is part of the line.
        if (isAsciiLetter(text[at])) {
            size_t end = lineEndFrom(at);
            handler(text.substr(at, end - at));
            at = end;
        } else if (text[at] == '#') {
            at = lineEndFrom(at);
        } else {
            ++at;
        }
    }
}

// Being a prefix match, key "Size" also accepts "SizeMax=3" and leaves "Max=3". The result is a
// view into the line.
std::optional<std::string_view> ConfigFileReader::matchKey(std::string_view line, std::string_view key) {
    if (line.size() < key.size()) return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        if (asciiLower(line[i]) != asciiLower(key[i])) return std::nullopt;
    }
    return line.substr(key.size());
}

bool ConfigFileReader::parseBool(std::string_view value) {
    value = skipSpacesAndEquals(value);
    return value.starts_with('1') || value.starts_with("true") || value.starts_with("yes");
}

int32_t ConfigFileReader::parseInt(std::string_view value) {
    value = skipSpacesAndEquals(value);
    size_t at = value.find_first_not_of(" \t\r\n");
    if (at == std::string_view::npos) return 0;
    bool negative = false;
    if (value[at] == '-' || value[at] == '+') negative = value[at++] == '-';
    // Accumulate with saturation, so that a long run of digits cannot overflow.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < value.size() && value[at] >= '0' && value[at] <= '9'; ++at) {
        // Clamping at every step keeps the next product far inside 64 bits.
        magnitude = std::min(magnitude * 10 + (value[at] - '0'), kLimit);
    }
    // The limit is 2147483648, which fits only as a negative: "-2147483648" stays exact, while
    // "2147483648" becomes 2147483647.
    int64_t result = negative ? -magnitude : std::min(magnitude, kLimit - 1);
    return static_cast<int32_t>(result);
}

std::string ConfigFileReader::parseText(std::string_view value) {
    value = skipSpacesAndEquals(value);
    size_t end = value.size();
    while (end > 0 && value[end - 1] == ' ') --end;
    return std::string(value.substr(0, end));
}

}  // namespace platform
