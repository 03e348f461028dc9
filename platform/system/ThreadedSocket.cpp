/*
 * Runs a connect on a separate thread and everything after it from service. The connect calls
 * record the target and start the I/O thread, whose body leaves its outcome in an atomic status.
 * The next service call takes that status, turns it into a connection state and, once connected,
 * flushes outgoing data and makes at most one read. A new connect is accepted only in the closed
 * state and first waits for the previous body to end.
 */
#include "platform/system/ThreadedSocket.h"

#include "platform/os/Clocks.h"

#include <memory>

namespace platform {

namespace {

// Monotonic milliseconds, never 0 (0 marks a connect that has not started).
uint64_t nowMillis() { return mediaMicros() / 1000 + 1; }

}  // namespace

ThreadedSocket::ThreadedSocket(const PlayerNetworkSettings& player)
    : SocketConnection(player), ioThread_(kIoThreadKind) {}

ThreadedSocket::ThreadedSocket(const PlayerNetworkSettings& player, int32_t acceptedDescriptor)
    : SocketConnection(player, State::connected), ioThread_(kIoThreadKind) {
    // No I/O thread is started for an accepted descriptor, so stopping it later returns at once.
    socket_.adopt(acceptedDescriptor);
    (void)socket_.setNonBlocking();
}

ThreadedSocket::~ThreadedSocket() { stopIoThread(); }

void ThreadedSocket::stopIoThread() {
    // The connect body does not poll the stop request, so the abort flag, the close and the
    // wake-up come before the wait.
    socket_.setAbort(true);
    socket_.close();
    wakeupEvent_.signal();
    if (!ioThread_.stop(kStopTimeoutMillis)) ioThread_.cancel();
}

bool ThreadedSocket::connect(std::string_view host, int32_t port) {
    if (state() != State::closed) return false;
    return startConnect(State::connectingByName, host, port, nullptr);
}

bool ThreadedSocket::connectToAddress(const SocketAddress& address, std::string_view host, int32_t port) {
    if (state() != State::closed) return false;
    return startConnect(State::connectingToAddress, host, port, &address);
}

bool ThreadedSocket::startConnect(State state, std::string_view host, int32_t port, const SocketAddress* address) {
    // A body of an earlier connect may still be ending (its connection was closed, so it stops promptly);
    // the record runs one body at a time.
    if (!ioThread_.stop(kStopTimeoutMillis)) return false;
    // These plain fields are handed to the I/O thread without a lock, so they are written after
    // the old body has stopped and before the new one starts.
    connectToAddress_ = address != nullptr;
    if (address != nullptr) targetAddress_ = *address;
    host_ = host;
    port_ = port;
    socket_.setAbort(false);
    // Clears any result of an earlier connect, which service would otherwise apply to this one.
    pendingStatus_.store(kNothingPending);
    connectStartMillis_.store(0);
    setState(state, false);
    setIdle(false);
    if (!ioThread_.start(&ThreadedSocket::ioThreadEntry, this, 0, nullptr, 0, nullptr)) {
        setIdle(true);
        setState(State::closed, true);
        return false;
    }
    return true;
}

void ThreadedSocket::ioThreadEntry(void* self) {
    auto* socket = static_cast<ThreadedSocket*>(self);
    socket->runConnectBody();
    socket->setIdle(true);
}

bool ThreadedSocket::connectOnIoThread() {
    connectStartMillis_.store(nowMillis());
    if (connectToAddress_) return socket_.connectTo(targetAddress_);
    if (!socket_.connect(host_, port_, 0)) return false;
    // Stored before the pending status is published, so the address is in place when service sees
    // the success.
    targetAddress_ = socket_.remoteAddress();
    return true;
}

void ThreadedSocket::runConnectBody() {
    if (!connectOnIoThread()) {
        setPendingStatus(kConnectFailed);
        return;
    }
    // The switch comes after the connect, and failing it counts as a failed connect.
    setPendingStatus(socket_.setNonBlocking() ? kConnectSucceeded : kConnectFailed);
}

void ThreadedSocket::closeSocket() {
    socket_.setAbort(true);
    socket_.close();
}

int32_t ThreadedSocket::write(const void* data, int32_t length) { return socket_.write(data, length); }

void ThreadedSocket::service() {
    // Apply what the I/O thread left: a connect by name passes through the by-address state first.
    if (int32_t pending = pendingStatus_.exchange(kNothingPending); pending != kNothingPending) {
        if (pending == kConnectSucceeded && state() == State::connectingByName) {
            setState(State::connectingToAddress, false);
        }
        setState(pending == kConnectSucceeded ? State::connected : State::closed, false);
    }
    switch (state()) {
        case State::connectingByName:
        case State::connectingToAddress: {
            uint64_t started = connectStartMillis_.load();
            // The start time is read before the clock, so the unsigned difference cannot wrap. A
            // start of 1000 times out from 16001 on, and a start of 0 never does.
            if (ioThread_.isRunning() && started != 0 && nowMillis() - started > kConnectTimeoutMillis) {
                setState(State::closed, false);
            }
            return;
        }
        case State::connected: serviceConnected(); return;
        case State::closed: return;
    }
}

void ThreadedSocket::serviceConnected() {
    if (socket_.socketError() < 0) {
        socket_.close();
        setState(State::closed, false);
        return;
    }
    flushOutgoing();
    // Flushing may have changed the state, so it is checked again before reading.
    if (state() != State::connected) return;
    int32_t readiness = incomingReadiness();
    if (readiness == 0) return;
    if (readiness < 0) {
        onData(DataKind::error, nullptr, 0);
        return;
    }
    // Version 8 still reads 1024 bytes, version 9 reads 65536; what does not fit waits for a later
    // service.
    int32_t size = player().contentVersion > kLargeReadContentVersion ? kLargeReadBytes : kSmallReadBytes;
    auto buffer = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(size));
    int32_t count = readIncoming(buffer.get(), size);
    // An override may answer 0 for incomplete data: then nothing is reported and the connection
    // stays open.
    if (count > 0) {
        onData(DataKind::data, buffer.get(), count);
    } else if (count < 0) {
        socket_.close();
        setState(State::closed, false);
    }
}

int32_t ThreadedSocket::incomingReadiness() { return socket_.isReadable(); }

int32_t ThreadedSocket::readIncoming(uint8_t* buffer, int32_t size) {
    // The socket was readable: no bytes now means the peer closed.
    int32_t count = socket_.read(buffer, size);
    return count > 0 ? count : -1;
}

}  // namespace platform
