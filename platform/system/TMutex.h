#pragma once

#include "platform/system/PlatformCriticalSection.h"

namespace platform {

// The owned mutex of queues shared between threads (used together with a condition). Destroying it
// leaves the levels its thread still holds and destroys the mutex.
// Recursive: the owning thread may enter again, and each entry needs its leave. Monitor pairs it with a
// condition.
class TMutex : public PlatformCriticalSection {};

}  // namespace platform
