#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "player/core/ByteOutputBuffer.h"
#include "player/core/DebuggerConnectSettings.h"
#include "player/vm/DebugAgent.h"
#include "player/vm/DebuggerProtocol.h"
#include "player/vm/RemoteDebugger.h"

namespace lumio {

class PlayerScriptDebugger;
class PlayerVmCore;

// The player's agent towards the remote debugging tool: arms a session when the movie enables
// debugging, connects (out to the tool, or by listening for it), handshakes, batches what goes out,
// drains what came in at every frame, and serves the tool while the player is halted. It is the
// script debugger's agent.
class PlayerDebugger final : public DebugAgent {
public:
    // A listening wait lasts this long before the session is given up.
    static constexpr int32_t kListenTimeoutMillis = 60000;
    // Retries of the configured host after a failed first attempt.
    static constexpr int32_t kHostRetries = 3;

    // contentVersion and movieUrl describe the root movie in the handshake.
    PlayerDebugger(uint32_t contentVersion, std::string movieUrl);
    ~PlayerDebugger() override;

    // The player's VM and its script debugger, which answer the tool's questions about values.
    void attachScript(PlayerVmCore& core, PlayerScriptDebugger& debugger) {
        core_ = &core;
        scriptDebugger_ = &debugger;
    }

    // The movie's debugging password: a new one arms the session and, when debugging is permitted,
    // makes a connection attempt with the settings.
    void setPassword(std::string_view password, bool debuggingPermitted, const DebuggerConnectSettings& settings);
    [[nodiscard]] bool hasPassword() const { return hasPassword_; }
    bool tryConnect(const DebuggerConnectSettings& settings);
    // One connection attempt, given up at the deadline.
    bool connectToHost(const std::string& host, uint16_t port,
                       RemoteDebugger::Clock::time_point deadline = RemoteDebugger::connectDeadline());
    bool acceptLocal(const std::string& host, uint16_t port);

    // Handles every queued socket event; true when there was one.
    bool processSocketEvents();
    // One turn of the halted player's loop: a short wait for a socket event, then the queued events.
    void waitAndProcess();
    // The start of a frame: true when the frame is to be skipped (the tool has not answered the last
    // end-of-frame message).
    bool onFrame();
    // The end of a frame in which something was sent: the tool is asked to confirm.
    void sendProcessTag();
    void disconnect(bool keepArmed);
    void onPlayerExit(bool closeConnection);

    [[nodiscard]] bool suspendRequested() const { return suspendRequested_; }
    [[nodiscard]] int32_t breakReason() const { return breakReason_; }
    [[nodiscard]] bool exitRequested() const { return exitRequested_; }

    // ---- DebugAgent ----
    [[nodiscard]] bool isConnected() const override { return connected_ && remote_.state() == RemoteDebugger::kStateConnected; }
    void sendMessage(Message kind, std::string_view text, const ByteOutputBuffer& records) override;
    void sendStack(int32_t frameCount, const ByteOutputBuffer& frames) override;
    void announceSources(const ByteOutputBuffer& sources) override;
    void acknowledge() override {}
    [[nodiscard]] bool hasPendingRequests() const override { return isConnected(); }
    void serveUntilResumed() override;
    void poll() override { (void)processSocketEvents(); }
    [[nodiscard]] int32_t state() const override { return suspendRequested_ ? kStateSuspend : 0; }
    [[nodiscard]] bool mayContinue() override { return !suspendRequested_; }
    void notifySuspended() override { halted_ = true; }
    [[nodiscard]] bool playerHalted() const override { return halted_; }
    void setPlayerHalted(bool halted) override { halted_ = halted; }
    [[nodiscard]] vexcore::Atom convertTypedValue(std::string_view text, std::string_view type) override;

private:
    void handleSocketEvent(DebuggerSocketEvent& event);
    void handleRequest(const DebuggerFrame& frame);
    void sendHandshake();
    // Sends what outgoing holds as one batch (dropped while unconnected) and empties it.
    void flush();
    void resume(int32_t stepMode);
    // A breakpoint location: the script's module number and the line.
    struct DebuggerLocation {
        uint32_t module;
        uint32_t line;
        auto operator<=>(const DebuggerLocation&) const = default;
    };
    // The location of a breakpoint request: one narrow key, or module and line in wide mode.
    [[nodiscard]] DebuggerLocation readLocation(const std::vector<uint8_t>& body) const;
    void putLocation(ByteOutputBuffer& out, DebuggerLocation location) const;
    void sendOption(const std::string& name);
    void applyOption(const std::string& name, const std::string& value);
    [[nodiscard]] bool* booleanOption(std::string_view name);

    uint32_t contentVersion_;
    std::string movieUrl_;
    std::string password_;
    bool hasPassword_ = false;
    bool connectPending_ = true;
    bool attempted_ = false;
    RemoteDebugger remote_;
    DebuggerSocketEventQueue events_;
    ByteOutputBuffer outgoing_;
    PlayerVmCore* core_ = nullptr;
    PlayerScriptDebugger* scriptDebugger_ = nullptr;
    bool connected_ = false;
    bool halted_ = false;
    bool squelch_ = true;
    bool waitingForTagProcessed_ = false;
    bool sentSomething_ = false;
    bool suspendRequested_ = false;
    bool exitRequested_ = false;
    int32_t breakReason_ = 0;
    // The step mode of the last resume (0 into, 1 out, 2 over, 3 none).
    int32_t stepMode_ = 3;
    // The breakpoints the script debugger took.
    std::set<DebuggerLocation> breakpoints_;
    bool breakOnFault_ = false;
    bool notifyOnFailure_ = false;
    bool enumerateOverride_ = false;
    bool lmvLoadMessages_ = false;
    bool invokeSetters_ = false;
    bool consoleErrors_ = false;
    bool wideLines_ = false;
};

}  // namespace lumio
