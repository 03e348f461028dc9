#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace host {

// The application's user defaults: switches kept for the process (the headless host starts with none).
class UserDefaults {
public:
    [[nodiscard]] static UserDefaults& standard();

    // False when the key was never set.
    [[nodiscard]] bool boolForKey(std::string_view key) const;
    void setBool(std::string key, bool value);
    void remove(std::string_view key);

private:
    mutable std::mutex mutex_;
    std::map<std::string, bool, std::less<>> switches_;
};

}  // namespace host
