/*
 * Shares one remote debugging connection among several player debuggers, each registered under a
 * number as an isolate. The connection's socket events go to the queue of the active isolate,
 * which the tool can change by message. Option overrides are kept by name, apart from the isolates
 * and under their own lock, so that they can be applied to a debugger later.
 */
#include "player/vm/PlayerDebuggerAgent.h"

#include <algorithm>

#include "player/vm/PlayerDebugger.h"

namespace lumio {

PlayerDebuggerAgent::PlayerDebuggerAgent() {
    // The tool's choice of isolate is made as its message arrives, before the message is queued, so
    // that the message itself and everything after it reach the chosen isolate.
    remote_.setIsolateSwitch([this](uint32_t id) { (void)setActiveIsolate(id); });
}

PlayerDebuggerAgent::~PlayerDebuggerAgent() { remote_.close(); }

uint32_t PlayerDebuggerAgent::registerIsolate(PlayerDebugger& debugger, bool main) {
    const vexcore::MonitorLock lock(isolatesLock_);
    const uint32_t id = ++isolateCounter_;
    isolates_[id] = &debugger;
    if (main) activeIsolate_ = id;
    return id;
}

void PlayerDebuggerAgent::unregisterIsolate(uint32_t id) {
    const vexcore::MonitorLock lock(isolatesLock_);
    isolates_.erase(id);
    // The id is already erased, so when the main isolate itself leaves, the switch back to it
    // fails and the queue is cleared below. setActiveIsolate takes isolatesLock_ again while it is
    // held here, so the lock must be re-entrant.
    if (activeIsolate_ != id || setActiveIsolate(kMainIsolate)) return;
    // Nothing is left to hear the tool.
    activeIsolate_ = 0;
    remote_.setEventQueue(nullptr);
}

bool PlayerDebuggerAgent::setActiveIsolate(uint32_t id) {
    const vexcore::MonitorLock lock(isolatesLock_);
    const auto found = isolates_.find(id);
    if (found == isolates_.end()) return false;
    activeIsolate_ = id;
    // The queue belongs to the debugger, which must therefore be unregistered before it is
    // destroyed. An unknown id has returned above and left the choice as it was.
    remote_.setEventQueue(&found->second->socketEvents());
    return true;
}

uint32_t PlayerDebuggerAgent::activeIsolate() const {
    const vexcore::MonitorLock lock(isolatesLock_);
    return activeIsolate_;
}

std::vector<uint32_t> PlayerDebuggerAgent::isolateIds() const {
    const vexcore::MonitorLock lock(isolatesLock_);
    std::vector<uint32_t> ids;
    for (const auto& [id, debugger] : isolates_) ids.push_back(id);
    return ids;
}

void PlayerDebuggerAgent::storeOptionOverride(const std::string& name, const std::string& value) {
    const vexcore::MonitorLock lock(optionsLock_);
    const auto found = std::find_if(optionOverrides_.begin(), optionOverrides_.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    if (found != optionOverrides_.end()) {
        // A repeated name keeps its first position, so overrides are applied in the order their
        // names first came.
        found->second = value;
    } else {
        optionOverrides_.emplace_back(name, value);
    }
}

void PlayerDebuggerAgent::applyOptionOverrides(PlayerDebugger& debugger) {
    const vexcore::MonitorLock lock(optionsLock_);
    for (const auto& [name, value] : optionOverrides_) debugger.applyOption(name, value);
}

}  // namespace lumio
