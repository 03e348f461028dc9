#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Named notifications posted on the main thread to every observer of that name, in the order they
// started observing.
class NotificationCenter {
public:
    using ObserverId = uint64_t;
    [[nodiscard]] static NotificationCenter& defaultCenter();

    ObserverId observe(std::string name, std::function<void()> observer);
    void stopObserving(ObserverId id);
    void post(std::string_view name);

private:
    struct Entry {
        ObserverId id;
        std::string name;
        std::function<void()> observer;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    ObserverId nextId_ = 1;
};

}  // namespace host
