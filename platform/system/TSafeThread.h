#pragma once

#include "platform/os/ThreadPrimitives.h"
#include "platform/system/Monitor.h"
#include "platform/system/TMutex.h"

#include <cstdint>

namespace platform {

class ThreadList;

// The engine's worker thread: named, stoppable, suspendable. Its body runs the entry function inside the
// collected heap (the heap entry protocol), so an out-of-memory abort ends the body cleanly; an entry the
// heap refuses never runs. Stopping is cooperative: the entry polls isStopRequested and returns.
class TSafeThread {
public:
    using Entry = void (*)(void* argument);
    static constexpr int kMaxNameLength = 127;
    // Priorities: 0 and 1 keep the system's scheduling; 2 asks for a time-critical thread.
    static constexpr int kPriorityTimeCritical = 2;

    explicit TSafeThread(int32_t kind);
    // Stops the thread (2 seconds), and if its body still runs, waits until it has ended, so the body
    // never outlives its record; then waits for the thread itself to end. A thread whose body has
    // returned still runs its own ends (thread-local destructors, the system's release of its stack):
    // a process that exits meanwhile runs its last checks (the leak checker's scan of every thread)
    // beside a thread half gone.
    ~TSafeThread();
    TSafeThread(const TSafeThread&) = delete;
    TSafeThread& operator=(const TSafeThread&) = delete;

    // Starts a thread running entry(argument), after waiting for the end of the record's previous thread;
    // the owner list, when given, lists the thread while it runs. Answers false when the record's body still runs (one body per record; when a stop is pending
    // the record is then marked not running) or the system refused the thread. `reserved` is not used.
    [[nodiscard]] bool start(Entry entry, void* argument, int priority, const char* name, int reserved,
                             ThreadList* ownerList);

    // Asks the body to end and waits for it up to the time-out; the body's end wakes the wait at once.
    // True when the thread is not running (any more) at return. It never joins or kills the thread.
    [[nodiscard]] bool stop(uint32_t timeoutMillis);

    [[nodiscard]] bool isRunning();
    [[nodiscard]] bool isStopRequested();

    // Suspension: the player marks its threads; each thread calls checkSuspend at its safe points and
    // blocks there until resumed.
    void markSuspend();
    void checkSuspend();
    void resume();

    // Cancels the thread through the platform when it has one.
    void cancel();

    [[nodiscard]] int32_t kind() const { return kind_; }
    [[nodiscard]] const char* name() const { return name_; }

private:
    static void* body(void* record);
    void runEntry();
    // Joins the record's last thread, whose body has ended (detaches it when called on that thread).
    void releaseEndedThread();
    void takeOutOfOwnerList();

    int32_t kind_;
    char name_[kMaxNameLength + 1] = {};
    bool stopRequested_ = false;
    TMutex lock_;
    bool running_ = false;
    // Whether a body runs on this record; unlike running_, a refused restart does not clear it.
    bool bodyActive_ = false;
    Entry entry_ = nullptr;
    void* argument_ = nullptr;
    ThreadHandle handle_{};
    bool hasHandle_ = false;
    // Whether the last body has ended: start clears it before the thread exists, the body's end sets it
    // and wakes the waiting stop and destructor.
    Monitor<bool> bodyEnded_{true};
    PlatformMutex suspendMutex_;
    PlatformCondition suspendCondition_;
    int32_t suspendRequested_ = 0;
    ThreadList* ownerList_ = nullptr;
};

}  // namespace platform
