#include "shell/ios/CFStreamPair.h"

#include "platform/system/CriticalSectionLock.h"

#include <chrono>
#include <string>
#include <thread>

namespace ios {

namespace {

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(CFStreamPair::kPollMillis)); }

}  // namespace

bool CFStreamPair::open(std::string_view host, int32_t port, bool secure) {
    auto streams = std::make_unique<host::SocketStreamPair>();
    if (!streams->open(std::string(host), port, secure, timeoutMillis_)) return false;
    platform::CriticalSectionLock hold(lock_);
    streams_ = std::move(streams);
    return true;
}

bool CFStreamPair::connect(std::string_view host, int32_t port) { return open(host, port, false); }

int32_t CFStreamPair::connectSecure(std::string_view host, int32_t port) {
    return open(host, port, true) ? kSecureConnectionStarted : 0;
}

int32_t CFStreamPair::read(uint8_t* buffer, int32_t length) {
    for (;;) {
        bool nothingYet = false;
        {
            platform::CriticalSectionLock hold(lock_);
            if (!streams_) return -1;
            const auto status = streams_->status();
            if (status == host::SocketStreamPair::Status::Open) {
                if (streams_->hasBytesAvailable()) return streams_->read(buffer, length);
                nothingYet = true;
            } else if (status != host::SocketStreamPair::Status::Opening) {
                return -1;
            }
        }
        // Both waits (for the connection, and before answering that nothing is there) leave the lock free.
        pause();
        if (nothingYet) return 0;
    }
}

int32_t CFStreamPair::write(const uint8_t* data, int32_t length) {
    platform::CriticalSectionLock hold(lock_);
    if (!streams_) return -1;
    return streams_->canAcceptBytes() ? streams_->write(data, length) : 0;
}

bool CFStreamPair::close() {
    platform::CriticalSectionLock hold(lock_);
    if (streams_) {
        streams_->close();
        streams_.reset();
    }
    return true;
}

}  // namespace ios
