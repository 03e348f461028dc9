#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace host {

// Asks the user where the remote debugging tool runs, once no configured host answered: a host name
// or address, or nothing (the user cancelled, or typed nothing). Asked on the player's thread, which
// waits for the answer.
class DebuggerHostPrompt {
public:
    virtual ~DebuggerHostPrompt() = default;
    [[nodiscard]] virtual std::optional<std::string> askForHost() = 0;
};

// The headless host's answers: the hosts that the environment's LUMIO_DEBUGGER_HOSTS lists, separated
// by spaces, one per question in their order; past the last one (or without the setting) nothing, as
// when the user cancels.
class HeadlessDebuggerHostPrompt final : public DebuggerHostPrompt {
public:
    [[nodiscard]] std::optional<std::string> askForHost() override;

private:
    std::mutex lock_;
    std::size_t asked_ = 0;
};

// The installed prompt, else the headless host's. The caller's share keeps it alive through its
// question even when another thread installs a different prompt meanwhile.
std::shared_ptr<DebuggerHostPrompt> debuggerHostPrompt();
// Installs a prompt (null: back to the headless host's).
void setDebuggerHostPrompt(std::shared_ptr<DebuggerHostPrompt> prompt);

}  // namespace host
