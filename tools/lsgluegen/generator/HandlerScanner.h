#pragma once

// Finds which handlers are written: a C++ source defines a function `Name` when, outside comments
// and literals, `Name` is followed by a parenthesised parameter list and then by the body's `{`
// (qualifiers such as `noexcept` may stand between). Declarations (`Name(...);`), calls and
// mentions in comments do not count.

#include <set>
#include <string>
#include <string_view>

namespace lsgluegen {

// The names among `wanted` that `source` defines.
[[nodiscard]] std::set<std::string> findDefinitions(std::string_view source, const std::set<std::string>& wanted);

// Code of a C++ source with comments, string and character literals replaced by spaces (line
// breaks kept).
[[nodiscard]] std::string stripCommentsAndLiterals(std::string_view source);

}  // namespace lsgluegen
