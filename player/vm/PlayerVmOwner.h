#pragma once

#include <cstdint>
#include <string_view>

#include "player/vm/ScriptTimeout.h"

namespace platform {
class ThreadList;
}

namespace lumio {

class CorePlayer;
class FrameLabelQuery;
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
    // What the "frameLabel" delivery asks of the player's display lists; null while no display list
    // answers it (no "frameLabel" is delivered then).
    [[nodiscard]] virtual FrameLabelQuery* frameLabels() { return nullptr; }
    // The player itself: a background worker's player is made with it as master. Null for an owner
    // that is no player (the core's scripts can then start no worker).
    [[nodiscard]] virtual CorePlayer* player() { return nullptr; }
    // The player's thread list (the watchdog thread is listed there while it runs), or null.
    [[nodiscard]] virtual platform::ThreadList* threadList() { return nullptr; }

    // ---- Events and reports ------------------------------------------------------------------------------
    // Text for the platform's trace output (the system log), apart from the console.
    virtual void platformTrace(std::string_view /*text*/) {}
    // The core's error text: an uncaught error's report, the event model's console lines, and the
    // report of a movie's code block the player cannot run (whole lines, each ending in a line feed). A
    // host that prints errors apart from trace output takes the text and answers true; false leaves it
    // to the console, with the trace output. An uncaught error and a refused block fail the run.
    enum class ErrorText { UncaughtError, ConsoleLine, RefusedCode };
    [[nodiscard]] virtual bool takeErrorText(ErrorText /*kind*/, std::string_view /*text*/) { return false; }
    // Whether this process keeps its platform trace output quiet.
    [[nodiscard]] virtual bool platformTraceSuppressed() const { return false; }
    // False while the player is going away or clearing its display list: no script events then.
    [[nodiscard]] virtual bool acceptsScriptEvents() const { return true; }
    // Asks the player to shut down at its next frame.
    virtual void requestShutdown() {}
    // The root movie's content version (its LMV version); 0 without a root movie.
    [[nodiscard]] virtual int32_t rootContentVersion() const { return 0; }
    // A telemetry span around engine work that runs script, named by a dotted key.
    virtual void beginTelemetrySpan(const char* /*key*/) {}
    virtual void endTelemetrySpan(const char* /*key*/) {}
};

// One of the owner's telemetry spans around a scope; none for a null key.
class OwnerTelemetrySpan {
public:
    OwnerTelemetrySpan(PlayerVmOwner& owner, const char* key) : owner_(owner), key_(key) {
        if (key_ != nullptr) owner_.beginTelemetrySpan(key_);
    }
    ~OwnerTelemetrySpan() {
        if (key_ != nullptr) owner_.endTelemetrySpan(key_);
    }
    OwnerTelemetrySpan(const OwnerTelemetrySpan&) = delete;
    OwnerTelemetrySpan& operator=(const OwnerTelemetrySpan&) = delete;

private:
    PlayerVmOwner& owner_;
    const char* key_;
};

}  // namespace lumio
