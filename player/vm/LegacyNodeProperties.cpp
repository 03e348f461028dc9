/*
 * Legacy booleans live on the node itself, so nothing is cached here and a null node reads as a
 * default.
 */
#include "player/vm/LegacyNodeProperties.h"

#include "display/list/SObject.h"
#include "player/movie/CharacterRecord.h"

namespace lumio {

namespace {

// Bit 0 of a DefineButton2 flags byte: the button tracks as a menu.
constexpr uint8_t kButtonTracksAsMenuFlag = 0x01;

}  // namespace

bool legacyBooleanOf(const SObject* node, LegacyBoolean property, bool fallback) {
    return node != nullptr ? node->legacyBooleans.getOr(property, fallback) : fallback;
}

void setLegacyBoolean(SObject* node, LegacyBoolean property, bool value) {
    if (node != nullptr) node->legacyBooleans.set(property, value);
}

bool legacyTrackAsMenu(const SObject* node) {
    if (node == nullptr) return false;
    const CharacterRecord* character = node->character();
    // The kind is tested before the flags, which count only for a button character: flags 0x03
    // give true, 0x02 give false. This is just the fallback, so a written false still wins.
    const bool byDefinition = character != nullptr && character->kind == CharacterKind::Button &&
                              (character->button.flags & kButtonTracksAsMenuFlag) != 0;
    return node->legacyBooleans.getOr(LegacyBoolean::TrackAsMenu, byDefinition);
}

}  // namespace lumio
