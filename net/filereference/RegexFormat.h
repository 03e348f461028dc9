#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vm/core/RegexMatch.h"
#include "vm/core/RegexPattern.h"

namespace lumio {

// Regular expressions written as printf-style formats, for engine code such as the multipart body
// parser: the pattern text is expanded from the format and its arguments, compiled with option letters
// ("i" caseless, "m" multi-line, "s" dot matches line ends, "x" extended syntax) over bytes, and used to
// match, capture, split or replace. Failures are answered by the result (-1 or false); outputs not yet
// replaced keep what they held.

// The last match and its group count (groups + 1), 0 before a successful match.
struct RegexMatchResult {
    std::unique_ptr<vexcore::RegexMatch> match;  // made afresh for every match
    int32_t groups = 0;
};

[[nodiscard]] bool regexCompileFormat(const char* format, vexcore::RegexPattern& pattern, const char* options, ...);
// -1 for a missing subject, format or result, an empty format, a failed compilation or an engine error;
// 0 for an empty subject or no match; else the group count.
[[nodiscard]] int32_t regexMatchFormat(const char* subject, std::size_t length, const char* format, const char* options,
                                       vexcore::RegexPattern& pattern, RegexMatchResult* result, ...);
// The group's length with its bytes in out; -1 without a match, or for an unset or empty group.
[[nodiscard]] int32_t regexCaptureGroup(const char* subject, const RegexMatchResult* result, int32_t group,
                                        std::string* out);
// The pieces between the matches (an empty subject is one empty piece); -1 on the errors of a match.
[[nodiscard]] int32_t regexSplitFormat(const char* subject, std::size_t length, const char* format, const char* options,
                                       std::vector<std::string>* pieces, ...);
// The subject with every match replaced; the number of replacements, -1 on errors. An empty subject
// empties the output and gives 0.
[[nodiscard]] int32_t regexReplaceFormat(const char* subject, std::size_t length, const char* format,
                                         const char* options, const char* replacement, std::size_t replacementLength,
                                         std::string* out, ...);
// Letters, digits and '_' copied, other printable ASCII after a backslash, every other byte as \xHH.
[[nodiscard]] int32_t regexEscapeLiteral(const char* text, std::size_t length, std::string* out);

}  // namespace lumio
