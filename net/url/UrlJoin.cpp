#include <string>

#include "net/url/UrlPrefixes.h"
#include "net/url/UrlResolution.h"

namespace lumio {

namespace {

bool isJoinSeparator(char c) { return c == '/' || c == '\\'; }

bool isSchemeCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' ||
           c == '.';
}

// The length of the base's scheme (the characters before its ':'), or 0 when it has none.
std::size_t schemeLength(std::string_view base) {
    std::size_t i = 0;
    while (i < base.size() && isSchemeCharacter(base[i])) ++i;
    return i > 0 && i < base.size() && base[i] == ':' ? i : 0;
}

}  // namespace

std::string joinURL(const char* baseText, std::string_view relative, bool hierarchical) {
    const std::string_view base = baseText != nullptr ? baseText : "";

    // A network-path reference takes the base's scheme (never a file base's).
    if (relative.size() >= 2 && isJoinSeparator(relative[0]) && isJoinSeparator(relative[1])) {
        const std::size_t scheme = schemeLength(base);
        if (baseText != nullptr && !base.starts_with("file:") && scheme > 0) {
            return std::string(base.substr(0, scheme + 1)).append(relative);
        }
        if (relative.starts_with("\\\\")) return std::string(relative);
    }
    // A scheme before the first '/' or '?' makes the text absolute.
    const std::size_t colon = relative.find(':');
    if (colon != std::string_view::npos && colon < findFirstOf(relative, "/?")) return std::string(relative);

    // The path starts after the authority's '/' (one is added when the authority runs to the end).
    std::string joined(base);
    std::size_t pathStart = 0;
    const bool hasAuthority = joined.find("//") != std::string::npos;
    if (hasAuthority) {
        const std::size_t authority = joined.find("//") + 2;
        const std::size_t slash = joined.find('/', authority);
        if (slash == std::string::npos) {
            joined.push_back('/');
            pathStart = joined.size();
        } else {
            pathStart = slash + 1;
        }
    }

    if (relative.starts_with('/')) {
        joined.resize(std::min(pathStart, joined.size()));
        if (hasAuthority) relative.remove_prefix(1);
        return joined.append(relative);
    }

    const std::size_t query = joined.find('?');
    if (query != std::string::npos) joined.resize(query);
    if (hierarchical) {
        // The base's last segment goes; each leading "../" climbs one folder, never above the path.
        const std::size_t slash = joined.rfind('/');
        if (slash != std::string::npos && slash + 1 >= pathStart) joined.resize(slash + 1);
        while (relative.starts_with("../")) {
            relative.remove_prefix(3);
            if (joined.size() <= pathStart) continue;
            const std::size_t previous = joined.rfind('/', joined.size() - 2);
            joined.resize(previous == std::string::npos || previous + 1 < pathStart ? pathStart : previous + 1);
        }
    } else if (!joined.empty() && !relative.empty() && !joined.ends_with('/') && !relative.starts_with('/')) {
        joined.push_back('/');
    }
    return joined.append(relative);
}

}  // namespace lumio
