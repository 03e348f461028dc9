#include "base/files/FileUrlConversion.h"

#include <cstdint>

#include "base/text/CTextNumbers.h"

namespace lumio {

namespace {

constexpr std::string_view kFileUrlScheme = "file://";
// The ASCII characters the path encodings write as %XX besides controls.
constexpr std::string_view kPathCharactersToEscape = " %<>\\^`\"{|}[];?:@&=+$,#";
constexpr std::string_view kLegacyPathCharactersToEscape = " %<>\\^`\"{|}[]?#";

// Every byte outside ASCII, every control and each character of escapes as %XX (upper-case hex).
std::string percentEncode(std::string_view text, std::string_view escapes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80 || byte < 0x20 || byte == 0x7F || escapes.find(c) != std::string_view::npos) {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

// A leading "~" as the home directory.
std::string expandHome(std::string_view path, std::string_view homeDirectory) {
    if (path != "~" && !path.starts_with("~/")) return std::string(path);
    std::string expanded(homeDirectory);
    expanded.append(path.substr(1));
    return expanded;
}

// The decoded path part of an encoded file URL (after "file://" and any host); null when the text is
// no file URL.
std::optional<std::string> filePathPart(std::string_view text) {
    if (!text.starts_with(kFileUrlScheme)) return std::nullopt;
    // The host ("localhost" or empty) ends at the first '/' after the scheme.
    const std::size_t pathStart = text.find('/', kFileUrlScheme.size());
    if (pathStart == std::string::npos) return std::string("/");
    return percentDecode(text.substr(pathStart));
}

void dropFinalSlash(std::string& path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
}

// The text decoded when it holds a '%': a URL with and without escapes then encodes the same.
std::string decodedOnce(std::string_view url) {
    return url.find('%') != std::string_view::npos ? percentDecode(url) : std::string(url);
}

void replaceEvery(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string percentEncodePath(std::string_view path) { return percentEncode(path, kPathCharactersToEscape); }

std::string percentEncodeLegacyPath(std::string_view path) { return percentEncode(path, kLegacyPathCharactersToEscape); }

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
    return std::string(kFileUrlScheme) + percentEncodePath(expandHome(path, homeDirectory));
}

std::optional<std::string> fileUrlToPath(std::string_view url) {
    std::string text = percentEncodePath(decodedOnce(url));
    replaceEvery(text, "%3A//", "://");
    return filePathPart(text);
}

std::string pathToFileUrlLegacy(std::string_view path, std::string_view homeDirectory) {
    std::string expanded = expandHome(path, homeDirectory);
    dropFinalSlash(expanded);
    return std::string(kFileUrlScheme) + percentEncodeLegacyPath(expanded);
}

std::optional<std::string> fileUrlToPathLegacy(std::string_view url) {
    std::optional<std::string> path = filePathPart(percentEncodeLegacyPath(decodedOnce(url)));
    if (path) dropFinalSlash(*path);
    return path;
}

}  // namespace lumio
