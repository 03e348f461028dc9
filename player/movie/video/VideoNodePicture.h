#pragma once

#include <memory>

namespace lumio {

class BitmapRef;
struct CharacterRecord;
class SObject;

// The picture a video node holds: an embedded video node its own decoded frame, a video made by
// script what its source gave its character; null before either has one.
[[nodiscard]] const BitmapRef* currentVideoPicture(const SObject& node);
// The same when it is drawn: null while the picture is cleared.
[[nodiscard]] const BitmapRef* shownVideoPicture(const SObject& node);
// The shown picture shared, for a drawing that keeps it (the GPU walk's texture of it).
[[nodiscard]] std::shared_ptr<BitmapRef> sharedShownVideoPicture(const SObject& node);

// The node's own decoded frame goes (until the next frame arrives) and the node is marked changed;
// false when it had none.
bool dropNodeVideoPicture(SObject& node);
// The node's own decoded frame stays with its size but is hidden until the next frame is drawn into
// it, and the node is marked changed; false when it had none or it is hidden already.
bool clearNodeVideoPicture(SObject& node);

// The dictionary's own record of the character a node shows (the node holds it read-only); null when
// the record is not its movie's (a copy, or one taken out of the dictionary).
[[nodiscard]] CharacterRecord* ownCharacterRecord(const CharacterRecord* shown);

}  // namespace lumio
