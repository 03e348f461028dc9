#pragma once

// The tag codes of the movie format by name, from TagCatalogue.def: for the movie's reader and for the
// bitmap decoders, which read a bitmap character's tag header themselves.

#include <cstdint>

namespace lumio {

enum class TagCode : uint16_t {
#define MOVIE_TAG(code, name, step, defines) name = code,
#include "base/format/TagCatalogue.def"
#undef MOVIE_TAG
};

}  // namespace lumio
