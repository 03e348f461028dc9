#include "platform/os/Nimbra_OSXProcessExitResponder.h"

#include "platform/os/CriticalSectionLock.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

void Nimbra_OSXProcessExitResponder::exited(const CTTask* task) {
    if (!task || task != process_.task) return;
    CriticalSectionLock guard(process_.lock);
    if (process_.wakeupPipeWriteEnd == 0) return;
    while (write(process_.wakeupPipeWriteEnd, &kWakeupByte, 1) < 0 && errno == EINTR) {
    }
}

}  // namespace platform
