#include "player/core/DoActionsManager.h"

#include <chrono>
#include <thread>

#include "platform/gc/GC.h"
#include "platform/system/CriticalSectionLock.h"
#include "player/core/CorePlayer.h"
#include "player/core/PlayerEntry.h"

namespace lumio {

namespace {

struct BlockingWait {
    platform::PlatformEvent* event;
    uint32_t timeoutMs;
};

// Waits for the event; a thread that owns the player's heap releases it meanwhile (its stack stays a
// root), so that the other thread can enter the player.
void waitReleasingHeap(CorePlayer& player, platform::PlatformEvent& event, uint32_t timeoutMs) {
    BlockingWait wait{&event, timeoutMs};
    auto blockingCall = [](void* data) {
        auto* request = static_cast<BlockingWait*>(data);
        (void)request->event->wait(request->timeoutMs);
    };
    if (pelgc::GC::current() == &player.heap()) {
        player.heap().callWithStackRooted(blockingCall, &wait);
    } else {
        blockingCall(&wait);
    }
}

}  // namespace

DoActionsManager::DoActionsManager(CorePlayer& player) : player_(player) {}

DoActionsManager::~DoActionsManager() = default;

void DoActionsManager::post(Code code, int32_t a, int32_t b) {
    platform::CriticalSectionLock lock(lock_);
    queue_.push_back({code, a, b});
}

bool DoActionsManager::isOnManagerThread() const {
    return actsThreaded() && threadId_.load(std::memory_order_acquire) == currentThreadId();
}

bool DoActionsManager::start() {
    if (threadRunning()) return true;
    threadRunning_.store(true, std::memory_order_release);
    if (startThread()) return true;
    threadRunning_.store(false, std::memory_order_release);
    return false;
}

bool DoActionsManager::takeMessage(ActionMessage& out) {
    platform::CriticalSectionLock lock(lock_);
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

DoActionsManager::ActionMessage DoActionsManager::waitForMessage() {
    ActionMessage message{};
    while (!takeMessage(message)) std::this_thread::sleep_for(std::chrono::milliseconds(kIdleSleepMs));
    return message;
}

void DoActionsManager::threadLoop() {
    for (;;) {
        const ActionMessage message = waitForMessage();
        switch (message.code) {
            case Code::runStep:
                runPlayerStep(message.a);
                stepDone_.signal();
                break;
            case Code::resume:
                stepDone_.signal();
                break;
            case Code::quit:
                threadRunning_.store(false, std::memory_order_release);
                quitDone_.signal();
                return;
        }
    }
}

void DoActionsManager::runPlayerStep(int32_t a) {
    busy_.store(true, std::memory_order_release);
    PlayerEntry entry(&player_);
    entry.run([&] { stepBody(a); });
    busy_.store(false, std::memory_order_release);
}

void DoActionsManager::stepBody(int32_t a) {
    (void)a;
    // No legacy action lists or debugger requests are pending in this engine: the step resumes.
    resumePlayer();
}

void DoActionsManager::resumePlayer() {
    player_.setSuspended(false);
    // The calls that fell due while the player was held are handled now that it runs again.
    player_.runDeferredCalls();
}

bool DoActionsManager::suspend(int32_t reason) {
    player_.setSuspended(true);
    if (!actsThreaded()) {
        serveDebugger();
        return true;
    }
    for (;;) {
        // Hand control to the thread waiting for this one, then wait for the resume of this reason.
        stepDone_.signal();
        const ActionMessage message = waitForMessage();
        if (message.code == Code::resume && message.b == reason) return message.a != 0;
        if (message.code == Code::quit) {
            // The manager's loop must see the quit too.
            post(Code::quit, 0, 0);
            return false;
        }
    }
}

void DoActionsManager::resume(int32_t a, int32_t b) {
    if (!actsThreaded()) {
        resumePlayer();
        return;
    }
    post(Code::resume, a, b);
    waitReleasingHeap(player_, stepDone_, platform::PlatformEvent::kWaitForever);
}

void DoActionsManager::resumeAll() {
    if (!actsThreaded()) {
        resumePlayer();
        return;
    }
    post(Code::resume, 1, 0);
    waitReleasingHeap(player_, stepDone_, platform::PlatformEvent::kWaitForever);
    afterWait();
}

void DoActionsManager::runStep(int32_t a) {
    if (!actsThreaded()) {
        runPlayerStep(a);
        return;
    }
    post(Code::runStep, a, 0);
    waitReleasingHeap(player_, stepDone_, platform::PlatformEvent::kWaitForever);
    afterWait();
}

void DoActionsManager::quit() {
    if (threadRunning()) {
        post(Code::quit, 0, 0);
        waitReleasingHeap(player_, quitDone_, platform::PlatformEvent::kWaitForever);
    }
    (void)stopThread(kStopTimeoutMs);
}

}  // namespace lumio
