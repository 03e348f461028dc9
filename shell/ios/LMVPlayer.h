#pragma once

#include <functional>
#include <memory>

namespace lumio {
class ProcessGlobals;
}  // namespace lumio

namespace ios {

class CTPlayer;

// The process's player host: the one maker of the platform player. It holds the process globals (their
// debugger switch set from the launch's debugger mode when the host is made) and the platform player it
// made with the launch's factory, which knows the host's graphics and collector. The stage view and the
// runtime both take their player from here; after closePlayer the next player() makes a fresh one.
class LMVPlayer {
public:
    // Makes the platform player with the process globals; null when it cannot be made.
    using PlayerFactory = std::function<std::unique_ptr<CTPlayer>(lumio::ProcessGlobals& globals)>;

    LMVPlayer(PlayerFactory factory, bool debuggerMode);
    ~LMVPlayer();
    LMVPlayer(const LMVPlayer&) = delete;
    LMVPlayer& operator=(const LMVPlayer&) = delete;

    // The platform player, made on first use inside the heap; null when the heap refused the entry or
    // the factory made none.
    CTPlayer* player();
    [[nodiscard]] CTPlayer* existingPlayer() const { return player_.get(); }
    [[nodiscard]] lumio::ProcessGlobals& globals() const { return globals_; }
    // Closes the player and lets it go (nothing without one).
    void closePlayer();

private:
    PlayerFactory factory_;
    lumio::ProcessGlobals& globals_;
    std::unique_ptr<CTPlayer> player_;
};

}  // namespace ios
