#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "player/debugger/RemoteDebugger.h"
#include "vm/workers/RecursiveMonitor.h"

namespace lumio {

class PlayerDebugger;

// The process's side of the one connection to the debugging tool, shared by the main player's debugger
// and those of worker players (isolates): it owns the connection, hands out isolate ids (the main
// player's is 1), knows which isolate the tool talks to (its requests reach that isolate's event queue),
// and keeps the options the tool wrote so that isolates joining later get them too.
//
// The connection's thread hands each event to the isolate that is to hear it, switching the active
// isolate as the tool's set-active-isolate message arrives; everything else runs on the players'
// threads. The option overrides are guarded by one lock, the isolate table and the active isolate by
// another: a plain mutex, held briefly and never while a thread could stop for a safepoint, so that
// neither a player thread nor the connection's thread waits on it for a safepoint to end.
class PlayerDebuggerAgent {
public:
    static constexpr uint32_t kMainIsolate = 1;

    PlayerDebuggerAgent();
    ~PlayerDebuggerAgent();
    PlayerDebuggerAgent(const PlayerDebuggerAgent&) = delete;
    PlayerDebuggerAgent& operator=(const PlayerDebuggerAgent&) = delete;

    [[nodiscard]] RemoteDebugger& remote() { return remote_; }

    // The debugger's isolate id: the main player's is 1 (it becomes the active isolate), workers' are
    // 2, 3, ... in registration order, whichever registers first.
    uint32_t registerIsolate(PlayerDebugger& debugger, bool main);
    // The isolate leaves the table; when it was the active one the main isolate takes over (nothing
    // is queued any more when the main one left).
    void unregisterIsolate(uint32_t id);
    // Makes a registered isolate that joined the tool's session the one whose queue the tool's requests
    // reach; false (and no change) for any other id.
    bool setActiveIsolate(uint32_t id);
    // On the connection's thread: queues the event for the isolate that hears it. Requests reach the
    // active isolate (a set-active-isolate one after the switch, so that it and what follows reach the
    // chosen isolate), except the confirmation of an end-of-frame message (only the main isolate asks
    // for one) and the exit request (the connection is the main isolate's to close). The connection's
    // result goes to the main isolate, which made the connection; its end to every isolate.
    void deliver(DebuggerSocketEvent event);
    [[nodiscard]] uint32_t activeIsolate() const;
    // The isolates that joined the tool's session: those the tool knows of.
    [[nodiscard]] std::vector<uint32_t> isolateIds() const;

    // Whether the main isolate's connection is up: a worker's session then needs no socket of its own.
    [[nodiscard]] bool connectedBySocket() const { return connectedBySocket_.load(); }
    void setConnectedBySocket(bool connected) { connectedBySocket_ = connected; }
    // The main isolate closed the connection itself: the connection is down, and every other isolate
    // hears of its end as of a hang-up.
    void endSessionByMain();
    // Whether worker isolates talk to the tool ("concurrent_debugger"); without it their messages are
    // dropped.
    [[nodiscard]] bool concurrentDebugging() const { return concurrentDebugging_.load(); }
    void setConcurrentDebugging(bool on) { concurrentDebugging_ = on; }

    // An option the tool wrote; a later write of the same name replaces the value in its place.
    void storeOptionOverride(const std::string& name, const std::string& value);
    // Every stored option, in the order first written, applied to an isolate that joins the session.
    void applyOptionOverrides(PlayerDebugger& debugger);

private:
    // setActiveIsolate with isolatesLock_ held.
    bool activateLocked(uint32_t id);

    RemoteDebugger remote_;
    uint32_t lastWorkerIsolate_ = kMainIsolate;
    mutable vexcore::RecursiveMonitor optionsLock_;
    std::vector<std::pair<std::string, std::string>> optionOverrides_;
    mutable std::mutex isolatesLock_;
    std::map<uint32_t, PlayerDebugger*> isolates_;
    uint32_t activeIsolate_ = 0;
    std::atomic<bool> connectedBySocket_{false};
    std::atomic<bool> concurrentDebugging_{false};
};

}  // namespace lumio
