#pragma once

#include <cstdint>

#include "display/buttons/ButtonTracker.h"

namespace lumio {

class CorePlayer;

// The button machinery over a script movie's tree: the button under the pointer shows its state
// through its SimpleButton (nodes without one show nothing), and reads its legacy "enabled" and
// "trackAsMenu" values. A transition runs no actions of its own: the mouse dispatch raises the
// button's events.
class ScriptButtonHost final : public ButtonTrackingHost {
public:
    explicit ScriptButtonHost(CorePlayer& player) : player_(player) {}

    bool canTrack() override { return true; }
    bool buttonEnabled(SObject& node) override;
    bool tracksAsMenu(SObject& node) override;
    int32_t contentVersion() override;
    void setButtonState(SObject& node, int32_t state) override;
    void runButtonTransition(SObject& /*node*/, ButtonTransition /*transition*/) override {}

private:
    CorePlayer& player_;
};

}  // namespace lumio
