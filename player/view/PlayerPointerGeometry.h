#pragma once

#include <cstdint>

#include "display/hit/PointerTargetSearch.h"
#include "player/view/ScriptPointerStage.h"

namespace lumio {

class CorePlayer;
class DisplayList;
class HitTestHost;
class View;

// The pointer geometry of a player's main stage: the pointer-target search over the movie's tree
// under the stage window's matrix, the device matrix of local coordinates, and the text input of the
// view's client.
class PlayerPointerGeometry final : public PointerGeometry {
public:
    PlayerPointerGeometry(CorePlayer& player, DisplayList& window, View& view, SObject& stageRoot, HitTestHost& hitHost)
        : player_(player), window_(window), view_(view), root_(stageRoot), search_(hitHost) {}

    SObject* hitTest(int32_t x, int32_t y) override;
    SObject* root() override { return &root_; }
    MATRIX deviceMatrix() override;
    bool isOnDisplayList(SObject& node) override;
    bool trackAsMenu(SObject& node) override;
    // The display list keeps no counts of touch and gesture listeners yet: records are always offered,
    // and the event model's chain tests create nothing where nobody listens.
    int32_t touchListenerCount() override { return 1; }
    int32_t gestureListenerCount() override { return 1; }
    classic::FieldTextInput* fieldTextInput() override;

private:
    CorePlayer& player_;
    DisplayList& window_;
    View& view_;
    SObject& root_;
    PointerTargetSearch search_;
};

}  // namespace lumio
