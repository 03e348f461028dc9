#pragma once

#include <cstdint>
#include <functional>

namespace lumio {

class NodeHost;
struct MATRIX;
struct SPOINT;
class SObject;
struct CharacterRecord;

// Shows a legacy button (a DefineButton or DefineButton2 character placed as node) in a new state:
// removes the children of the records leaving, places those arriving (not the button itself, not a
// missing character) and stores the state in the node's button-state bits. lookUp answers a
// character of the button's movie by id. False when the button's data is damaged: the records read
// before the damage still apply, and the caller shuts the movie down.
bool showLegacyButtonState(SObject& button, const CharacterRecord& character, int32_t movieVersion, int32_t newState,
                           const std::function<const CharacterRecord*(uint16_t)>& lookUp, NodeHost& host);

// showLegacyButtonState for a button node of a legacy movie, with the character, version and
// dictionary of the movie its character belongs to and the node's own host; a movie whose button
// data is damaged is asked to shut down. Nodes that show no legacy button character are left alone.
void showMovieButtonState(SObject& button, int32_t newState);

// The records of a legacy button node's character shown in the hit-test state, for the pointer walk:
// each whose character is in the movie (and is not the button) is placed on a parentless node at the
// button's depth plus its own, under its matrix, handed to visit and torn down; visit answers true to
// stop. A record whose character's bounds, under its matrix and toDevice and widened by radius, miss
// point is passed over unplaced (it could neither be hit nor be near). Damaged data ends the records
// quietly. False when the node shows no legacy button.
bool forEachButtonHitRecord(SObject& button, const MATRIX& toDevice, const SPOINT& point, int32_t radius,
                            const std::function<bool(SObject&)>& visit);

// The state stored in a button node's button-state bits (0 before the first).
[[nodiscard]] int32_t buttonStateOf(const SObject& button);
// Stores state in the button node's button-state bits.
void storeButtonState(SObject& button, int32_t state);

}  // namespace lumio
