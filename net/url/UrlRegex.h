#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumio::url_regex {

// Regular expressions over byte text for the URL layer's checks. Options are letters: "i" ignores
// case, "x" ignores blanks in the pattern, "s" lets '.' match line ends. Every function answers a
// negative value when the pattern does not compile or the engine gives up (a match limit keeps a
// hostile text from running long).

// 0 for no match, positive for a match; groups (when given) receive the whole match, then each group
// (the empty text for a group that took no part), and start (when given) the offset of the match.
[[nodiscard]] int match(std::string_view pattern, std::string_view options, std::string_view subject,
                        std::vector<std::string>* groups = nullptr, std::size_t* start = nullptr);
// Every match replaced by the replacement text (taken literally); answers the number of matches.
[[nodiscard]] int replaceAll(std::string_view pattern, std::string_view options, std::string_view subject,
                             std::string_view replacement, std::string& out);
// The pieces between the matches (one piece without a match); answers the number of pieces.
[[nodiscard]] int split(std::string_view pattern, std::string_view options, std::string_view subject,
                        std::vector<std::string>& pieces);
// The text as a pattern that matches it literally.
[[nodiscard]] std::string quote(std::string_view text);

}  // namespace lumio::url_regex
