/*
 * Holds the one process-wide wait alert in a function-local static, built on first use, so that
 * the getter and the setter work on the same slot.
 */
#include "platform/host/DebuggerWaitAlert.h"

#include <utility>

#include "platform/host/InstalledPrompt.h"

namespace host {

namespace {

InstalledPrompt<DebuggerWaitAlert, HeadlessDebuggerWaitAlert>& installedWaitAlert() {
    static InstalledPrompt<DebuggerWaitAlert, HeadlessDebuggerWaitAlert> alert;
    return alert;
}

}  // namespace

std::shared_ptr<DebuggerWaitAlert> debuggerWaitAlert() { return installedWaitAlert().get(); }

void setDebuggerWaitAlert(std::shared_ptr<DebuggerWaitAlert> alert) { installedWaitAlert().set(std::move(alert)); }

}  // namespace host
