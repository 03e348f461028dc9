#pragma once

#include <cstdint>
#include <string_view>

namespace lumio {

class RegisteredFonts;
class ScriptPlayer;
struct CharacterRecord;

// The movie's font under name and style, from its embedded or its classic name table: with
// substitution allowed, content of version 9 and later tries the fall-back styles in order. Not found
// there, a movie of version 9 or later searches the movies it imported characters from, each the same
// way and their own imports in turn; the first hit wins. Still not found, a script-version-3 movie asks
// the fonts registered from script (when there are registered fonts), with the fall-back styles when
// substitution is allowed. Null when none has it.
[[nodiscard]] CharacterRecord* findMovieFont(const ScriptPlayer& movie, std::string_view name, uint32_t style,
                                             bool embedded, bool maySubstitute, const RegisteredFonts* registered = nullptr);

}  // namespace lumio
