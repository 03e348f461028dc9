#pragma once

#include <cstdint>

namespace lumio {

struct CharacterRecord;

// Font styles of a lookup by name.
enum class FontStyle : int32_t { Plain = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// The style a font lookup tries at a given attempt when the requested style is missing: attempts 0 to 2
// try the other styles in a fixed order; from attempt 3 on the requested style itself is answered.
[[nodiscard]] int32_t fontStyleFallback(int32_t style, int32_t attempt);

// Looks a font up in a style (its bold and italic bits), then, when the lookup may substitute, in the
// other styles in their fall-back order: the first font exactLookup answers for one of them.
CharacterRecord* findWithStyleFallback(int32_t style, bool maySubstitute, const void* exactLookup,
                                       CharacterRecord* (*callLookup)(const void* exactLookup, int32_t style));

template <typename ExactLookup>
CharacterRecord* findWithStyleFallback(int32_t style, bool maySubstitute, const ExactLookup& exactLookup) {
    return findWithStyleFallback(style, maySubstitute, &exactLookup,
                                 [](const void* lookup, int32_t tried) -> CharacterRecord* {
                                     return (*static_cast<const ExactLookup*>(lookup))(tried);
                                 });
}

}  // namespace lumio
