#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The owner of a reachability monitor: told when the device's networks change.
class NetworkChangeListener {
public:
    virtual void networkChanged() = 0;

protected:
    ~NetworkChangeListener() = default;
};

// Watches the state of the device's network interfaces. The state is polled: the player's network timer
// calls poll, which tells the owner when the state differs from the last reading.
class ReachabilityMonitor {
public:
    // Reads the current network state; nothing when it cannot be read.
    using StateReader = std::function<std::optional<std::string>()>;

    // Without a reader the interfaces of the device are read.
    [[nodiscard]] static std::unique_ptr<ReachabilityMonitor> create(NetworkChangeListener& owner,
                                                                     StateReader reader = {});

    // Takes the first reading; false when the state cannot be read.
    [[nodiscard]] bool start();
    // After start: reads the state and tells the owner when it changed. A failed reading counts as a
    // state of its own (no network).
    void poll();

private:
    ReachabilityMonitor(NetworkChangeListener& owner, StateReader reader)
        : owner_(owner), reader_(std::move(reader)) {}

    NetworkChangeListener& owner_;
    StateReader reader_;
    bool started_ = false;
    std::optional<std::string> lastState_;
};

}  // namespace platform
