#pragma once

#include <memory>
#include <optional>

#include "render/bitmap/SBitmapCore.h"

namespace lumio {

class BitmapRef;
class NativeBitmapData;
struct CharacterRecord;

// The image record of a movie's bitmap character (its tag, header included), holding the movie's
// bytes alive; none for another kind of character.
[[nodiscard]] std::optional<ImageRecord> characterImageRecord(const CharacterRecord& record);

// The pixels a movie's bitmap character shows, decoded from its record when first asked for and kept
// with the character (the movie's bytes stay alive while they are), or a bitmap object's own; null for
// another kind of character or a record that does not decode.
[[nodiscard]] const BitmapRef* characterBitmap(const CharacterRecord& record);
// The same, as the record holds it, for a reader that keeps it (a bitmap object may be given another).
[[nodiscard]] std::shared_ptr<BitmapRef> sharedCharacterBitmap(const CharacterRecord& record);

// A bitmap of its own over the pixels of a bitmap character, sharing the character's decoded image
// until it is first changed (so changes never reach the character); null when the character has no
// pixels.
[[nodiscard]] std::shared_ptr<NativeBitmapData> characterBitmapCopy(const CharacterRecord& record);

}  // namespace lumio
