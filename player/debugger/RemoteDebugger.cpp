#include "player/debugger/RemoteDebugger.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/os/ListeningSocket.h"
#include "platform/os/SocketDescriptor.h"
#include "player/core/ByteOutputBuffer.h"
#include "vm/workers/SafepointBlocking.h"

namespace lumio {

namespace {

// How often a connect waiting for its answer looks whether the connection was closed meanwhile.
constexpr int32_t kConnectPollMillis = 50;

// Waits until the connecting descriptor is writable (ready), the deadline passes (timedOut) or stop
// is set (failed, with ECANCELED in errno), in short steps so that a close never waits for the deadline.
platform::DescriptorWait waitForConnect(int descriptor, RemoteDebugger::Clock::time_point deadline,
                                        const std::atomic<bool>& stop) {
    for (;;) {
        if (stop) {
            errno = ECANCELED;
            return platform::DescriptorWait::failed;
        }
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - RemoteDebugger::Clock::now()).count();
        if (remaining <= 0) return platform::DescriptorWait::timedOut;
        const platform::DescriptorWait wait = platform::waitDescriptor(
            descriptor, true, static_cast<int32_t>(std::min<int64_t>(remaining, kConnectPollMillis)));
        if (wait != platform::DescriptorWait::timedOut) return wait;
    }
}

// A connected socket to host and port before the deadline, or -1 with error set; a stop set meanwhile
// ends the attempt at once.
int connectDebuggerSocket(const std::string& host, uint16_t port, RemoteDebugger::Clock::time_point deadline,
                          const std::atomic<bool>& stop, int32_t& error) {
    platform::ResolvedAddresses found;
    if (platform::resolveHostPort(host, port, 0, found, true) != 0) {
        error = EHOSTUNREACH;
        return -1;
    }
    int descriptor = -1;
    error = ECONNREFUSED;
    for (const addrinfo* at = found.first(); at != nullptr && descriptor < 0 && !stop; at = at->ai_next) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - RemoteDebugger::Clock::now()).count();
        if (remaining <= 0) {
            error = ETIMEDOUT;
            break;
        }
        descriptor = platform::createSocket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK, at->ai_protocol);
        if (descriptor < 0) continue;
        int failure = ::connect(descriptor, at->ai_addr, at->ai_addrlen) < 0 ? errno : 0;
        if (failure == EINPROGRESS) {
            const platform::DescriptorWait wait = waitForConnect(descriptor, deadline, stop);
            if (wait == platform::DescriptorWait::ready) {
                socklen_t size = sizeof failure;
                if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &failure, &size) < 0) failure = errno;
            } else {
                failure = wait == platform::DescriptorWait::timedOut ? ETIMEDOUT : errno;
            }
        }
        if (failure != 0) {
            error = failure;
            ::close(descriptor);
            descriptor = -1;
        }
    }
    if (descriptor >= 0) error = 0;
    return descriptor;
}

// Waits one tick for a tool on the listener and accepts it at once when it comes (accepted stays -1
// otherwise). False when the listener cannot be waited on: retrying it would only spin.
bool acceptWithinTick(int32_t listener, std::chrono::milliseconds tick, int& accepted) {
    const RemoteDebugger::Clock::time_point tickEnd = RemoteDebugger::Clock::now() + tick;
    for (;;) {
        const auto remaining =
            std::chrono::ceil<std::chrono::milliseconds>(tickEnd - RemoteDebugger::Clock::now()).count();
        if (remaining <= 0) return true;
        switch (platform::waitDescriptor(listener, false, static_cast<int32_t>(remaining))) {
            case platform::DescriptorWait::ready:
                accepted = platform::acceptOn(listener);
                if (accepted >= 0) return true;
                break;
            case platform::DescriptorWait::timedOut: break;
            case platform::DescriptorWait::failed: return false;
        }
    }
}

}  // namespace

