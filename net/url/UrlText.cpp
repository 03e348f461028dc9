/*
 * Checks and rewrites URL and path text without keeping any state between calls: each function
 * reads a view and answers a flag or a new string. The helpers at the top recognise separators and
 * dots in their plain and escaped spellings, some by answering a length, so that a caller can step
 * over whichever form it met. Dot segments are resolved in two ways: on the path that
 * urlToLocalPath has already extracted, and on a whole URL, where the host must survive.
 */
#include "net/url/UrlText.h"

#include <algorithm>
#include <vector>

#include "base/files/FileUrlConversion.h"
#include "base/text/CText.h"

namespace lumio {

namespace {

// The path with its "." and ".." segments resolved; none when a ".." would climb above its start.
std::optional<std::string> withDotSegmentsResolved(std::string_view path) {
    // A stack of the segments kept so far: "/a/./b/../c" holds "", "a", "b", loses "b" at the
    // "..", then takes "c" and joins to "/a/c".
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // The bound includes the size so that a trailing '/' yields a last empty segment, which the
    // join turns back into that '/'.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            // The first segment of an absolute path is the empty one before its root.
            if (segments.empty() || (segments.size() == 1 && segments.front().empty())) return std::nullopt;
            segments.pop_back();
        } else if (segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    // Only the empty segment before an absolute path's root is left: the root.
    if (segments.size() == 1 && segments.front().empty() && path.starts_with('/')) return std::string("/");
    std::string resolved;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) resolved += '/';
        resolved += segments[i];
    }
    return resolved;
}

bool isLineSpace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (foldLower(text[i]) != foldLower(prefix[i])) return false;
    }
    return true;
}

// The length of the separator spelling at the start of text ('/', '\\', %2F, %5C), or 0.
std::size_t separatorLength(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == '/' || text[0] == '\\') return 1;
    // The || binds tighter than the ?:, so either escape gives 3.
    return startsWithNoCase(text, "%2f") || startsWithNoCase(text, "%5c") ? 3 : 0;
}

// The length of the dot spelling at the start of text ('.', %2E, %u002E, %C0%AE), or 0.
std::size_t dotLength(std::string_view text) {
    if (text.empty()) return 0;
    if (text[0] == '.') return 1;
    if (startsWithNoCase(text, "%2e")) return 3;
    if (startsWithNoCase(text, "%u002e") || startsWithNoCase(text, "%c0%ae")) return 6;
    return 0;
}

bool isDoubleDotSegment(std::string_view segment) {
    // The length of the first dot, 1 plain or 3 escaped; 0 means the segment does not start with a
    // dot.
    const std::size_t first = !segment.empty() && segment[0] == '.' ? 1 : startsWithNoCase(segment, "%2e") ? 3 : 0;
    if (first == 0) return false;
    const std::string_view rest = segment.substr(first);
    // The size test makes the second dot end the segment: ".%2E" passes, ".%2Ex" does not.
    return rest == "." || (rest.size() == 3 && startsWithNoCase(rest, "%2e"));
}

}  // namespace

bool hasHighBitBeforeQuery(std::string_view text) {
    for (const char c : text) {
        if (c == '?') return false;
        // Where char is signed, such a byte is negative and would never compare as 0x80 or more
        // without the cast.
        if (static_cast<uint8_t>(c) >= 0x80) return true;
    }
    return false;
}

std::string escapeSpacesInURL(std::string_view text) {
    while (!text.empty() && isLineSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isLineSpace(text.back())) text.remove_suffix(1);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ') {
            out += "%20";
        } else {
            // Tabs and line breaks inside the text come through here unchanged; only the ends were
            // trimmed of them.
            out.push_back(c);
        }
    }
    return out;
}

