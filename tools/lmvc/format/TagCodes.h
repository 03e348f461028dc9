#pragma once

// The tag codes of the movie format that lmvc writes or names, from the engine's tag catalogue
// (base/format/TagCatalogue.def).

#include <cstdint>
#include <optional>
#include <string_view>

namespace lmvc {

enum class TagCode : std::uint16_t {
#define MOVIE_TAG(code, name, step, defines) name = code,
#include "base/format/TagCatalogue.def"
#undef MOVIE_TAG
};

// The highest code a tag header can carry (ten bits).
inline constexpr std::uint16_t kMaxTagCode = 1023;

// The public name of a code, "Unknown" for codes not in the table.
[[nodiscard]] std::string_view tagName(std::uint16_t code);

// Whether tags of `code` define a character, its id first in the body.
[[nodiscard]] bool definesCharacter(std::uint16_t code);

// The code of a public name, for the manifest's raw tags.
[[nodiscard]] std::optional<std::uint16_t> tagCodeOf(std::string_view name);

}  // namespace lmvc
