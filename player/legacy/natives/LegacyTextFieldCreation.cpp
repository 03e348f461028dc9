#include "player/legacy/natives/LegacyTextFieldCreation.h"

#include "display/list/SObject.h"
#include "player/legacy/LegacyClipTree.h"
#include "player/legacy/LegacyRuntime.h"
#include "player/legacy/natives/LegacyClipCreation.h"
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
    if (clipNode(clip) == nullptr) return nullptr;
    const CharacterRecord* character = scriptTextFieldCharacter(runtime, clip.movie());
    if (character == nullptr) return nullptr;
    SObject* field = placeScriptNode(clip, *character, name, depth);
    if (field == nullptr) return nullptr;
    if (SObject* list = const_cast<SObject*>(displayListOf(clipNode(clip))))
        list->invalidate(bits(SObjectFlag::Dirty) | bits(SObjectFlag::UpdateSubtree));
    return field;
}

}  // namespace lumio
