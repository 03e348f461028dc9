#include "player/legacy/natives/LegacyTextFieldCreation.h"

#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"

namespace lumio {

namespace text_field_creation {

// Movies up to this version keep their script fields' character in the root movie's dictionary.
constexpr int32_t kLastVersionSharingRootCharacters = 6;

// The edit-text character script fields show, made without definition data on first use; null when
// its id names a character of another kind.
const CharacterRecord* scriptTextFieldCharacter(LegacyRuntime& runtime, ScriptPlayer& clipMovie) {
    ScriptPlayer* movie = &clipMovie;
    if (clipMovie.lmvVersion() <= kLastVersionSharingRootCharacters && runtime.rootMovie() != nullptr)
        movie = runtime.rootMovie();
    CharacterDictionary& dictionary = movie->dictionary();
    CharacterRecord* character = dictionary.find(kScriptTextFieldCharacterId);
    if (character == nullptr) {
        character = dictionary.create(kScriptTextFieldCharacterId);
        if (character == nullptr) return nullptr;
        character->kind = CharacterKind::EditText;
        character->span = DataSpan{nullptr, 0, 0};
    }
    return character->kind == CharacterKind::EditText ? character : nullptr;
}

}  // namespace text_field_creation

SObject* placeScriptTextField(LegacyRuntime& runtime, ScriptThread& clip, const char* name, int32_t depth) {
    using namespace text_field_creation;
    SObject* parentNode = clipNode(clip);
    if (parentNode == nullptr) return nullptr;
    const CharacterRecord* character = scriptTextFieldCharacter(runtime, clip.movie());
    if (character == nullptr) return nullptr;
    PlacementRecord record;
    record.character = {character, static_cast<int32_t>(character->kind), false};
    record.depth = depth;
    record.name = name != nullptr ? name : "";
    record.timeline = &clip;
    record.set(PlaceFlag::HasCharacter);
    record.set(PlaceFlag::HasName);
    // A field made inside a clipping layer clips with it.
    if (const uint16_t clipDepth = parentNode->auxiliary().clipDepth; clipDepth != 0) {
        record.clipDepth = clipDepth;
        record.set(PlaceFlag::HasClipDepth);
    }
    (void)Placement::removeObjectAtDepth(*parentNode, depth);
    SObject* field = clip.placeForScript(*parentNode, record);
    if (field == nullptr) return nullptr;
    if (SObject* list = const_cast<SObject*>(displayListOf(parentNode)))
        list->invalidate(bits(SObjectFlag::Dirty) | bits(SObjectFlag::UpdateSubtree));
    return field;
}

}  // namespace lumio
