/*
 * Builds the canonical text of a variable path, such as "_level0/a/b:c", from a starting clip and
 * a written path. baseOfTargetPath splits a clip's dot path into a level and component names, and
 * normalize applies the written path's segments to such a base one by one. Neither keeps any state
 * between calls.
 */
#include "player/legacy/LegacyVariablePath.h"

#include <charconv>

#include "player/legacy/LegacyPathSegments.h"

namespace lumio {

namespace {

// The name must be given in lower case, since folding is applied to the segment alone and covers
// just A to Z.
bool legacyPathNameIs(std::string_view segment, std::string_view name, bool caseSensitive) {
    if (segment.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = segment[i];
        if (!caseSensitive && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

// "_level" or "_lumio" and decimal digits: the level number, or -1.
int32_t legacyLevelOfSegment(std::string_view segment, bool caseSensitive) {
    constexpr size_t prefix = 6;
    if (segment.size() <= prefix) return -1;
    const std::string_view head = segment.substr(0, prefix);
    if (!legacyPathNameIs(head, "_level", caseSensitive) && !legacyPathNameIs(head, "_lumio", caseSensitive)) return -1;
    const std::string_view digits = segment.substr(prefix);
    // from_chars would accept a minus sign, so "_level-1" has to be refused here. A number too
    // large for int32_t also ends as -1, and the segment then counts as an ordinary name.
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
    }
    int32_t level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    return error == std::errc() && end == digits.data() + digits.size() ? level : -1;
}

}  // namespace

// Starting from level 0 with components a and b, the segments ".." and "c" drop b and add c,
// giving "_level0/a:c".
std::string LegacyVariablePath::normalize(const Base& base, std::string_view text, const Rules& rules) {
    int32_t level = base.level;
    std::vector<std::string> components(base.components.begin(),
                                        base.components.begin() + static_cast<std::ptrdiff_t>(
                                                                      std::min(base.components.size(), kMaxComponents)));
    // An absolute path starts at the level root and reads slashes only.
    const bool absolute = !text.empty() && text[0] == '/';
    const size_t at = absolute ? 1 : 0;
    if (absolute) components.clear();
    LegacyPathSegments segments(text.substr(at), rules.namesMode && !absolute, false);
    bool firstSegment = true;
    std::string segment;
    while (segments.next(segment)) {
        if (segment.empty()) continue;
        const bool first = firstSegment;
        firstSegment = false;
        // Levels are recognised in the first non-empty segment of a relative path; in "/_level1"
        // the same word is an ordinary component.
        if (const int32_t named = first && !absolute ? legacyLevelOfSegment(segment, rules.caseSensitive) : -1; named >= 0) {
            level = named;
            components.clear();
        } else if (rules.namesMode && legacyPathNameIs(segment, "_root", rules.caseSensitive)) {
            components.clear();
        } else if (rules.globalRecognised && legacyPathNameIs(segment, "_global", rules.caseSensitive)) {
            level = kGlobalLevel;
            components.clear();
        } else if (segment == ".." || (rules.namesMode && legacyPathNameIs(segment, "_parent", rules.caseSensitive))) {
            // Going up from the root stays at the root.
            if (!components.empty()) components.pop_back();
        } else if (components.size() < kMaxComponents) {
            // Components past kMaxComponents are dropped without an error, but the segments after
            // them are still read.
            components.push_back(std::move(segment));
        }
    }
    std::string path = level == kGlobalLevel ? "_global" : "_level" + std::to_string(level);
    for (size_t i = 0; i < components.size(); ++i) {
        path += i + 1 == components.size() ? ':' : '/';
        path += components[i];
    }
    return path;
}

LegacyVariablePath::Base LegacyVariablePath::baseOfTargetPath(const std::string& dotPath) {
    LegacyVariablePath::Base base;
    size_t start = 0;
    bool first = true;
    while (start <= dotPath.size()) {
        size_t end = dotPath.find('.', start);
        if (end == std::string::npos) end = dotPath.size();
        const std::string segment = dotPath.substr(start, end - start);
        if (first) {
            constexpr size_t kLevelPrefix = 6;  // "_level"
            // The first six characters are skipped as the level prefix, so the path must begin
            // with its level segment; without digits after them, base.level keeps its default.
            if (segment.size() > kLevelPrefix)
                (void)std::from_chars(segment.data() + kLevelPrefix, segment.data() + segment.size(), base.level);
            first = false;
        } else if (!segment.empty()) {
            base.components.push_back(segment);
        }
        start = end + 1;
    }
    return base;
}

}  // namespace lumio
