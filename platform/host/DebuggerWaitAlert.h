#pragma once

#include <memory>

#include "platform/host/Alerts.h"

namespace host {

// The alert that stays up while the player waits on a local port for the remote debugging tool: its
// message counts the seconds left down, and its button cancels the wait. It is shown, changed and
// taken down on the player's thread, which goes on waiting meanwhile.
class DebuggerWaitAlert {
public:
    virtual ~DebuggerWaitAlert() = default;
    // Shows the alert, or changes the message of the one that is up.
    virtual void show(const Alert& alert) = 0;
    // Whether the user pressed the button of the alert that is up.
    [[nodiscard]] virtual bool cancelled() = 0;
    // Takes the alert down; nothing when none is up.
    virtual void dismiss() = 0;
};

// The headless host's: each message shown is an alert line on the standard error; nobody cancels.
class HeadlessDebuggerWaitAlert final : public DebuggerWaitAlert {
public:
    void show(const Alert& alert) override { writeAlertLine(alert); }
    [[nodiscard]] bool cancelled() override { return false; }
    void dismiss() override {}
};

// The installed alert, else the headless host's. The caller's share keeps it alive through its wait
// even when another thread installs a different alert meanwhile.
std::shared_ptr<DebuggerWaitAlert> debuggerWaitAlert();
// Installs an alert (null: back to the headless host's).
void setDebuggerWaitAlert(std::shared_ptr<DebuggerWaitAlert> alert);

}  // namespace host