void DebuggerSocketEventQueue::push(DebuggerSocketEvent event) {
    {
        // The hook runs before the event can be taken: run after it, a push whose event was already
        // handled could release a frame hold opened since.
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        if (afterPush_) afterPush_();
    }
    pushed_.notify_all();
}

std::optional<DebuggerSocketEvent> DebuggerSocketEventQueue::tryPop() {
    const std::lock_guard lock(mutex_);
    if (events_.empty()) return std::nullopt;
    DebuggerSocketEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

bool DebuggerSocketEventQueue::empty() const {
    const std::lock_guard lock(mutex_);
    return events_.empty();
}

std::optional<DebuggerSocketEvent> DebuggerSocketEventQueue::waitPop(std::chrono::milliseconds timeout) {
    std::optional<DebuggerSocketEvent> event;
    auto wait = [&] {
        std::unique_lock lock(mutex_);
        if (!pushed_.wait_for(lock, timeout, [this] { return !events_.empty(); })) return;
        event = std::move(events_.front());
        events_.pop_front();
    };
    // A halted or connecting player thread waits for the tool.
    vexcore::runSafepointAware(wait);
    return event;
}

RemoteDebugger::~RemoteDebugger() { close(); }

bool RemoteDebugger::start(int descriptor, std::string host, uint16_t port, Clock::time_point connectDeadline) {
    close();
    stop_ = false;
    {
        const std::lock_guard lock(sendMutex_);
        lastIsolateId_ = 0;
    }
    worker_ = std::thread([this, descriptor, host = std::move(host), port, connectDeadline] {
        run(descriptor, host, port, connectDeadline);
    });
    return true;
}

void RemoteDebugger::run(int descriptor, const std::string& host, uint16_t port, Clock::time_point connectDeadline) {
    int32_t error = 0;
    if (descriptor < 0) descriptor = connectDebuggerSocket(host, port, connectDeadline, stop_, error);
    // A connection closed while it connected has failed: whoever waits for the result still hears it.
    if (descriptor >= 0 && stop_) {
        ::close(descriptor);
        descriptor = -1;
        error = ECANCELED;
    }
    if (descriptor < 0) {
        post({DebuggerSocketEvent::Kind::kConnectResult, error, {}});
        return;
    }
    // Batches are whole messages: each goes out at once rather than waiting for the last one's
    // acknowledgement (the tool answers many of them, and the player waits for some answers).
    (void)platform::setIntOption(descriptor, IPPROTO_TCP, TCP_NODELAY, 1);
    socket_ = descriptor;
    connected_ = true;
    post({DebuggerSocketEvent::Kind::kConnectResult, 0, {}});
    DebuggerFramer framer;
    uint8_t chunk[4096];
    while (!stop_) {
        // Closing shuts the socket down, which ends this wait.
        const platform::DescriptorWait wait = platform::waitDescriptor(descriptor, false, -1);
        if (wait == platform::DescriptorWait::failed) break;
        if (wait != platform::DescriptorWait::ready) continue;
        const ssize_t got = ::recv(descriptor, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (got <= 0) break;
        framer.append(std::span<const uint8_t>(chunk, static_cast<std::size_t>(got)));
        while (std::optional<DebuggerFrame> frame = framer.next()) {
            post({DebuggerSocketEvent::Kind::kMessage, 0, std::move(*frame)});
        }
        // A frame announcing an impossible length leaves nothing sensible to read: the peer is dropped.
        if (framer.failed()) break;
    }
    connected_ = false;
    if (!stop_) post({DebuggerSocketEvent::Kind::kClosed, 0, {}});
}

void RemoteDebugger::send(uint32_t isolateId, std::span<const uint8_t> bytes) {
    // Isolates send from their own threads: a batch and its prefix go out together. Waiting for another
    // isolate's send, or for room on the connection, counts as blocked; the lock is never held beyond.
    vexcore::runSafepointAware([this, isolateId, bytes] {
        const std::lock_guard lock(sendMutex_);
        if (!connected_) return;
        if (isolateId != 0 && isolateId != lastIsolateId_) {
            ByteOutputBuffer prefix;
            writeDebuggerNotice(prefix, DebuggerNotice::kIsolatePrefix, {uint64_t{isolateId}});
            sendAll(std::span<const uint8_t>(prefix.data(), static_cast<std::size_t>(prefix.length())));
            lastIsolateId_ = isolateId;
        }
        sendAll(bytes);
    });
}

void RemoteDebugger::sendAll(std::span<const uint8_t> bytes) {
    const int descriptor = socket_;
    std::size_t sent = 0;
    while (descriptor >= 0 && sent < bytes.size()) {
        const ssize_t wrote = platform::sendWithoutSignal(descriptor, bytes.data() + sent, bytes.size() - sent);
        if (wrote > 0) {
            sent += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            // A full send buffer: wait for room, but never for ever on a peer that stopped reading. Half a
            // message on the wire loses the framing, so such a peer is dropped: the worker's receive ends.
            if (platform::waitDescriptor(descriptor, true, kConnectTimeoutMillis) != platform::DescriptorWait::ready) {
                ::shutdown(descriptor, SHUT_RDWR);
                break;
            }
        } else {
            break;
        }
    }
}

void RemoteDebugger::close() {
    stop_ = true;
    // Shutting the socket down wakes the worker's receive; the descriptor is closed once it has ended.
    if (const int descriptor = socket_.load(); descriptor >= 0) ::shutdown(descriptor, SHUT_RDWR);
    // The connection's thread may be handing an event over, and a worker isolate's send may be under way
    // on its thread: both are waited for as blocked. The descriptor is closed between sends.
    vexcore::runSafepointAware([this] {
        if (worker_.joinable()) worker_.join();
        const std::lock_guard lock(sendMutex_);
        if (const int descriptor = socket_.exchange(-1); descriptor >= 0) ::close(descriptor);
        connected_ = false;
    });
}

RemoteDebugger::ListenResult RemoteDebugger::listenAndAccept(const std::string& host, uint16_t port,
                                                             const ListenCountdown& countdown) {
    using Failure = ListenResult::Failure;
    if (port == 0) port = kDefaultListenPort;
    ListenResult result{-1, Failure::kCannotListen, port};
    platform::ResolvedAddresses found;
    const addrinfo* address =
        platform::resolvePassive(found, host, port, AI_NUMERICHOST, AF_UNSPEC, SOCK_STREAM, IPPROTO_TCP);
    if (address == nullptr) return result;
    int32_t listener =
        platform::createSocket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK, address->ai_protocol);
    if (listener < 0) return result;
    // Listening again on the port of a session that just ended must not fail on its lingering connection.
    (void)platform::setIntOption(listener, SOL_SOCKET, SO_REUSEADDR, 1);
    if (::bind(listener, address->ai_addr, address->ai_addrlen) == 0 && platform::listenOn(listener, 1)) {
        result.failure = Failure::kNoConnection;
        for (int32_t secondsLeft = countdown.seconds;; --secondsLeft) {
            // A cancel pressed during a second shows nothing more, and ends the wait even in the last one.
            if (countdown.cancelled && countdown.cancelled()) {
                result.failure = Failure::kCancelled;
                break;
            }
            if (secondsLeft < 1) break;
            if (countdown.show) countdown.show(secondsLeft);
            if (!acceptWithinTick(listener, countdown.tick, result.descriptor) || result.descriptor >= 0) break;
        }
    }
    // Non-blocking as a connected-out socket is: sending waits for room with a time limit.
    if (result.descriptor >= 0 && !platform::setDescriptorNonBlocking(result.descriptor, true)) {
        ::close(result.descriptor);
        result.descriptor = -1;
    }
    if (result.descriptor >= 0) result.failure = Failure::kNone;
    (void)platform::closeListening(listener);
    return result;
}

}  // namespace lumio
