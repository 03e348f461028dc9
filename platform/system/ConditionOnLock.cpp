#include "platform/system/ConditionOnLock.h"

#include <chrono>

namespace platform {

namespace {

// The engine lock as a lockable for the condition: one level left while waiting, entered again after.
class SectionLockable {
public:
    explicit SectionLockable(PlatformCriticalSection& section) : section_(section) {}
    void lock() { section_.enter(); }
    void unlock() { section_.leave(); }

private:
    PlatformCriticalSection& section_;
};

}  // namespace

bool waitConditionOnLock(LockCondition& condition, PlatformCriticalSection& lock, uint32_t millis) {
    SectionLockable lockable(lock);
    if (millis == kWaitForever) {
        condition.wait(lockable);
        return true;
    }
    return condition.wait_for(lockable, std::chrono::milliseconds(millis)) == std::cv_status::no_timeout;
}

}  // namespace platform
