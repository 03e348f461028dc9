#pragma once

#include <cstdint>
#include <functional>

namespace lumio {

struct ButtonRecord;
struct PlacementRecord;
class SObject;
struct CharacterRecord;

// Places a button record's node under parent (the button, or its hit-test state); null when refused.
using ButtonRecordPlacer = std::function<SObject*(SObject& parent, const PlacementRecord& record)>;

// How a button record places its character at depth (the button's depth plus the record's).
[[nodiscard]] PlacementRecord buttonRecordPlacement(const ButtonRecord& record, const CharacterRecord& shown,
                                                    int32_t depth);
// Places a record's node under parent (the button, or one of its states) as the timeline the button is
// on places its own nodes, so a sprite gets its timeline; plainly when the button is on no movie
// timeline. Null when placement refuses.
SObject* placeButtonRecord(const SObject& button, SObject& parent, const PlacementRecord& record);

// Shows a legacy button (a DefineButton or DefineButton2 character placed as node) in a new state:
// removes the children of the records leaving, places those arriving by place (not the button
// itself, not a missing character; placing stops when the button's host aborts) and stores the
// state in the node's button-state bits. lookUp answers a character of the button's movie by id.
// False when the button's data is damaged: the records read before the damage still apply, and the
// caller shuts the movie down.
bool showLegacyButtonState(SObject& button, const CharacterRecord& character, int32_t movieVersion, int32_t newState,
                           const std::function<const CharacterRecord*(uint16_t)>& lookUp,
                           const ButtonRecordPlacer& place);

// showLegacyButtonState for a button node of a legacy movie, with the character, version and
// dictionary of the movie its character belongs to, its records placed as the button's timeline
// places its own (a sprite gets its timeline); a movie whose button data is damaged is asked to shut
// down. Nodes that show no legacy button character are left alone.
void showMovieButtonState(SObject& button, int32_t newState);

// Builds the kept hit-test state of a legacy button node (SObject::buttonHitState), replacing any
// built before: a parentless node on the button's timeline holding, placed by place at the button's
// depth plus their own and under their matrices, the records shown in the hit-test state whose
// character is in the movie and is not the button. Damaged data ends the records quietly (showing a
// state reports it). Nodes that show no legacy button are left alone.
void buildLegacyButtonHitState(SObject& button, const ButtonRecordPlacer& place);
// buildLegacyButtonHitState with the records placed as the button's timeline places its own.
void buildMovieButtonHitState(SObject& button);

// The state stored in a button node's button-state bits (0 before the first).
[[nodiscard]] int32_t buttonStateOf(const SObject& button);
// Stores state in the button node's button-state bits.
void storeButtonState(SObject& button, int32_t state);

}  // namespace lumio
