#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumio {

// The URL text operations the security and loading code share.

// Whether a byte of 0x80 or above comes before the first '?'.
[[nodiscard]] bool hasHighBitBeforeQuery(std::string_view text);
// Leading and trailing tab, line feed, carriage return and space removed, every other space as "%20".
[[nodiscard]] std::string escapeSpacesInURL(std::string_view text);
// %2E and %2F (either case) as '.' and '/'; everything else copied.
[[nodiscard]] std::string decodeDotAndSlashEscapes(std::string_view text);

// The most segments removeDotSegments splits a URL into.
inline constexpr int kMaxDotSegmentSeparators = 98;
// The URL after its "://" with every ".." segment (each dot written '.' or %2E) removing the segment
// before it. None for a text without "://", with more than 98 separators, or whose ".." would climb
// over the host.
[[nodiscard]] std::optional<std::string> removeDotSegments(std::string_view text);

// Whether the text climbs above its start: segments are split at '/', '\\', %2F and %5C, and a dot may
// be written '.', %2E, %u002E or %C0%AE. Not strict: a ".." with fewer than two segments before it.
// Strict: any ".." before the first '?'.
[[nodiscard]] bool hasParentTraversal(std::string_view text, bool strict);

// The local path a URL or path names: a "file://" URL's path after its host (percent-decoded when
// asked), a plain path as it is, the path of any other file URL the file manager's way; the whole text
// lower-cased first when asked, one trailing '/' removed. None for an empty text, another scheme, and
// a path that could name another file than it shows: one holding a NUL or climbing ("..") above its
// start. Dot segments are resolved.
[[nodiscard]] std::optional<std::string> urlToLocalPath(std::string_view text, bool lowerCase, bool decode);

// A file URL or path in the form local paths are compared in: query and fragment cut, separators and
// their escapes unified, runs of separators reduced to one, the scheme part lower-cased.
[[nodiscard]] std::string comparableFilePath(std::string_view text);

}  // namespace lumio
