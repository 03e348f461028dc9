#pragma once

#include "platform/system/PlatformCriticalSection.h"

namespace platform {

class CTTask;

// What the exit responder reads of a desktop process record: its task, its lock and the write end of the
// pipe that wakes the process code up (0 when there is none).
struct DesktopProcessRecord {
    CTTask* task = nullptr;
    PlatformCriticalSection lock;
    int wakeupPipeWriteEnd = 0;
};

// Hears that a task ended and wakes up the process record that owns it with the byte 'x'.
class Nimbra_OSXProcessExitResponder {
public:
    static constexpr char kWakeupByte = 'x';

    explicit Nimbra_OSXProcessExitResponder(DesktopProcessRecord& process) : process_(process) {}

    // The task-ended notification of the given task.
    void exited(const CTTask* task);

private:
    DesktopProcessRecord& process_;
};

}  // namespace platform
