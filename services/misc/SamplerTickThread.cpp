#include "services/misc/SamplerTickThread.h"

#include <chrono>
#include <system_error>

namespace lumio {

bool SamplerTickThread::start(uint32_t intervalMicroseconds, std::function<void()> callback) {
    stop();
    interval_.store(intervalMicroseconds);
    try {
        thread_ = std::thread([this, tick = std::move(callback)] {
            for (;;) {
                const uint32_t interval = interval_.load();
                if (interval == 0) return;
                std::this_thread::sleep_for(std::chrono::microseconds(interval));
                if (interval_.load() == 0) return;
                tick();
            }
        });
    } catch (const std::system_error&) {
        interval_.store(0);
        return false;
    }
    return true;
}

void SamplerTickThread::stop() {
    interval_.store(0);
    if (thread_.joinable()) thread_.join();
}

}  // namespace lumio
