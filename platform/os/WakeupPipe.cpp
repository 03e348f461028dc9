#include "platform/os/WakeupPipe.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

WakeupPipe::WakeupPipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readEnd_ = ends[0];
        writeEnd_ = ends[1];
    }
}

WakeupPipe::~WakeupPipe() {
    // The write end first: a write after the read end has gone would raise SIGPIPE.
    if (writeEnd_ >= 0) ::close(writeEnd_);
    if (readEnd_ >= 0) ::close(readEnd_);
}

bool WakeupPipe::onReadable() {
    uint8_t byte = 0;
    return readEnd_ >= 0 && ::read(readEnd_, &byte, 1) == 1;
}

bool WakeupPipe::signal() {
    const uint8_t byte = 0;
    return writeEnd_ >= 0 && ::write(writeEnd_, &byte, 1) == 1;
}

}  // namespace platform
