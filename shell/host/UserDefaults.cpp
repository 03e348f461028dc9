#include "shell/host/UserDefaults.h"

namespace host {

UserDefaults& UserDefaults::standard() {
    static UserDefaults defaults;
    return defaults;
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = switches_.find(key);
    return found != switches_.end() && found->second;
}

void UserDefaults::setBool(std::string key, bool value) {
    std::lock_guard lock(mutex_);
    switches_.insert_or_assign(std::move(key), value);
}

void UserDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto found = switches_.find(key); found != switches_.end()) switches_.erase(found);
}

}  // namespace host
