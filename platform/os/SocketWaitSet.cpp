#include "platform/os/SocketWaitSet.h"

#include <poll.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace platform {

void SocketWaitSet::add(SocketWaitEntry& entry) {
    entry.next_ = nullptr;
    SocketWaitEntry** link = &first_;
    while (*link != nullptr) link = &(*link)->next_;
    *link = &entry;
    ++count_;
}

void SocketWaitSet::remove(SocketWaitEntry& entry) {
    for (SocketWaitEntry** link = &first_; *link != nullptr; link = &(*link)->next_) {
        if (*link == &entry) {
            *link = entry.next_;
            entry.next_ = nullptr;
            --count_;
            return;
        }
    }
}

int32_t SocketWaitSet::wait(int32_t milliseconds, bool& error) {
    error = false;
    // Number the entries that have a descriptor and gather those descriptors (poll has no descriptor limit).
    std::vector<pollfd> descriptors;
    std::vector<SocketWaitEntry*> waited;
    for (SocketWaitEntry* entry = first_; entry != nullptr; entry = entry->next_) {
        int32_t descriptor = entry->descriptor();
        if (descriptor < 0) continue;
        descriptors.push_back({descriptor, POLLIN, 0});
        waited.push_back(entry);
        entry->index_ = static_cast<int32_t>(waited.size());
    }
    // Wait; a signal that interrupts the wait does not end it.
    int ready = 0;
    do {
        ready = ::poll(descriptors.data(), descriptors.size(), milliseconds < 0 ? 0 : milliseconds);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) {
        error = true;
        return 0;
    }
    if (ready == 0) return 0;
    // The first readable entry in list order decides.
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (descriptors[i].revents == 0) continue;
        if (waited[i]->onReadable()) return waited[i]->index_;
        error = true;
        return 0;
    }
    return 0;
}

}  // namespace platform
