#include "platform/system/Nimbra_OSXProcessExitResponder.h"

#include "platform/system/CriticalSectionLock.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

// Writes the byte to the pipe without letting a reader that has gone raise SIGPIPE: the signal is blocked on
// this thread for the write, and the one the write raised is taken back (a SIGPIPE that was already pending
// stays so).
void writeWithoutSignal(int descriptor, const char& byte) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    ssize_t written = 0;
    do {
        written = write(descriptor, &byte, 1);
    } while (written < 0 && errno == EINTR);
    if (written < 0 && errno == EPIPE && !alreadyPending) {
        const timespec noWait{};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

void Nimbra_OSXProcessExitResponder::exited(const CTTask* task) {
    if (!task || task != process_.task) return;
    CriticalSectionLock guard(process_.lock);
    if (process_.wakeupPipeWriteEnd == 0) return;
    writeWithoutSignal(process_.wakeupPipeWriteEnd, kWakeupByte);
}

}  // namespace platform
