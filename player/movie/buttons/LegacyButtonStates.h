#pragma once

#include <cstdint>
#include <functional>

namespace lumio {

class NodeHost;
struct PlacementRecord;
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

// Builds the kept hit-test state of a legacy button node (SObject::buttonHitState): a parentless
// node on the button's timeline holding, at the button's depth plus their own and under their
// matrices, the records shown in the hit-test state whose character is in the movie and is not the
// button. place puts each under its parent as the button's timeline places its own, so a sprite
// gets its timeline. Damaged data ends the records quietly (the state's display reports it). Nodes
// that show no legacy button are left alone.
void buildLegacyButtonHitState(SObject& button,
                               const std::function<SObject*(SObject& parent, const PlacementRecord&)>& place);

// The state stored in a button node's button-state bits (0 before the first).
[[nodiscard]] int32_t buttonStateOf(const SObject& button);
// Stores state in the button node's button-state bits.
void storeButtonState(SObject& button, int32_t state);

}  // namespace lumio
