/*
 * Keeps the visibility state in the player's own offscreen flag and acts only when that flag
 * changes.
 */
#include "shell/ios/PlayerActivityListener.h"

#include "player/core/CorePlayer.h"

namespace ios {

void PlayerActivityListener::onOffscreen(lumio::CorePlayer& player) {
    if (player.isOffscreen()) return;
    player.writeLogLine("Player offscreen [" + player.rootMovieName() + "]\r\n");
    player.setOffscreen(true);
    // A nonzero counter skips throttling, but the flag is already set, so a repeated offscreen
    // call does not throttle later.
    if (player.timerCounterB() == 0) player.throttle();
}

void PlayerActivityListener::onOnscreen(lumio::CorePlayer& player) {
    if (!player.isOffscreen()) return;
    player.writeLogLine("Player back onscreen [" + player.rootMovieName() + "]\r\n");
    player.setOffscreen(false);
    player.unthrottle();
}

}  // namespace ios
