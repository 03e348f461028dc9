#pragma once

// API-versioned names. A definition of the engine's blocks tagged [API("NNN")] is visible only
// to code of that API version or later; the version travels in the block as one marker code
// unit at the end of the URI of the definition's namespace. API numbers 660 to 738 are the
// version indices 0 to 78, marked by U+E294 to U+E2E2.

#include <optional>
#include <string>
#include <string_view>

namespace lsc::compiler {

inline constexpr int kFirstApiNumber = 660;
inline constexpr int kLastApiNumber = 738;

// The version index of an API number written in metadata ("680" -> 20), or nothing.
[[nodiscard]] std::optional<int> apiVersionIndex(std::string_view number);
// The marker of a version index, in UTF-8.
[[nodiscard]] std::string versionMarker(int index);
// Removes a trailing marker from `uri`; returns its version index, or -1 when there is none.
[[nodiscard]] int stripVersionMarker(std::string& uri);

}  // namespace lsc::compiler
