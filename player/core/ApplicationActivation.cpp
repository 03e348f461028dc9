/*
 * Passes application activation changes to the VM and drops the stages' focus on deactivation,
 * inside a player entry.
 */
#include "player/core/CorePlayer.h"
#include "player/core/FrameStages.h"
#include "player/core/PlayerEntry.h"
#include "player/core/PlayerVm.h"

namespace lumio {

void CorePlayer::setApplicationActive(bool active) {
    if (stages_ == nullptr || quitSent_) return;
    PlayerEntry entry(this);
    (void)entry.run([&] {
        // The VM is told first, so during this call applicationActive_ still holds the old value.
        if (vm_) vm_->dispatchActivation(active);
        applicationActive_ = active;
        if (!active && stages_ != nullptr) stages_->saveAndClearFocus();
    });
}

}  // namespace lumio
