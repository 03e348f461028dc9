/*
 * Makes the platform player on demand, hands the same one out until it is closed, and closes it
 * before letting it go, at the latest when the host is destroyed.
 */
#include "shell/ios/LMVPlayer.h"

#include "platform/gc/EnterFrame.h"
#include "player/core/ProcessGlobals.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"

namespace ios {

LMVPlayer::LMVPlayer(PlayerFactory factory, bool debuggerMode)
    : factory_(std::move(factory)), globals_(CTStageView::initializeGlobals()) {
    // A debugger launch lets the debugger's settings take their defaults.
    globals_.debuggingPermitted = debuggerMode;
}

LMVPlayer::~LMVPlayer() { closePlayer(); }

CTPlayer* LMVPlayer::player() {
    if (player_ || !factory_) return player_.get();
    std::unique_ptr<CTPlayer> made;
    // A refused heap entry leaves the member null, so the next call tries again.
    if (pelgc::runInsideHeap([&] { made = factory_(globals_); })) player_ = std::move(made);
    return player_.get();
}

void LMVPlayer::closePlayer() {
    if (!player_) return;
    player_->close();
    player_.reset();
}

}  // namespace ios
