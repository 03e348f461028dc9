/*
 * Strips white space and wrapper prefixes from URL texts and tests which scheme is left. The
 * scheme tests go through urlPrefixEnd, whose pointer also lets skipUrlWrappers shorten its view.
 * Nothing is copied, so the results point into the caller's text and last only as long as it does.
 */
#include "net/url/UrlPrefixes.h"

#include "base/text/CText.h"

namespace lumio {

namespace {

// The C library's white space in the "C" locale: space, tab, line feed, vertical tab, form feed and
// carriage return.
bool isUrlSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string_view skipUrlSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isUrlSpace(text[i])) ++i;
    return text.substr(i);
}

const char* urlPrefixEnd(std::string_view text, std::string_view prefix) {
    const std::string_view rest = !text.empty() && isUrlSpace(text[0]) ? skipUrlSpace(text) : text;
    // An empty prefix matches any text; past this line prefix[0] exists, and the size test makes
    // rest[0] exist too.
    if (prefix.empty()) return rest.data();
    if (rest.size() < prefix.size() || foldLower(rest[0]) != foldLower(prefix[0])) return nullptr;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldLower(rest[i]) != foldLower(prefix[i])) return nullptr;
    }
    return rest.data() + prefix.size();
}

UnwrappedUrl skipUrlWrappers(std::string_view text) {
    static constexpr std::string_view kWrappers[] = {"pcast:", "feed:", "jar:", "mhtml:"};
    UnwrappedUrl result{text, false};
    for (;;) {
        for (bool found = true; found;) {
            found = false;
            for (std::string_view wrapper : kWrappers) {
                if (const char* end = urlPrefixEnd(result.rest, wrapper)) {
                    // The difference also counts white space that urlPrefixEnd skipped: for "
                    // feed:x" it is 6, which leaves "x".
                    result.rest = result.rest.substr(static_cast<std::size_t>(end - result.rest.data()));
                    // A hit restarts the table, so "feed:pcast:x" loses its "pcast:" in the second
                    // pass.
                    found = true;
                }
            }
        }
        const char* end = urlPrefixEnd(result.rest, "blob:");
        if (end == nullptr) return result;
        result.rest = result.rest.substr(static_cast<std::size_t>(end - result.rest.data()));
        result.afterBlob = true;
    }
}

bool isHttpsUrl(std::string_view text) {
    const UnwrappedUrl url = skipUrlWrappers(text);
    return hasUrlPrefix(url.rest, "https:") || (url.afterBlob && hasUrlPrefix(url.rest, "https%3a"));
}

bool hasNetworkScheme(std::string_view text) {
    return hasUrlPrefix(text, "http://") || hasUrlPrefix(text, "https://") || hasUrlPrefix(text, "ftp://") ||
           hasUrlPrefix(text, "rtmp://");
}

}  // namespace lumio
