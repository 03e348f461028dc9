/*
 * Drives a connection's state changes and its queue of outgoing bytes, leaving the socket calls
 * and reports to subclasses.
 */
#include "platform/os/SocketConnection.h"

namespace platform {

void SocketConnection::setState(State state, bool closedLocally) {
    if (state == state_) return;
    State previous = state_;
    // Stored before the reports, so a report that asks for the same state again returns at once.
    state_ = state;
    if (state == State::closed) {
        if (previous != State::connected) {
            onConnectResult(false);
        } else if (!closedLocally) {
            onPeerClosed();
        }
        close();
        closed_ = true;
        return;
    }
    closed_ = false;
    if (state == State::connected) onConnectResult(true);
}

void SocketConnection::queueOutgoing(const uint8_t* data, size_t length) {
    outgoing_.insert(outgoing_.end(), data, data + length);
}

void SocketConnection::flushOutgoing() {
    while (state_ == State::connected && !outgoing_.empty()) {
        // write takes an int32_t length, so a longer queue goes in steps.
        int32_t step = outgoing_.size() > INT32_MAX ? INT32_MAX : static_cast<int32_t>(outgoing_.size());
        int32_t sent = write(outgoing_.data(), step);
        // The unsent bytes stay queued for the next flush.
        if (sent <= 0) return;
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + sent);
    }
}

}  // namespace platform
