/*
 * Keeps the one process-wide prompt that host questions go through, and answers headless questions
 * from an environment list that is read again on each call.
 */
#include "platform/host/DebuggerHostPrompt.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/host/InstalledPrompt.h"

namespace host {

namespace {

InstalledPrompt<DebuggerHostPrompt, HeadlessDebuggerHostPrompt>& installedHostPrompt() {
    static InstalledPrompt<DebuggerHostPrompt, HeadlessDebuggerHostPrompt> prompt;
    return prompt;
}

}  // namespace

std::optional<std::string> HeadlessDebuggerHostPrompt::askForHost() {
    // Two threads asking at once must not take the same turn.
    const std::lock_guard<std::mutex> hold(lock_);
    const char* setting = std::getenv("LUMIO_DEBUGGER_HOSTS");
    // The count goes up even when no answer is found. With "a b" as the setting, question 0 gets
    // a, question 1 gets b and later ones get nothing.
    const std::size_t question = asked_++;
    std::string_view hosts = setting != nullptr ? setting : "";
    for (std::size_t index = 0;; ++index) {
        const std::size_t start = hosts.find_first_not_of(' ');
        if (start == std::string_view::npos) return std::nullopt;
        hosts.remove_prefix(start);
        const std::string_view host = hosts.substr(0, hosts.find(' '));
        if (index == question) return std::string(host);
        hosts.remove_prefix(host.size());
    }
}

std::shared_ptr<DebuggerHostPrompt> debuggerHostPrompt() { return installedHostPrompt().get(); }

void setDebuggerHostPrompt(std::shared_ptr<DebuggerHostPrompt> prompt) { installedHostPrompt().set(std::move(prompt)); }

}  // namespace host
