#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ios {

using StringsTable = std::map<std::string, std::string, std::less<>>;

// A ".strings" table: entries `"key" = "value";` (or a bare key alone, which maps to itself), keys and
// values quoted with \", \\, \n, \t, \r and \UXXXX escapes or bare words, and /* */ and // comments.
// Absent when the text is not such a table.
[[nodiscard]] std::optional<StringsTable> parseStringsTable(std::string_view text);

// The text of a ".strings" file as UTF-8: UTF-16 with its byte-order mark (little-endian without one).
// Absent when the bytes are no UTF-16 text.
[[nodiscard]] std::optional<std::string> utf8FromUtf16File(std::string_view bytes);

}  // namespace ios
