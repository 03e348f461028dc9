#pragma once

#include "platform/host/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <queue>
#include <vector>

namespace host {

// The headless host's main-thread loop on the virtual clock. Each frame it runs, in order: the work other
// threads posted, every timer due by the frame's tick (earliest first, ties in the order they were
// scheduled, the clock moved to each timer's time as it fires), then the frame itself at its tick.
class RunLoop {
public:
    using TimerId = uint64_t;
    using Task = std::function<void()>;

    explicit RunLoop(VirtualClock& clock) : clock_(clock) {}

    // The main thread's loop while one is installed (MainRunLoopScope), else null.
    [[nodiscard]] static RunLoop* main();

    // A timer firing delayNanos from now, then every intervalNanos when that is not 0. Main thread only.
    TimerId scheduleTimer(uint64_t delayNanos, uint64_t intervalNanos, Task task);
    // Stops a timer; a timer that already fired once and does not repeat is already gone.
    void cancelTimer(TimerId id);
    [[nodiscard]] size_t pendingTimers() const { return live_.size(); }

    // Queues work for the main thread; callable from any thread.
    void post(Task task);

    // Runs one frame: posted work, due timers, then drawFrame at frame's tick.
    void runFrame(uint64_t frame, const std::function<void(uint64_t frame)>& drawFrame);

    // Runs frames 0, 1, ... until `frames` are done (absent: without end) or stop() is called.
    void run(std::optional<uint64_t> frames, const std::function<void(uint64_t frame)>& drawFrame);
    void stop() { stopped_ = true; }
    [[nodiscard]] bool stopped() const { return stopped_; }

private:
    struct Timer {
        uint64_t dueNanos;
        uint64_t sequence;  // ties fire in the order they were scheduled
        TimerId id;
        uint64_t intervalNanos;
        Task task;
    };
    struct LaterFirst {
        bool operator()(const Timer& a, const Timer& b) const {
            return a.dueNanos != b.dueNanos ? a.dueNanos > b.dueNanos : a.sequence > b.sequence;
        }
    };

    void runPosted();
    void fireTimersDueBy(uint64_t offsetNanos);

    VirtualClock& clock_;
    std::priority_queue<Timer, std::vector<Timer>, LaterFirst> timers_;
    std::unordered_set<TimerId> live_;  // scheduled and neither cancelled nor fired for the last time
    uint64_t nextSequence_ = 0;
    TimerId nextId_ = 1;
    std::mutex postedMutex_;
    std::vector<Task> posted_;
    bool stopped_ = false;
};

// Makes a loop the main run loop for the scope's lifetime.
class MainRunLoopScope {
public:
    explicit MainRunLoopScope(RunLoop& loop);
    ~MainRunLoopScope();
    MainRunLoopScope(const MainRunLoopScope&) = delete;
    MainRunLoopScope& operator=(const MainRunLoopScope&) = delete;

private:
    RunLoop* previous_;
};

}  // namespace host
