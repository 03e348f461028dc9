#pragma once

#include <cstdint>

namespace lumio {

struct CharacterRecord;
class NativeBitmapData;

// The bitmap a video character shows, stretched over its frame: kept in the character's record, made
// anew (opaque black) when the picture's size changes, and drawn smoothed when the character's flags
// ask. Null for a size the content version refuses or when no memory is left.
[[nodiscard]] NativeBitmapData* videoCharacterBitmap(CharacterRecord& character, int32_t contentVersion,
                                                     int32_t width, int32_t height);

}  // namespace lumio
