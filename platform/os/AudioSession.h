#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace platform {

// The application's audio session: outputs register to hear when another claim on the sound device
// (a call, an alarm) interrupts them and when the interruption ends. The host reports interruptions;
// a host without such claims never does.
class AudioSession {
public:
    using InterruptionListener = std::function<void(bool began)>;
    using ListenerId = uint64_t;

    [[nodiscard]] ListenerId addInterruptionListener(InterruptionListener listener);
    void removeInterruptionListener(ListenerId id);

    // Readies the session before an output starts.
    void prepare();
    // Makes the session active again after an interruption; false when the host refuses.
    [[nodiscard]] bool activate();

    // The host's report: every listener hears it, outside the session's lock.
    void reportInterruption(bool began);
    // What activate answers from now on (the host's stand-in for a refused activation).
    void setActivationAllowed(bool allowed);

    [[nodiscard]] bool isPrepared() const;
    [[nodiscard]] size_t listenerCount() const;

private:
    mutable std::mutex mutex_;
    std::map<ListenerId, InterruptionListener> listeners_;
    ListenerId nextId_ = 1;
    bool prepared_ = false;
    bool activationAllowed_ = true;
};

}  // namespace platform
