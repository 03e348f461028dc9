/*
 * Moves a legacy button node between its states and builds its hit-test state from the same button
 * records. A state change is planned from the stored state and the new one, then carried out as
 * removals, placements and a store into the node's flags. Placement goes through a callback, so
 * the core functions do not depend on how nodes are made; the movie-level wrappers supply one
 * based on the button's timeline, along with the movie's version and dictionary.
 */
#include "player/movie/buttons/LegacyButtonStates.h"

#include <cstdint>

#include "display/list/NodeHost.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/ScriptThread.h"
#include "player/movie/buttons/ButtonStateChange.h"

namespace lumio {

namespace {

// The button-state bits of the node flags: three bits from bit 13.
constexpr uint32_t kButtonStateShift = 13;

// The character a legacy button node shows, or null.
const CharacterRecord* legacyButtonCharacter(const SObject& button) {
    const CharacterRecord* character = button.character();
    if (character == nullptr || character->kind != CharacterKind::Button || character->movie == nullptr) return nullptr;
    // A button of a script movie shows its states through its script object; a legacy button keeps
    // showing its records once a script made its own object.
    return button.scriptObject() == nullptr || !button.has(SObjectFlag::ScriptMovie) ? character : nullptr;
}

// The returned function holds button by reference, so it must not be kept beyond the node's life.
ButtonRecordPlacer timelinePlacer(const SObject& button) {
    return [&button](SObject& parent, const PlacementRecord& record) { return placeButtonRecord(button, parent, record); };
}

}  // namespace

// The placement points at shown without copying it, so the character must outlive the placement's
// use.
PlacementRecord buttonRecordPlacement(const ButtonRecord& record, const CharacterRecord& shown, int32_t depth) {
    PlacementRecord placement;
    placement.set(PlaceFlag::HasCharacter);
    placement.set(PlaceFlag::HasMatrix);
    placement.set(PlaceFlag::HasColorTransform);
    placement.character = {&shown, static_cast<int32_t>(shown.kind), false};
    placement.depth = depth;
    placement.matrix = record.matrix;
    placement.colorTransform = record.colorTransform;
    placement.blendMode = record.blendMode;
    return placement;
}

SObject* placeButtonRecord(const SObject& button, SObject& parent, const PlacementRecord& record) {
    auto* timeline = dynamic_cast<ScriptThread*>(button.timeline());
    return timeline != nullptr ? timeline->placeForScript(parent, record)
                               : Placement::placeObject(&parent, record, parent.host());
}

int32_t buttonStateOf(const SObject& button) {
    return static_cast<int32_t>((button.flags() & bits(SObjectFlag::ButtonState)) >> kButtonStateShift);
}

bool showLegacyButtonState(SObject& button, const CharacterRecord& character, int32_t movieVersion, int32_t newState,
                           const std::function<const CharacterRecord*(uint16_t)>& lookUp,
                           const ButtonRecordPlacer& place) {
    // The old state is read from the node here, so the new one must not be stored before planning:
    // both masks would then be equal and the plan would come out empty.
    const ButtonStateChange change =
        planButtonStateChange(character, movieVersion, button.depth, buttonStateOf(button), newState,
                              [&lookUp](uint16_t id) { return lookUp(id) != nullptr; });
    for (const int32_t depth : change.removeDepths) (void)Placement::removeObjectAtDepth(button, depth);
    for (const ButtonStateChange::Placed& placed : change.place) {
        // The plan kept just ids that lookUp found, and this dereference relies on lookUp still
        // finding them at this point.
        const PlacementRecord record = buttonRecordPlacement(placed.record, *lookUp(placed.record.characterId), placed.depth);
        // A refused record alone is skipped and the next one is tried; the loop ends early only
        // when the host is aborting as well.
        if (place(button, record) == nullptr && button.host().isAborting()) break;
    }
    // Stored even after an aborted or damaged change, so the next change is planned from this
    // state.
    storeButtonState(button, newState);
    return !change.damaged;
}

void showMovieButtonState(SObject& button, int32_t newState) {
    const CharacterRecord* character = legacyButtonCharacter(button);
    if (character == nullptr) return;
    ScriptPlayer& movie = *character->movie;
    const auto lookUp = [&movie](uint16_t id) -> const CharacterRecord* { return movie.dictionary().find(id); };
    if (!showLegacyButtonState(button, *character, movie.lmvVersion(), newState, lookUp, timelinePlacer(button))) {
        // Runs after the state has been applied, so the records read before the damage are already
        // on the node.
        movie.requestShutdown(character->span.fileOffset, "a damaged button record");
    }
}

void buildLegacyButtonHitState(SObject& button, const ButtonRecordPlacer& place) {
    const CharacterRecord* character = legacyButtonCharacter(button);
    if (character == nullptr) return;
    ScriptPlayer& movie = *character->movie;
    SObject* state = SObject::create(button.host());
    state->set(SObjectFlag::Detached);
    state->setTimeline(button.timeline());
    // The new state is attached to the button before it has children, so even a button without
    // hit-test records, or with damaged ones, replaces its former hit state.
    button.setButtonHitState(state);
    ButtonRecordReader records(*character, movie.lmvVersion());
    ButtonRecord record;
    while (records.next(record)) {
        // The hit-test bit is independent of the up, over and down bits: flags 0x09 put a record
        // in both the up and the hit-test state, flags 0x01 in the up state alone.
        if ((record.flags & kButtonStateHitTest) == 0) continue;
        const CharacterRecord* shown = movie.dictionary().find(record.characterId);
        // Skipping the button's own character keeps it from being placed inside itself.
        if (shown == nullptr || shown == character) continue;
        (void)place(*state, buttonRecordPlacement(record, *shown, buttonRecordDepth(button.depth, record)));
    }
}

void buildMovieButtonHitState(SObject& button) { buildLegacyButtonHitState(button, timelinePlacer(button)); }

void storeButtonState(SObject& button, int32_t state) {
    // The old bits go first, or a change from state 1 to state 2 would leave both bits set and
    // read back as 3.
    button.clear(SObjectFlag::ButtonState);
    // State 3 becomes 0x6000, and the mask keeps a larger value from spilling into neighbouring
    // flags.
    button.setBits((static_cast<uint32_t>(state) << kButtonStateShift) & bits(SObjectFlag::ButtonState));
}

}  // namespace lumio
