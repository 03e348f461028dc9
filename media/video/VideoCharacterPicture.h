#pragma once

#include <cstdint>
#include <memory>

#include "media/video/VideoImage.h"

namespace lumio {

class BitmapRef;
struct CharacterRecord;
class NativeBitmapData;

// The bitmap a video shows, stretched over its frame, kept in picture: made anew (opaque black) when
// the picture's size changes, and drawn smoothed when the video's flags ask. Null for a size the
// content version refuses or when no memory is left.
[[nodiscard]] NativeBitmapData* videoPictureBitmap(std::shared_ptr<BitmapRef>& picture, uint8_t videoFlags,
                                                   int32_t contentVersion, int32_t width, int32_t height);

// The same for the picture kept in the character's record (a video made by script shows it).
[[nodiscard]] NativeBitmapData* videoCharacterBitmap(CharacterRecord& character, int32_t contentVersion,
                                                     int32_t width, int32_t height);

// The bitmap's own pixels as an image the codecs convert into; no pixels when it has none.
[[nodiscard]] VideoImage bitmapImageOf(const NativeBitmapData& bitmap);

}  // namespace lumio