// A single pass that never rereads its output, so "%252e" stays as it is instead of becoming a
// dot.
std::string decodeDotAndSlashEscapes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (startsWithNoCase(rest, "%2e")) {
            out.push_back('.');
            // The loop's own increment takes the third character of the escape.
            i += 2;
        } else if (startsWithNoCase(rest, "%2f")) {
            out.push_back('/');
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::optional<std::string> removeDotSegments(std::string_view text) {
    const std::size_t marker = text.find("://");
    if (marker == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = text.substr(0, marker + 3);
    const std::string_view rest = text.substr(marker + 3);
    const std::size_t query = std::min(rest.find('?'), rest.size());

    // Segments with the '/' that follows each; the query stays with the last one.
    std::vector<std::string_view> kept;
    int separators = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = rest.find('/', start);
        // A '/' inside the query does not split, so the last segment runs from its start to the
        // end of the text.
        const bool last = slash == std::string_view::npos || slash >= query;
        const std::string_view segment = last ? rest.substr(start) : rest.substr(start, slash + 1 - start);
        const std::string_view name = last ? segment : segment.substr(0, segment.size() - 1);
        // The first segment is the host and is kept whatever it spells, hence the test for an
        // empty stack.
        if (!kept.empty() && isDoubleDotSegment(name)) {
            if (kept.size() == 1) return std::nullopt;  // it would climb over the host
            kept.pop_back();
        } else {
            kept.push_back(segment);
        }
        if (last) break;
        // The 98th separator is still accepted; the 99th gives up.
        if (++separators > kMaxDotSegmentSeparators) return std::nullopt;
        start = slash + 1;
    }
    std::string out(scheme);
    for (std::string_view segment : kept) out.append(segment);
    return out;
}

// Not strict, depth counts the named segments still open: "a/b/.." passes, as depth is 2 at the
// "..", while "a/b/../.." is reported, as the first ".." has left only 1.
bool hasParentTraversal(std::string_view text, bool strict) {
    int depth = 0;
    std::size_t i = 0;
    while (i <= text.size()) {
        // One segment: its dots and whether anything else is in it.
        std::size_t dots = 0;
        bool other = false;
        while (i < text.size() && separatorLength(text.substr(i)) == 0) {
            if (strict && text[i] == '?') return false;
            const std::size_t dot = dotLength(text.substr(i));
            if (dot > 0) {
                ++dots;
                i += dot;
            } else {
                other = true;
                ++i;
            }
        }
        // Three or more dots count as an ordinary name. An empty segment or a single dot leaves
        // the depth alone.
        if (other || dots >= 3) {
            ++depth;
        } else if (dots == 2) {
            if (strict || depth < 2) return true;
            --depth;
        }
        if (i >= text.size()) return false;
        i += separatorLength(text.substr(i));
    }
    return false;
}

std::optional<std::string> urlToLocalPath(std::string_view text, bool lowerCase, bool decode) {
    if (text.empty()) return std::nullopt;
    std::string url(text);
    if (lowerCase) {
        for (char& c : url) c = foldLower(c);
    }
    constexpr std::string_view kFileScheme = "file://";
    std::string path;
    if (startsWithNoCase(url, kFileScheme)) {
        const std::size_t slash = url.find('/', kFileScheme.size());
        if (slash == std::string::npos) return std::nullopt;
        path = decode ? percentDecode(std::string_view(url).substr(slash)) : url.substr(slash);
    } else if (std::optional<std::string> converted = fileUrlToPath(url)) {
        path = std::move(*converted);
    } else if (url.find(':') == std::string::npos) {
        // Without a colon there can be no scheme, so the text is a path already.
        path = std::move(url);
    } else {
        return std::nullopt;
    }
    // Tested after decoding, so that a NUL written as %00 is found too; the dot segments below are
    // likewise resolved on the decoded text.
    if (path.find('\0') != std::string::npos) return std::nullopt;
    std::optional<std::string> resolved = withDotSegmentsResolved(path);
    // One trailing '/' goes, except from the root itself.
    if (resolved && resolved->size() > 1 && resolved->ends_with('/')) resolved->pop_back();
    return resolved;
}

std::string comparableFilePath(std::string_view text) {
    text = text.substr(0, text.find('?'));
    text = text.substr(0, text.find('#'));
    const bool driveLetter = text.size() >= 2 &&
                             ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z')) &&
                             (text[1] == ':' || text[1] == '|');
    // A path with a drive letter leaves here with only its query and fragment cut; its separators
    // stay as written.
    if (driveLetter) return std::string(text);

    std::string out;
    std::string unified(text);
    std::size_t prefix = 0;
    // A leading double backslash is copied before the loop below, which would otherwise reduce it
    // to one.
    if (text.starts_with("\\\\")) {
        prefix = 2;
        out = "\\\\";
    } else {
        // Backslashes as slashes; the file prefix or the scheme up to its "://" in lower case.
        for (char& c : unified) {
            if (c == '\\') c = '/';
        }
        // Longest first, since each shorter prefix also matches the longer ones.
        static constexpr std::string_view kFilePrefixes[] = {"file:////", "file:///", "file://"};
        for (std::string_view candidate : kFilePrefixes) {
            if (startsWithNoCase(unified, candidate)) {
                prefix = candidate.size();
                break;
            }
        }
        // Without a scheme the prefix stays 0 and the whole text goes through the loop below.
        if (prefix == 0 && unified.find("://") != std::string::npos) prefix = unified.find("://") + 3;
        for (std::size_t i = 0; i < prefix; ++i) out.push_back(foldLower(unified[i]));
    }
    // The rest with its separator escapes read and each run of separators reduced to its first.
    bool afterSeparator = false;
    for (std::size_t i = prefix; i < unified.size(); ++i) {
        const std::string_view at = std::string_view(unified).substr(i);
        char c = unified[i];
        if (startsWithNoCase(at, "%2f")) {
            c = '/';
            i += 2;
        } else if (startsWithNoCase(at, "%5c")) {
            c = '\\';
            i += 2;
        }
        const bool separator = c == '/' || c == '\\';
        // The flag starts out false, so one separator right after the prefix is still kept.
        if (!(separator && afterSeparator)) out.push_back(c);
        afterSeparator = separator;
    }
    return out;
}

}  // namespace lumio
