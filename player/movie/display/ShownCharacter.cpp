/*
 * Picks the character record that a display node shows and reads small facts off it: its tag's
 * form and its place in the movie's bytes. Imports and characters without data are settled first,
 * in shownCharacterOf; the other functions take a record as given. spanStartInMovie needs a movie
 * behind the record, which a returned bitmap or script video may lack.
 */
#include "player/movie/display/ShownCharacter.h"

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/DataBlock.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"

namespace lumio {

const CharacterRecord* shownCharacterOf(const SObject& node) {
    const CharacterRecord* record = node.character();
    // Followed one step; a null target ends in a null result.
    if (record != nullptr && record->kind == CharacterKind::ImportPlaceholder) record = record->importTarget;
    if (record != nullptr && record->kind == CharacterKind::BitmapObject) return record->bitmap ? record : nullptr;
    // A video made by script has no data of its own, only its frame rectangle.
    if (record != nullptr && record->kind == CharacterKind::Video) return record;
    if (record == nullptr || record->movie == nullptr || record->span.empty()) return nullptr;
    return record;
}

ShapeTagForm shapeTagFormOf(const CharacterRecord& record) {
    ShapeTagForm form;
    form.lineStyle2 = record.tagCode == static_cast<uint16_t>(TagCode::DefineShape4);
    form.withAlpha = form.lineStyle2 || record.tagCode == static_cast<uint16_t>(TagCode::DefineShape3);
    form.nonZeroWinding = (record.shape.flags & 0x04) != 0;
    return form;
}

bool isSecondMorphForm(const CharacterRecord& record) {
    return record.tagCode == static_cast<uint16_t>(TagCode::DefineMorphShape2);
}

int32_t spanStartInMovie(const CharacterRecord& record) {
    return static_cast<int32_t>(record.span.data - record.movie->dataBlock()->data());
}

}  // namespace lumio
