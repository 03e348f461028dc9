#pragma once

#include <string_view>

namespace lumio {

// Scheme and prefix tests of URL texts: ASCII case-insensitive, after the leading white space the C
// library counts. The rest after the prefix, or none.
[[nodiscard]] const char* urlPrefixEnd(std::string_view text, std::string_view prefix);
[[nodiscard]] inline bool hasUrlPrefix(std::string_view text, std::string_view prefix) {
    return urlPrefixEnd(text, prefix) != nullptr;
}
[[nodiscard]] std::string_view skipUrlSpace(std::string_view text);

// The text after the wrapper prefixes "pcast:", "feed:", "jar:", "mhtml:" (as often as they occur)
// and "blob:" (the whole test repeated after each), and whether a "blob:" was among them.
struct UnwrappedUrl {
    std::string_view rest;
    bool afterBlob = false;
};
[[nodiscard]] UnwrappedUrl skipUrlWrappers(std::string_view text);

// Whether the URL (after its wrappers) is https: "https:" or, after "blob:", "https%3a".
[[nodiscard]] bool isHttpsUrl(std::string_view text);

// The offset of the first byte of text that is in the small set, or npos: one pass over the text (the
// library's find_first_of searches the set once per byte).
[[nodiscard]] inline std::size_t findFirstOf(std::string_view text, std::string_view set) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const char c : set) {
            if (text[i] == c) return i;
        }
    }
    return std::string_view::npos;
}

// "http://", "https://", "ftp://" or "rtmp://".
[[nodiscard]] bool hasNetworkScheme(std::string_view text);

}  // namespace lumio
