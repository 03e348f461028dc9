/*
 * Fills a character record so that sharedCharacterBitmap returns the reference made here instead
 * of decoding movie bytes.
 */
#include "player/movie/display/BitmapObjectCharacter.h"

#include "player/movie/CharacterRecord.h"
#include "player/movie/display/BitmapNodeDrawing.h"
#include "render/bitmap/BitmapRef.h"

namespace lumio {

void showBitmapInCharacter(CharacterRecord& character, std::shared_ptr<NativeBitmapData> bitmap,
                           BitmapListener* owner) {
    character.kind = CharacterKind::BitmapObject;
    character.flags |= CharacterRecord::kOwnedByNode;
    character.bitmap = std::make_shared<BitmapRef>(std::move(bitmap), owner);
    // Measured from the new reference, so this must follow the assignment above.
    const SRECT bounds = bitmapNodeBounds(*character.bitmap);
    character.bounds = bounds;
    character.edgeBounds = bounds;
}

}  // namespace lumio
