#include "player/movie/buttons/LegacyButtonStates.h"

#include <algorithm>

#include "display/geom/MATRIX.h"
#include "display/geom/RectOps.h"
#include "display/geom/SPOINT.h"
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

// How a button record places its character at depth.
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

// The character a legacy button node shows, or null.
const CharacterRecord* legacyButtonCharacter(const SObject& button) {
    const CharacterRecord* character = button.character();
    if (character == nullptr || character->kind != CharacterKind::Button || character->movie == nullptr) return nullptr;
    return button.scriptObject() == nullptr ? character : nullptr;
}

// Whether a hit record's content is known to lie away from the point: a shape or morph shape (placed
// at its first ratio) is tested within its stored bounds, and those, under the device matrix and
// widened by radius, do not hold it. A node of any other kind is placed and tested.
bool missesHitPoint(const ButtonRecord& record, const CharacterRecord& shown, const MATRIX& toDevice,
                    const SPOINT& point, int32_t radius) {
    if (shown.kind != CharacterKind::Shape && shown.kind != CharacterKind::MorphShape) return false;
    MATRIX local = record.matrix;
    MATRIX outer = toDevice;
    MATRIX device;
    MATRIX::concat(local, outer, device);
    const SRECT bounds = device.transformRect(shown.bounds);
    return bounds.isEmpty() || !rectContains(rectInflate(bounds, radius), point.x, point.y);
}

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
        const PlacementRecord record = buttonRecordPlacement(placed.record, *lookUp(placed.record.characterId), placed.depth);
        if (Placement::placeObject(&button, record, host) == nullptr && host.isAborting()) break;
    }
    storeButtonState(button, newState);
    return !change.damaged;
}

void showMovieButtonState(SObject& button, int32_t newState) {
    const CharacterRecord* character = legacyButtonCharacter(button);
    if (character == nullptr) return;
    ScriptPlayer& movie = *character->movie;
    const auto lookUp = [&movie](uint16_t id) -> const CharacterRecord* { return movie.dictionary().find(id); };
    if (!showLegacyButtonState(button, *character, movie.lmvVersion(), newState, lookUp, button.host())) {
        movie.requestShutdown(character->span.fileOffset, "a damaged button record");
    }
}

bool forEachButtonHitRecord(SObject& button, const MATRIX& toDevice, const SPOINT& point, int32_t radius,
                            const std::function<bool(SObject&)>& visit) {
    const CharacterRecord* character = legacyButtonCharacter(button);
    if (character == nullptr) return false;
    ScriptPlayer& movie = *character->movie;
    ButtonRecordReader records(*character, movie.lmvVersion());
    ButtonRecord record;
    while (records.next(record)) {
        if ((record.flags & kButtonStateHitTest) == 0) continue;
        const CharacterRecord* shown = movie.dictionary().find(record.characterId);
        if (shown == nullptr || shown == character || missesHitPoint(record, *shown, toDevice, point, radius)) continue;
        const auto depth = static_cast<int32_t>(std::min<int64_t>(int64_t{record.depth} + button.depth, INT32_MAX));
        SObject* node = Placement::placeObject(nullptr, buttonRecordPlacement(record, *shown, depth), button.host());
        if (node == nullptr) continue;
        const bool stop = visit(*node);
        (void)Placement::removePlacedObject(*node);
        if (stop) break;
    }
    return true;
}

void storeButtonState(SObject& button, int32_t state) {
    button.clear(SObjectFlag::ButtonState);
    button.setBits((static_cast<uint32_t>(state) << kButtonStateShift) & bits(SObjectFlag::ButtonState));
}

}  // namespace lumio
