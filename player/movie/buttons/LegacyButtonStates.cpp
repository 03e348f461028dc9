#include "player/movie/buttons/LegacyButtonStates.h"

#include "display/list/NodeHost.h"
#include "display/list/Placement.h"
#include "display/list/PlacementRecord.h"
#include "display/list/SObject.h"
#include "player/movie/CharacterDictionary.h"
#include "player/movie/CharacterRecord.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/buttons/ButtonStateChange.h"

namespace lumio {

namespace {

// The button-state bits of the node flags: three bits from bit 13.
constexpr uint32_t kButtonStateShift = 13;

}  // namespace

int32_t buttonStateOf(const SObject& button) {
    return static_cast<int32_t>((button.flags() & bits(SObjectFlag::ButtonState)) >> kButtonStateShift);
}

bool showLegacyButtonState(SObject& button, const CharacterRecord& character, int32_t movieVersion, int32_t newState,
                           const std::function<const CharacterRecord*(uint16_t)>& lookUp, NodeHost& host) {
    const ButtonStateChange change =
        planButtonStateChange(character, movieVersion, button.depth, buttonStateOf(button), newState,
                              [&lookUp](uint16_t id) { return lookUp(id) != nullptr; });
    for (const int32_t depth : change.removeDepths) (void)Placement::removeObjectAtDepth(button, depth);
    for (const ButtonStateChange::Placed& placed : change.place) {
        const CharacterRecord* shown = lookUp(placed.record.characterId);
        PlacementRecord record;
        record.set(PlaceFlag::HasCharacter);
        record.set(PlaceFlag::HasMatrix);
        record.set(PlaceFlag::HasColorTransform);
        record.character = {shown, static_cast<int32_t>(shown->kind), false};
        record.depth = placed.depth;
        record.matrix = placed.record.matrix;
        record.colorTransform = placed.record.colorTransform;
        record.blendMode = placed.record.blendMode;
        if (Placement::placeObject(&button, record, host) == nullptr && host.isAborting()) break;
    }
    storeButtonState(button, newState);
    return !change.damaged;
}

void showMovieButtonState(SObject& button, int32_t newState) {
    const CharacterRecord* character = button.character();
    if (character == nullptr || character->kind != CharacterKind::Button || character->movie == nullptr) return;
    ScriptPlayer& movie = *character->movie;
    const auto lookUp = [&movie](uint16_t id) -> const CharacterRecord* { return movie.dictionary().find(id); };
    if (!showLegacyButtonState(button, *character, movie.lmvVersion(), newState, lookUp, button.host())) {
        movie.requestShutdown(character->span.fileOffset, "a damaged button record");
    }
}

void storeButtonState(SObject& button, int32_t state) {
    button.clear(SObjectFlag::ButtonState);
    button.setBits((static_cast<uint32_t>(state) << kButtonStateShift) & bits(SObjectFlag::ButtonState));
}

}  // namespace lumio
