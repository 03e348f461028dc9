#pragma once

namespace lumio {
class CorePlayer;
}

namespace ios {

// Turns a player's visibility news into throttling, with the log lines the player writes: off screen it
// throttles (unless a sound plays), back on screen it returns to its frame rate. Each does nothing when
// the player already is in that state.
class PlayerActivityListener {
public:
    static void onOffscreen(lumio::CorePlayer& player);
    static void onOnscreen(lumio::CorePlayer& player);
};

}  // namespace ios
