#include "platform/system/SocketConnectionList.h"

#include "platform/system/CriticalSectionLock.h"
#include "platform/system/ThreadedSocket.h"

#include <algorithm>
#include <functional>

namespace platform {

void SocketConnectionList::add(ThreadedSocket& connection) {
    CriticalSectionLock hold(lock_);
    connections_.push_back(&connection);
}

void SocketConnectionList::remove(ThreadedSocket& connection) {
    CriticalSectionLock hold(lock_);
    auto found = std::find(connections_.begin(), connections_.end(), &connection);
    if (found == connections_.end()) return;
    // A walk in progress keeps its places: the connection's place becomes empty until the walk ends.
    if (walks_ > 0) {
        *found = nullptr;
    } else {
        connections_.erase(found);
    }
}

size_t SocketConnectionList::size() {
    CriticalSectionLock hold(lock_);
    return static_cast<size_t>(std::count_if(connections_.begin(), connections_.end(),
                                             [](const ThreadedSocket* connection) { return connection != nullptr; }));
}

void SocketConnectionList::forEach(const std::function<bool(ThreadedSocket&)>& visit) {
    CriticalSectionLock hold(lock_);
    ++walks_;
    // By index: a visitor may add connections (the vector may move) or remove them (their places empty).
    for (size_t i = 0; i < connections_.size(); ++i) {
        ThreadedSocket* connection = connections_[i];
        if (connection != nullptr && !visit(*connection)) break;
    }
    if (--walks_ == 0) compact();
}

void SocketConnectionList::compact() {
    std::erase(connections_, nullptr);
}

void serviceSocketConnections(const NetworkPumpPlayer* player, SocketConnectionList& connections) {
    connections.forEach([player](ThreadedSocket& connection) {
        // The player may start closing in a callback of the connection serviced before.
        if (player == nullptr || player->isClosing()) return false;
        if (!connection.isClosed() && !player->isBusy()) connection.service();
        return true;
    });
}

}  // namespace platform
