/*
 * Routes events from the tool's connection into the queues of registered isolates. The constructor
 * makes deliver the callback of remote_, and deliver picks the hearer from isolates_ and
 * activeIsolate_, which registering, leaving and switching change under the same lock. Option
 * overrides take a separate path under optionsLock_: stored by name, then replayed to an isolate
 * that joins.
 */
#include "player/debugger/PlayerDebuggerAgent.h"

#include <algorithm>

#include "player/debugger/PlayerDebugger.h"

namespace lumio {

PlayerDebuggerAgent::PlayerDebuggerAgent() {
    remote_.setDelivery([this](DebuggerSocketEvent event) { deliver(std::move(event)); });
}

// The callback uses isolatesLock_ and isolates_, which are declared after remote_ and so destroyed
// before it; closing here happens while they still exist.
PlayerDebuggerAgent::~PlayerDebuggerAgent() { remote_.close(); }

uint32_t PlayerDebuggerAgent::registerIsolate(PlayerDebugger& debugger, bool main) {
    const std::lock_guard lock(isolatesLock_);
    const uint32_t id = main ? kMainIsolate : ++lastWorkerIsolate_;
    // The table holds a bare pointer, so a debugger must unregister before it is destroyed.
    isolates_[id] = &debugger;
    if (main) activeIsolate_ = id;
    return id;
}

void PlayerDebuggerAgent::unregisterIsolate(uint32_t id) {
    const std::lock_guard lock(isolatesLock_);
    // Erased before the fallback, so that a leaving main isolate is not found and the active id
    // becomes 0, which no isolate has.
    isolates_.erase(id);
    // Nothing is left to hear the tool when the main isolate left.
    if (activeIsolate_ == id && !activateLocked(kMainIsolate)) activeIsolate_ = 0;
}

bool PlayerDebuggerAgent::setActiveIsolate(uint32_t id) {
    const std::lock_guard lock(isolatesLock_);
    return activateLocked(id);
}

// Callers already hold isolatesLock_, which is not recursive: deliver and unregisterIsolate would
// lock it twice through setActiveIsolate.
bool PlayerDebuggerAgent::activateLocked(uint32_t id) {
    const auto found = isolates_.find(id);
    if (found == isolates_.end() || !found->second->joinedTool()) return false;
    activeIsolate_ = id;
    return true;
}

void PlayerDebuggerAgent::deliver(DebuggerSocketEvent event) {
    const std::lock_guard lock(isolatesLock_);
    if (event.kind == DebuggerSocketEvent::Kind::kClosed) {
        for (const auto& [id, debugger] : isolates_) debugger->socketEvents().push(event);
        return;
    }
    uint32_t hearer = kMainIsolate;
    if (event.kind == DebuggerSocketEvent::Kind::kMessage) {
        const auto request = static_cast<DebuggerRequest>(event.message.number);
        if (request == DebuggerRequest::kSetActiveIsolate) {
            const std::vector<DebuggerField> id = readDebuggerRequest("4", event.message.body);
            (void)activateLocked(static_cast<uint32_t>(debuggerNumber(id[0])));
        }
        // Read after the switch: with 2 active, a request to activate 3 goes to 3 if that isolate
        // has joined, otherwise to 2.
        if (request != DebuggerRequest::kTagProcessed && request != DebuggerRequest::kExit) hearer = activeIsolate_;
    }
    // Held while pushing, so that an isolate leaving the table is never queued to afterwards.
    if (const auto found = isolates_.find(hearer); found != isolates_.end()) {
        found->second->socketEvents().push(std::move(event));
    }
}

void PlayerDebuggerAgent::endSessionByMain() {
    // Cleared before the events are queued, so a worker reacting to one already sees the
    // connection as down.
    connectedBySocket_ = false;
    const std::lock_guard lock(isolatesLock_);
    for (const auto& [id, debugger] : isolates_) {
        if (id != kMainIsolate) debugger->socketEvents().push({DebuggerSocketEvent::Kind::kClosed, 0, {}});
    }
}

uint32_t PlayerDebuggerAgent::activeIsolate() const {
    const std::lock_guard lock(isolatesLock_);
    return activeIsolate_;
}

std::vector<uint32_t> PlayerDebuggerAgent::isolateIds() const {
    const std::lock_guard lock(isolatesLock_);
    std::vector<uint32_t> ids;
    for (const auto& [id, debugger] : isolates_) {
        if (debugger->joinedTool()) ids.push_back(id);
    }
    return ids;
}

void PlayerDebuggerAgent::storeOptionOverride(const std::string& name, const std::string& value) {
    const vexcore::MonitorLock lock(optionsLock_);
    // Replacing in place keeps the first-written order: a=1, b=2, a=3 leaves a=3, b=2.
    const auto found = std::find_if(optionOverrides_.begin(), optionOverrides_.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    if (found != optionOverrides_.end()) {
        found->second = value;
    } else {
        optionOverrides_.emplace_back(name, value);
    }
}

void PlayerDebuggerAgent::applyOptionOverrides(PlayerDebugger& debugger) {
    // Held across the whole replay, so a write from another thread cannot change the list midway.
    const vexcore::MonitorLock lock(optionsLock_);
    for (const auto& [name, value] : optionOverrides_) debugger.applyOption(name, value);
}

}  // namespace lumio
