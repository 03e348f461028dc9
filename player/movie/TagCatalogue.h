#pragma once

// The tag codes of the movie format the engine knows, from TagCatalogue.def, and the step of the frame
// in which each is handled.

#include <cstdint>
#include <string_view>

#include "base/format/TagCode.h"

namespace lumio {

// When the timeline's dispatcher handles a tag.
enum class TagStep : uint8_t {
    Unknown,     // not in the catalogue: read over
    Inert,       // known, always read over
    Definition,  // handled whenever met, also while a goto replays frames
    Control,     // handled in the frame's control step only
};

// The highest code a tag header carries (ten bits).
inline constexpr uint16_t kMaxTagCode = 1023;

[[nodiscard]] TagStep tagStep(uint16_t code);
// The public name of a code, "Unknown" when it is not in the catalogue.
[[nodiscard]] std::string_view tagName(uint16_t code);
// The definition tags that make a character of the dictionary, their id first in the body.
[[nodiscard]] bool definesCharacter(uint16_t code);

}  // namespace lumio
