/*
 * Compares successive readings of the network state and calls the owner on a difference; poll does
 * nothing until start has succeeded.
 */
#include "platform/os/ReachabilityMonitor.h"

#include "platform/os/NetworkInterfaces.h"

namespace platform {

std::unique_ptr<ReachabilityMonitor> ReachabilityMonitor::create(NetworkChangeListener& owner, StateReader reader) {
    if (!reader) reader = networkStateFingerprint;
    return std::unique_ptr<ReachabilityMonitor>(new ReachabilityMonitor(owner, std::move(reader)));
}

bool ReachabilityMonitor::start() {
    lastState_ = reader_();
    started_ = lastState_.has_value();
    return started_;
}

void ReachabilityMonitor::poll() {
    if (!started_) return;
    std::optional<std::string> state = reader_();
    if (state == lastState_) return;
    // Stored before the call, so that a poll made from networkChanged compares with the new state.
    lastState_ = std::move(state);
    owner_.networkChanged();
}

}  // namespace platform
