#include "shell/ios/ApplicationErrors.h"

#include "platform/host/Alerts.h"
#include "platform/host/RunLoop.h"

namespace ios {

namespace {

constexpr uint64_t kExitDelayNanos = 250'000;

}  // namespace

void errorWithTitle(const std::string& title, const std::string& message, bool fatal) {
    host::presentAlert(host::Alert{title, message, "Thanks"});
    if (!fatal) return;
    if (host::RunLoop* loop = host::RunLoop::main()) {
        loop->scheduleTimer(kExitDelayNanos, 0, [] { host::requestApplicationExit(1); });
    } else {
        host::requestApplicationExit(1);
    }
}

}  // namespace ios
