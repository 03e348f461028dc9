/*
 * Keeps observers in one mutex-guarded list and calls those whose name matches a post, on the
 * posting thread.
 */
#include "platform/host/NotificationCenter.h"

#include <algorithm>

namespace host {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

NotificationCenter::ObserverId NotificationCenter::observe(std::string name, std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{nextId_, std::move(name), std::move(observer)});
    // Ids count up and are not reused, so stopping with an old id removes nothing.
    return nextId_++;
}

void NotificationCenter::stopObserving(ObserverId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
}

void NotificationCenter::post(std::string_view name) {
    // Observers run outside the lock, so that they may observe or stop observing.
    std::vector<std::function<void()>> observers;
    {
        std::lock_guard lock(mutex_);
        for (const Entry& entry : entries_) {
            if (entry.name == name) observers.push_back(entry.observer);
        }
    }
    // These are copies: an observer stopped since the lock was left still gets this call, and one
    // added meanwhile waits for the next post.
    for (auto& observer : observers) observer();
}

}  // namespace host
