/*
 * Runs tasks and timers in frame order against a clock that the loop itself moves forward. Timers
 * sit in a heap by due time, while a separate set of live ids decides whether one still fires.
 * Posted tasks cross threads through a vector under its own mutex.
 */
#include "platform/host/RunLoop.h"

namespace host {

namespace {

RunLoop* mainLoop = nullptr;

}  // namespace

RunLoop* RunLoop::main() { return mainLoop; }

MainRunLoopScope::MainRunLoopScope(RunLoop& loop) : previous_(mainLoop) { mainLoop = &loop; }

MainRunLoopScope::~MainRunLoopScope() { mainLoop = previous_; }

RunLoop::TimerId RunLoop::scheduleTimer(uint64_t delayNanos, uint64_t intervalNanos, Task task) {
    const TimerId id = nextId_++;
    timers_.push(Timer{clock_.elapsedNanos() + delayNanos, nextSequence_++, id, intervalNanos, std::move(task)});
    live_.insert(id);
    return id;
}

// A cancelled timer stays in the heap until it comes due and is then dropped.
void RunLoop::cancelTimer(TimerId id) { live_.erase(id); }

void RunLoop::post(Task task) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(task));
}

void RunLoop::runPosted() {
    std::vector<Task> work;
    {
        std::lock_guard lock(postedMutex_);
        // Swapping lets the tasks run without the lock, so a task may post again; that work waits
        // for the next frame.
        work.swap(posted_);
    }
    for (Task& task : work) task();
}

void RunLoop::fireTimersDueBy(uint64_t offsetNanos) {
    while (!timers_.empty() && timers_.top().dueNanos <= offsetNanos && !stopped_) {
        // Copied out because the task may schedule timers and so change the heap.
        Timer timer = timers_.top();
        timers_.pop();
        if (!live_.contains(timer.id)) continue;
        clock_.advanceTo(timer.dueNanos);
        if (timer.intervalNanos == 0) {
            live_.erase(timer.id);
        } else {
            // Queued before the task runs, so the task can cancel its own id. The next time counts
            // from the due time: due at 100 with interval 30, a limit of 170 fires it at 100, 130
            // and 160.
            timers_.push(Timer{timer.dueNanos + timer.intervalNanos, nextSequence_++, timer.id, timer.intervalNanos,
                               timer.task});
        }
        timer.task();
    }
}

void RunLoop::runFrame(uint64_t frame, const std::function<void(uint64_t frame)>& drawFrame) {
    const uint64_t tick = clock_.tickOffsetNanos(frame);
    runPosted();
    fireTimersDueBy(tick);
    if (stopped_) return;
    clock_.advanceTo(tick);
    drawFrame(frame);
}

void RunLoop::run(std::optional<uint64_t> frames, const std::function<void(uint64_t frame)>& drawFrame) {
    for (uint64_t frame = 0; !stopped_ && (!frames || frame < *frames); ++frame) runFrame(frame, drawFrame);
}

}  // namespace host
