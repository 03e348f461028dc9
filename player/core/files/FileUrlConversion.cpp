#include "player/core/files/FileUrlConversion.h"

#include <cstdint>

#include "player/core/text/CTextNumbers.h"

namespace lumio {

namespace {

constexpr std::string_view kFileUrlScheme = "file://";
// The ASCII characters the path encoding writes as %XX besides controls.
constexpr std::string_view kPathCharactersToEscape = " %<>\\^`\"{|}[];?:@&=+$,#";

void replaceEvery(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string percentEncodePath(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(path.size());
    for (const char c : path) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F || kPathCharactersToEscape.find(c) != std::string_view::npos) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexDigitValue(text[i + 1]);
            const int low = hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

std::string pathToFileUrl(std::string_view path, std::string_view homeDirectory) {
    std::string expanded;
    if (path == "~" || path.starts_with("~/")) {
        expanded.assign(homeDirectory);
        expanded.append(path.substr(1));
    } else {
        expanded.assign(path);
    }
    return std::string(kFileUrlScheme) + percentEncodePath(expanded);
}

std::optional<std::string> fileUrlToPath(std::string_view url) {
    // Decoding first and encoding again makes a URL with and without escapes come out the same.
    std::string text = url.find('%') != std::string_view::npos ? percentDecode(url) : std::string(url);
    text = percentEncodePath(text);
    replaceEvery(text, "%3A//", "://");
    if (!text.starts_with(kFileUrlScheme)) return std::nullopt;
    // The host ("localhost" or empty) ends at the first '/' after the scheme.
    const std::size_t pathStart = text.find('/', kFileUrlScheme.size());
    if (pathStart == std::string::npos) return std::string("/");
    return percentDecode(std::string_view(text).substr(pathStart));
}

}  // namespace lumio
