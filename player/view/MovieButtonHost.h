#pragma once

#include <cstdint>

#include "display/buttons/ButtonTracker.h"

namespace lumio {

class CorePlayer;

// The button machinery over a movie's tree. The button under the pointer shows its state through
// its SimpleButton in a script movie, through its state records in a legacy movie (other nodes show
// nothing), and reads its legacy "enabled" and "trackAsMenu" values. A transition of a button runs
// through the timeline above it (a legacy button's actions, the button's sound; a script movie's
// mouse dispatch raises the button's events); a script movie's sprite acting as a button goes to its
// frame labelled for the transition.
class MovieButtonHost final : public ButtonTrackingHost {
public:
    explicit MovieButtonHost(CorePlayer& player) : player_(player) {}

    bool canTrack() override { return true; }
    bool buttonEnabled(SObject& node) override;
    bool tracksAsMenu(SObject& node) override;
    int32_t contentVersion() override;
    void setButtonState(SObject& node, int32_t state) override;
    void runButtonTransition(SObject& node, ButtonTransition transition) override;
    bool isLive(SObject& node) override;

private:
    CorePlayer& player_;
};

}  // namespace lumio
