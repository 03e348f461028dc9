#pragma once

#include <optional>

#include "player/vm/EditTextEngine.h"

namespace lumio {

class CorePlayer;
struct CharacterRecord;
class SObject;

// The text engine of a legacy movie's edit-text node, which has no TextField object of the newer
// scripts to hold one: the node owns it and shows it, and the player's legacy runtime reaches it
// through the node.
class LegacyEditTextEngine final : public EditTextEngine {
public:
    LegacyEditTextEngine(SObject& node, CorePlayer& player);

    // Gives node an engine of its own unless it shows a field already, made from the character it shows.
    static void giveTo(SObject& node, CorePlayer& player);

private:
    [[nodiscard]] SObject* shownNode() const override { return &node_; }
    [[nodiscard]] std::optional<MATRIX> stageToViewPixels(SObject& node) override;
    [[nodiscard]] CorePlayer* fieldPlayer() override { return &player_; }

    // The node owns the engine, so it outlives it.
    SObject& node_;
    CorePlayer& player_;
    // The edit-text character the engine was made from.
    const CharacterRecord* character_;
};

}  // namespace lumio
