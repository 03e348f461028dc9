#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "platform/os/PlatformEvent.h"
#include "platform/system/PlatformCriticalSection.h"

namespace lumio {

class CorePlayer;

// Lets a player stop in the middle of script work while something modal is handled (a debugger halt,
// a trust dialog) and resume afterwards. In direct mode suspending and resuming act on the player at
// once. In threaded mode the manager has a thread of its own, started by the platform subclass, that
// receives short messages and runs the player's steps; a suspension on that thread parks it until the
// main thread resumes it with the same reason code. Only one of the two threads runs player code at a
// time: they hand over through the queue and the step-done event.
//
// A manager whose thread was never started has no thread that could post a resume, so it acts in direct
// mode whatever its threaded flag says.
class DoActionsManager {
public:
    enum class Code : int32_t { runStep = 1026, resume = 1027, quit = 1028 };
    // Suspension reasons.
    static constexpr int32_t kDebuggerHalt = 0;
    static constexpr int32_t kTrustDialog = 2;
    static constexpr uint32_t kStopTimeoutMs = 2000;
    static constexpr int32_t kIdleSleepMs = 2;

    struct ActionMessage {
        Code code;
        int32_t a;
        int32_t b;
    };

    explicit DoActionsManager(CorePlayer& player);
    // Frees the queued messages. The thread must have ended: the platform subclass's destructor quits
    // it (the base cannot reach the subclass's stop operation from its destructor).
    virtual ~DoActionsManager();
    DoActionsManager(const DoActionsManager&) = delete;
    DoActionsManager& operator=(const DoActionsManager&) = delete;

    void post(Code code, int32_t a, int32_t b);
    [[nodiscard]] bool isThreaded() const { return threaded_; }
    void setThreaded(bool threaded) { threaded_ = threaded; }
    // Threaded, started, and the caller is the manager's thread.
    [[nodiscard]] bool isOnManagerThread() const;

    // Suspends the player for reason; answers the resumer's answer (a != 0) in threaded mode, true in
    // direct mode, false when the manager quits meanwhile.
    bool suspend(int32_t reason);
    // Ends the suspension for reason b, handing it a.
    void resume(int32_t a, int32_t b);
    void resumeAll();
    // Runs one player step on the manager's thread and waits for it.
    void runStep(int32_t a);
    // Ends the thread: posts quit, waits for the loop to end, then stops the thread (kStopTimeoutMs).
    void quit();

    // Serves the debugger's messages while its connection is open (no debugger link yet: nothing).
    virtual void serveDebugger() {}

    [[nodiscard]] bool isBusy() const { return busy_.load(std::memory_order_acquire); }
    [[nodiscard]] bool threadRunning() const { return threadRunning_.load(std::memory_order_acquire); }
    // Threaded and its thread started: only then does the manager run the player's steps on a thread
    // of its own.
    [[nodiscard]] bool actsThreaded() const { return threaded_ && threadRunning(); }

protected:
    // ---- The platform subclass -----------------------------------------------------------------------
    // Starts the manager's thread running threadLoop; answers whether it started.
    virtual bool startThread() = 0;
    // Stops the thread, waiting up to timeoutMs; answers whether it has ended.
    virtual bool stopThread(uint32_t timeoutMs) = 0;
    // An identity of the calling thread.
    [[nodiscard]] virtual uintptr_t currentThreadId() const = 0;
    // Called after each wait (nothing in the base).
    virtual void afterWait() {}
    // The work of a step, inside the player's entry: the player's pending work, then it is resumed.
    virtual void stepBody(int32_t a);

    // The thread body: takes messages until quit. The subclass's thread runs it once, after setting
    // the thread's identity.
    void threadLoop();
    void setThreadId(uintptr_t id) { threadId_.store(id, std::memory_order_release); }
    // Starts the thread through startThread and notes that it runs.
    bool start();

    [[nodiscard]] CorePlayer& player() const { return player_; }

private:
    [[nodiscard]] bool takeMessage(ActionMessage& out);
    ActionMessage waitForMessage();
    void runPlayerStep(int32_t a);
    void resumePlayer();

    CorePlayer& player_;
    std::deque<ActionMessage> queue_;
    std::atomic<bool> busy_{false};
    bool threaded_ = true;
    std::atomic<bool> threadRunning_{false};
    platform::PlatformEvent quitDone_;
    platform::PlatformEvent stepDone_;
    platform::PlatformCriticalSection lock_;
    std::atomic<uintptr_t> threadId_{0};
};

}  // namespace lumio
