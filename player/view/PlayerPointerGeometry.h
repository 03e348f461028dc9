#pragma once

#include <cstdint>

#include "display/hit/PointerTargetSearch.h"
#include "player/view/ScriptPointerStage.h"

namespace lumio {

class CorePlayer;
class DisplayList;
class HitTestHost;

// The pointer geometry of a player's main stage: the pointer-target search over the movie's tree
// under the stage window's matrix, and the device matrix of local coordinates.
class PlayerPointerGeometry final : public PointerGeometry {
public:
    PlayerPointerGeometry(CorePlayer& player, DisplayList& window, SObject& stageRoot, HitTestHost& hitHost)
        : player_(player), window_(window), root_(stageRoot), search_(hitHost) {}

    SObject* hitTest(int32_t x, int32_t y) override;
    SObject* root() override { return &root_; }
    MATRIX deviceMatrix() override;
    bool isOnDisplayList(SObject& node) override;
    bool trackAsMenu(SObject& node) override;
    // The display list keeps no counts of touch and gesture listeners yet: records are always offered,
    // and the event model's chain tests create nothing where nobody listens.
    int32_t touchListenerCount() override { return 1; }
    int32_t gestureListenerCount() override { return 1; }

private:
    CorePlayer& player_;
    DisplayList& window_;
    SObject& root_;
    PointerTargetSearch search_;
};

}  // namespace lumio
