#pragma once

#include <cstdint>
#include <string_view>

#include "player/vm/ScriptTimeout.h"

namespace platform {
class ThreadList;
}

namespace lumio {

class NodeHost;

// What a player's VM core needs of the player that owns it. The player implements it; the core
// never reaches further into the player.
class PlayerVmOwner : public ScriptTimeout::Policy {
public:
    // One complete line of the core's console (trace output), without its line feed, as UTF-8.
    virtual void traceLine(std::string_view line) = 0;
    // The content API level (CorePlayer::apiVersion), which the core's block parsing and name
    // lookups use; distinct from the movie's content version.
    [[nodiscard]] virtual int32_t apiVersion() const = 0;
    // Whether the player is its own main player (workers and the application runtime are not).
    [[nodiscard]] virtual bool isMainPlayer() const = 0;
    // The time a script may run before it times out, in milliseconds.
    [[nodiscard]] virtual uint32_t scriptTimeLimitMillis() const = 0;
    // The host of the player's display tree, in which script-made display objects get their nodes;
    // null while the player shows no content.
    [[nodiscard]] virtual NodeHost* nodeHost() { return nullptr; }
    // The player's thread list (the watchdog thread is listed there while it runs), or null.
    [[nodiscard]] virtual platform::ThreadList* threadList() { return nullptr; }
};

}  // namespace lumio
