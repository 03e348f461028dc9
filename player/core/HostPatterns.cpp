#include "player/core/HostPatterns.h"

#include <algorithm>
#include <cctype>

namespace lumio {

namespace {

// Four dot-separated parts, each "*" or a decimal number of at most 255, with at least one "*".
bool isAddressPatternWithWildcard(std::string_view pattern) {
    int parts = 0;
    bool wildcard = false;
    size_t start = 0;
    while (start <= pattern.size()) {
        const size_t dot = std::min(pattern.find('.', start), pattern.size());
        const std::string_view part = pattern.substr(start, dot - start);
        ++parts;
        if (part == "*") {
            wildcard = true;
        } else {
            if (part.empty() || part.size() > 3) return false;
            int value = 0;
            for (char c : part) {
                if (c < '0' || c > '9') return false;
                value = value * 10 + (c - '0');
            }
            if (value > 255) return false;
        }
        start = dot + 1;
    }
    return parts == 4 && wildcard;
}

}  // namespace

bool matchesJitterExemption(std::string_view pattern, std::string_view host) {
    if (pattern.empty() || isAddressPatternWithWildcard(pattern)) return false;
    size_t p = pattern.size();
    size_t h = host.size();
    while (p > 0 && h > 0) {
        // A star matches the rest of the host when it is the whole pattern or precedes a matched ".".
        const bool starMatchesRest = pattern[p - 1] == '*' && (pattern.size() == 1 || pattern[p] == '.');
        if (starMatchesRest) return true;
        if (pattern[p - 1] != host[h - 1]) return false;
        --p;
        --h;
    }
    // One side ran out: a match only when both did.
    return p == 0 && h == 0;
}

bool isUnderTrustedPath(const std::vector<std::string>& entries, std::string_view path) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        if (entry == path) return true;
        return entry.size() < path.size() && path.substr(0, entry.size()) == entry && path[entry.size()] == '/';
    });
}

bool isListedHost(const std::vector<std::string>& entries, std::string_view host) {
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        return entry.size() == host.size() && std::equal(entry.begin(), entry.end(), host.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

}  // namespace lumio
