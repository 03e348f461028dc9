#pragma once

#include <memory>
#include <optional>

#include "player/vm/EditTextEngine.h"

namespace lumio {

class CorePlayer;
class LegacyTextFieldBinding;
class SObject;

// The text engine of a legacy movie's edit-text node, which has no TextField object of the newer
// scripts to hold one: the node owns it and shows it, and the player's legacy runtime reaches it
// through the node.
class LegacyEditTextEngine final : public EditTextEngine {
public:
    LegacyEditTextEngine(SObject& node, CorePlayer& player);
    ~LegacyEditTextEngine() override;

    // The field's variable binding, made on first ask when make is set (else null until then).
    [[nodiscard]] LegacyTextFieldBinding* binding(bool make);
    // The field leaves the player's text field table while the player still runs.
    void nodeTornDown() override;

    // Gives node an engine of its own unless it shows a field already; a field whose definition
    // names a variable is bound to it.
    static void giveTo(SObject& node, CorePlayer& player);

private:
    [[nodiscard]] SObject* shownNode() const override { return &node_; }
    [[nodiscard]] std::optional<MATRIX> stageToViewPixels(SObject& node) override;
    [[nodiscard]] CorePlayer* fieldPlayer() override { return &player_; }

    // The node owns the engine, so it outlives it.
    SObject& node_;
    CorePlayer& player_;
    std::unique_ptr<LegacyTextFieldBinding> binding_;
};

}  // namespace lumio
