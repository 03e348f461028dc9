#pragma once

#include <cstdint>

#include "platform/system/TSafeThread.h"
#include "player/core/DoActionsManager.h"

namespace ios {

// The platform player's action manager: its thread is an engine thread record, and a thread's identity
// is its POSIX handle. The player starts the thread only when the process globals ask for the debug
// configuration; otherwise the manager acts directly.
class PlatformDoActionsManager final : public lumio::DoActionsManager {
public:
    static constexpr int32_t kThreadKind = 99;

    explicit PlatformDoActionsManager(lumio::CorePlayer& player) : DoActionsManager(player) {}
    // Ends a running thread first: quit, then the wait for the loop's end.
    ~PlatformDoActionsManager() override;

    // Starts the manager's thread; answers whether it runs.
    bool startWorkerThread() { return start(); }

private:
    bool startThread() override;
    bool stopThread(uint32_t timeoutMs) override { return thread_.stop(timeoutMs); }
    [[nodiscard]] uintptr_t currentThreadId() const override;
    static void threadEntry(void* manager);

    platform::TSafeThread thread_{kThreadKind};
};

}  // namespace ios
