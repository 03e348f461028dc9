#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "player/legacy/ScriptAtom.h"

namespace lumio {

class LegacyRuntime;

// Level names of legacy target paths ("_level3", "_lumio3", "_global") and the separators that split a
// variable name from the path before it.

// Levels above this one are reachable only from a privileged security context; internal depths above
// it are reserved: nothing is placed, duplicated, swapped or found there by scripts.
inline constexpr int32_t kHighestLevelWithoutPrivilege = 2130706428;

// The level a name gives, or none when it does not start with a level prefix (case by the current
// movie's rule). With numberOnly, the signed decimal digits after the prefix give the level ("_level"
// alone is 0, "_level2x" is 2); otherwise the rest must be an optional '-' and digits with at most one
// '.', ending the text or followed by a final '/', else the name is no level. The value may be negative.
[[nodiscard]] std::optional<int32_t> levelNumber(const char* text, bool numberOnly, const LegacyRuntime& runtime);
// Appends "_global" for the global pseudo-level, else "_level" and the number.
void appendLevelName(std::string& out, int32_t level);

// The last occurrence of either character in text, or null.
[[nodiscard]] const char* findLastOfTwo(char a, char b, const char* text);
// Where a variable name's path ends: the last '.' or ':'; in version-4 code the last ':' unless the
// name ends in ".scroll" or ".maxscroll" (case by the current movie's rule). Null when there is none.
[[nodiscard]] const char* findVariableSeparator(const LegacyRuntime& runtime, const char* text);
// The same for a name or string value: the separator's offset in its UTF-16 units, or -1.
[[nodiscard]] int32_t findVariableSeparator16(const LegacyRuntime& runtime, ScriptAtom name);

}  // namespace lumio
