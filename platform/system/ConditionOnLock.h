#pragma once

#include "platform/system/PlatformCriticalSection.h"

#include <condition_variable>
#include <cstdint>

namespace platform {

// A condition that background render jobs wait on while holding an engine lock; signal it with
// notify_one and notify_all.
using LockCondition = std::condition_variable_any;

// The time-out that waits without limit.
inline constexpr uint32_t kWaitForever = 0xFFFFFFFFu;

// Leaves one level of the lock, waits for the condition and enters the lock again. kWaitForever waits
// without limit and answers true; any other time-out answers false only when it ran out (0 returns at
// once). The caller holds the lock once.
[[nodiscard]] bool waitConditionOnLock(LockCondition& condition, PlatformCriticalSection& lock, uint32_t millis);

}  // namespace platform
