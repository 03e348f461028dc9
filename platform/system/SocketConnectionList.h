#pragma once

#include "platform/system/PlatformCriticalSection.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace platform {

class ThreadedSocket;

// What the network pump asks of the player that owns the connections.
class NetworkPumpPlayer {
public:
    // Either of the player's closing marks is set: its connections are not serviced any more.
    [[nodiscard]] virtual bool isClosing() const = 0;
    // The player is inside script or a frame (one of its busy counters is above 0): connections wait.
    [[nodiscard]] virtual bool isBusy() const = 0;

protected:
    ~NetworkPumpPlayer() = default;
};

// A player's stream connections, in the order they were added, for the network pump. Connections may be
// added and removed from any thread, also by the pump's own callbacks while it walks the list: a connection
// removed during a walk is not visited afterwards. The list does not own its connections.
class SocketConnectionList {
public:
    void add(ThreadedSocket& connection);
    // Nothing when the connection is not listed.
    void remove(ThreadedSocket& connection);
    [[nodiscard]] size_t size();

    // Visits the connections in order under the list's lock until the visitor answers false.
    void forEach(const std::function<bool(ThreadedSocket&)>& visit);

private:
    // Drops the places of connections removed during a walk, once no walk runs.
    void compact();

    PlatformCriticalSection lock_;
    // Null places are connections removed while a walk ran.
    std::vector<ThreadedSocket*> connections_;
    int32_t walks_ = 0;
};

// The player's periodic network pump (the network and frame timers call it on the player thread): services
// every open connection of the list. A missing or closing player ends the walk; while the player is busy no
// connection is serviced.
void serviceSocketConnections(const NetworkPumpPlayer* player, SocketConnectionList& connections);

}  // namespace platform
