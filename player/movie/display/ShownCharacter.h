#pragma once

#include <cstdint>

namespace lumio {

class SObject;
struct CharacterRecord;

// The record a node shows, with an import resolved to its target: a bitmap object with its picture,
// a video made by script, or a character with its movie and data; null otherwise.
[[nodiscard]] const CharacterRecord* shownCharacterOf(const SObject& node);

// How a shape character's tag reads: style colours with alpha (DefineShape3 and 4), the second
// line style form (DefineShape4), and the non-zero winding rule its flags may ask for.
struct ShapeTagForm {
    bool withAlpha = false;
    bool lineStyle2 = false;
    bool nonZeroWinding = false;
};
[[nodiscard]] ShapeTagForm shapeTagFormOf(const CharacterRecord& record);

// Whether a morph shape character uses the second form (DefineMorphShape2).
[[nodiscard]] bool isSecondMorphForm(const CharacterRecord& record);

// Where the character's data starts in its movie's data block.
[[nodiscard]] int32_t spanStartInMovie(const CharacterRecord& record);

}  // namespace lumio
