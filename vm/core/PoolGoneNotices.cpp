/*
 * Keeps one process-wide list of core and listener pairs and passes a pool's death on to the
 * listeners registered under its core.
 */
#include "vm/core/PoolGoneNotices.h"

#include <algorithm>

namespace vexcore {

PoolGoneNotices& PoolGoneNotices::instance() {
    static PoolGoneNotices notices;
    return notices;
}

void PoolGoneNotices::listen(const VmCore* core, PoolGoneListener* listener) {
    std::lock_guard<std::mutex> guard(lock_);
    listeners_.emplace_back(core, listener);
}

void PoolGoneNotices::stopListening(const PoolGoneListener* listener) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(listeners_, [listener](const auto& entry) { return entry.second == listener; });
}

void PoolGoneNotices::poolGone(const PoolObject* pool, const VmCore* core) {
    std::lock_guard<std::mutex> guard(lock_);
    // Listeners run with the lock held, so onPoolGone must not call listen or stopListening: the
    // mutex is not recursive.
    for (const auto& [owner, listener] : listeners_) {
        if (owner == core) listener->onPoolGone(pool);
    }
}

}  // namespace vexcore
