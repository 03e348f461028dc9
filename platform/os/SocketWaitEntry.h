#pragma once

#include <cstdint>

namespace platform {

class UdpSocket;

// One member of a SocketWaitSet: either a descriptor of its own (a subclass such as WakeupPipe) or an
// attached datagram socket, whose descriptor is waited on. The entry does not own the socket.
class SocketWaitEntry {
public:
    SocketWaitEntry() = default;
    virtual ~SocketWaitEntry() = default;
    SocketWaitEntry(const SocketWaitEntry&) = delete;
    SocketWaitEntry& operator=(const SocketWaitEntry&) = delete;

    // The descriptor to wait on; -1 when there is none (no socket attached, or it is closed).
    [[nodiscard]] virtual int32_t descriptor() const;
    // Called when the descriptor became readable; answers whether the entry counts as fired.
    [[nodiscard]] virtual bool onReadable() { return true; }

    void attach(UdpSocket* socket) { socket_ = socket; }
    [[nodiscard]] UdpSocket* socket() const { return socket_; }
    // The index the last wait gave the entry (1 for the first entry with a descriptor, and so on).
    [[nodiscard]] int32_t index() const { return index_; }

private:
    friend class SocketWaitSet;
    SocketWaitEntry* next_ = nullptr;
    int32_t index_ = 0;
    UdpSocket* socket_ = nullptr;
};

}  // namespace platform
