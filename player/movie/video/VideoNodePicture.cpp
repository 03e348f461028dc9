/*
 * Chooses the bitmap for a video node: its own decoded frame comes before the one on its character
 * record, and the lookups share that choice. Dropping and clearing act on the node's own frame
 * alone and mark the node dirty only when something changed.
 */
#include "player/movie/video/VideoNodePicture.h"

#include "display/list/SObject.h"
#include "display/list/SObjectAuxiliaryData.h"
#include "display/list/SObjectFlags.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "render/bitmap/BitmapRef.h"

namespace lumio {

namespace {

const std::shared_ptr<BitmapRef>* currentSharedPicture(const SObject& node) {
    // Returns the address of the holder, so a caller that only looks takes no share in the
    // picture.
    if (node.auxiliary().videoPicture != nullptr) return &node.auxiliary().videoPicture;
    const CharacterRecord* record = node.character();
    return record != nullptr ? &record->bitmap : nullptr;
}

}  // namespace

const BitmapRef* currentVideoPicture(const SObject& node) {
    const std::shared_ptr<BitmapRef>* picture = currentSharedPicture(node);
    return picture != nullptr ? picture->get() : nullptr;
}

std::shared_ptr<BitmapRef> sharedShownVideoPicture(const SObject& node) {
    const std::shared_ptr<BitmapRef>* picture = currentSharedPicture(node);
    return picture != nullptr && *picture != nullptr && !(*picture)->cleared ? *picture : nullptr;
}

const BitmapRef* shownVideoPicture(const SObject& node) { return sharedShownVideoPicture(node).get(); }

bool dropNodeVideoPicture(SObject& node) {
    if (node.auxiliary().videoPicture == nullptr) return false;
    // From here on lookups fall back to the character's bitmap, if it has one.
    node.ensureOwnAuxiliaryData().videoPicture.reset();
    node.invalidate(bits(SObjectFlag::Dirty));
    return true;
}

bool clearNodeVideoPicture(SObject& node) {
    BitmapRef* picture = node.auxiliary().videoPicture.get();
    if (picture == nullptr || picture->cleared) return false;
    picture->cleared = true;
    node.invalidate(bits(SObjectFlag::Dirty));
    return true;
}

CharacterRecord* ownCharacterRecord(const CharacterRecord* shown) {
    if (shown == nullptr || shown->movie == nullptr) return nullptr;
    CharacterRecord* own = shown->movie->dictionary().findOwn(shown->id);
    // Comparing addresses matters: a copy has the same id, and the caller would otherwise get a
    // different record to modify.
    return own == shown ? own : nullptr;
}

}  // namespace lumio
