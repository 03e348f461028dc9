#pragma once

#include <cstdint>
#include <string_view>

#include "vm/core/Atom.h"

namespace lumio {

class ByteOutputBuffer;

// The player's side of the debug protocol, as the script debugger uses it: whether a client is
// connected, the messages sent to it (their framing is the agent's), the message loop that runs
// while the player is halted, and the client's typed values. The player's debugger agent implements
// it; tests record what is sent.
class DebugAgent {
public:
    // The kinds of message the script debugger sends.
    enum class Message : int32_t { kException = 5 };
    // The agent asks the player to suspend.
    static constexpr int32_t kStateSuspend = 4;

    DebugAgent() = default;
    virtual ~DebugAgent() = default;
    DebugAgent(const DebugAgent&) = delete;
    DebugAgent& operator=(const DebugAgent&) = delete;

    [[nodiscard]] virtual bool isConnected() const = 0;
    // A message with a text and variable records.
    virtual void sendMessage(Message kind, std::string_view text, const ByteOutputBuffer& records) = 0;
    // The call stack at a halt: frameCount frame records, innermost first.
    virtual void sendStack(int32_t frameCount, const ByteOutputBuffer& frames) = 0;
    // Source files new to the debugger (records of id, name and text), connected or not: the agent
    // keeps them and tells the client of them.
    virtual void announceSources(const ByteOutputBuffer& sources) = 0;
    // Tells the client that a request needing no answer was handled.
    virtual void acknowledge() = 0;

    // Whether client requests wait to be served.
    [[nodiscard]] virtual bool hasPendingRequests() const = 0;
    // Serves client messages until the client resumes the player.
    virtual void serveUntilResumed() = 0;
    // Reads pending client messages without blocking; afterwards state() tells what the client wants.
    virtual void poll() = 0;
    [[nodiscard]] virtual int32_t state() const = 0;
    // Whether the player may go on (false: it must stop).
    [[nodiscard]] virtual bool mayContinue() = 0;
    virtual void notifySuspended() = 0;
    // What the client decided about an exception when no client is connected.
    [[nodiscard]] virtual bool exceptionVerdict() const { return false; }

    // The player's halted-by-the-debugger flag.
    [[nodiscard]] virtual bool playerHalted() const = 0;
    virtual void setPlayerHalted(bool halted) = 0;

    // A value the client typed as text, of a type other than "object".
    [[nodiscard]] virtual vexcore::Atom convertTypedValue(std::string_view text, std::string_view type) = 0;
};

}  // namespace lumio
