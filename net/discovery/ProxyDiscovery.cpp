/*
 * Looks for proxies by broadcasting one request over IPv4 and IPv6 and gathering the answers that
 * come back. discover sends the requests and starts a receive thread for each socket that sent its
 * request; the threads append parsed answers to a linked list, from which bestResult picks one.
 * One lock guards both the sockets and the list. Closing a socket under that lock is also the
 * signal for its thread to stop, so no thread is told to end in any other way.
 */
#include "net/discovery/ProxyDiscovery.h"

#include "net/discovery/ProxyDiscoveryMessages.h"
#include "platform/os/Clocks.h"
#include "platform/system/CriticalSectionLock.h"
#include "vm/builtins/RandomState.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <vector>

namespace lumio {

namespace {

// How long a receive loop waits for a datagram before it looks again whether its socket was closed.
constexpr int kDiscoveryPollMillis = 10;

bool discoveryCoinFlip() { return (vexcore::integerNoise(platform::getTimerMillis()) & 1) != 0; }

// Returns at once for a thread that is not running. It must not be called with the discovery lock
// held: the receive loop needs that lock to see that its socket is closed, so both would wait
// forever.
void waitForReceiveThread(platform::TSafeThread& thread) {
    while (thread.isRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

// Each loop entry ties a socket to its thread and is handed to that thread by address, so the
// object must stay in place while a thread runs.
ProxyDiscovery::ProxyDiscovery(ProxyDiscoveryOwner& owner)
    : wakeEvent_(std::make_unique<platform::PlatformEvent>()),
      owner_(owner),
      loops_{{this, &ipv4Socket_, &receiveThread4_}, {this, &ipv6Socket_, &receiveThread6_}} {}

ProxyDiscovery::~ProxyDiscovery() {
    // The sockets are closed first so that the loops can end, then a waiting discover is woken,
    // and the list is freed only once both threads are gone.
    closeSockets();
    wakeEvent_->signal();
    // The receive threads use the sockets, the lock and the list until they end.
    waitForReceiveThread(receiveThread4_);
    waitForReceiveThread(receiveThread6_);
    platform::CriticalSectionLock hold(lock_);
    // Each result owns the next one, so this frees the whole chain; lastResult_ merely points into
    // it.
    firstResult_.reset();
    lastResult_ = nullptr;
}

void ProxyDiscovery::closeSockets() {
    platform::CriticalSectionLock hold(lock_);
    ipv4Socket_.close();
    ipv6Socket_.close();
}

bool ProxyDiscovery::discover(int32_t port, std::string_view uri, int32_t zone, int32_t waitMillis) {
    if (!owner_.proxyDiscoveryEnabled()) return false;
    const std::vector<uint8_t> request = ProxyDiscoveryMessages::request(
        static_cast<uint32_t>(vexcore::integerNoise(platform::getTimerMillis())), owner_.discoveryClock(), zone, uri);
    const auto length = static_cast<int32_t>(request.size());
    bool started = false;
    for (auto [loop, family] : {std::pair{&loops_[0], AF_INET}, std::pair{&loops_[1], AF_INET6}}) {
        // Each socket whose request went out whole gets its receive thread; the other is closed.
        const bool sent = loop->socket->broadcast(request.data(), length, port, family) == length;
        // A thread that fails to start is handled like a failed send, so no socket stays open
        // without a reader.
        if (sent && loop->thread->start(&ProxyDiscovery::receiveEntry, loop, 0, "LPAD", 0, owner_.discoveryThreads())) {
            started = true;
        } else {
            platform::CriticalSectionLock hold(lock_);
            loop->socket->close();
        }
    }
    // Only the destructor signals the event: the wait lasts the whole time.
    if (started && waitMillis > 0) (void)wakeEvent_->wait(static_cast<uint32_t>(waitMillis));
    // Ends the collecting but does not wait for the threads, which may still be leaving their
    // loops on return. The result tells that a receive loop started, not that an answer came.
    closeSockets();
    return started;
}

void ProxyDiscovery::receiveEntry(void* loop) {
    auto* receiveLoop = static_cast<ReceiveLoop*>(loop);
    receiveLoop->context->receive(*receiveLoop->socket, *receiveLoop->thread);
}

void ProxyDiscovery::receive(platform::UdpSocket& socket, platform::TSafeThread& thread) {
    uint8_t buffer[ProxyDiscoveryMessages::kMaxAnswerSize];
    for (;;) {
        thread.checkSuspend();
        int descriptor = -1;
        {
            platform::CriticalSectionLock hold(lock_);
            if (!socket.isOpen()) return;
            // The descriptor is copied so that poll can run without the lock, leaving others free
            // to close the socket or read the list meanwhile.
            descriptor = socket.descriptor();
        }
        // Closing the socket ends the loop at the next look.
        pollfd ready{descriptor, POLLIN, 0};
        if (poll(&ready, 1, kDiscoveryPollMillis) <= 0 || (ready.revents & POLLIN) == 0) continue;
        platform::CriticalSectionLock hold(lock_);
        // The socket may have been closed during the poll, so it is checked again; the lock is
        // then held until the answer is stored, and no close can fall in between.
        if (!socket.isOpen()) return;
        platform::SocketAddress sender;
        const int32_t received = socket.receiveFrom(buffer, sizeof buffer, sender);
        // Leaving the loop also releases the lock held in its body before it is taken again below.
        if (received < 1) break;
        // The proxy learns that its answer arrived.
        const uint8_t ack = 0;
        (void)socket.sendTo(&ack, 1, sender);
        // acceptAnswer takes the lock again while it is held here, so the lock has to allow
        // nesting within one thread.
        acceptAnswer({buffer, static_cast<size_t>(received)});
    }
    platform::CriticalSectionLock hold(lock_);
    socket.close();
}

void ProxyDiscovery::acceptAnswer(std::span<const uint8_t> datagram) {
    std::unique_ptr<ProxyDiscoveryResult> result = ProxyDiscoveryMessages::parseAnswer(datagram);
    if (!result) return;
    platform::CriticalSectionLock hold(lock_);
    // The plain pointer is taken before the move empties result; it becomes the new tail, which
    // keeps the list in order of arrival.
    ProxyDiscoveryResult* appended = result.get();
    if (lastResult_ != nullptr) {
        lastResult_->next = std::move(result);
    } else {
        firstResult_ = std::move(result);
    }
    lastResult_ = appended;
}

int32_t ProxyDiscovery::resultCount() {
    platform::CriticalSectionLock hold(lock_);
    int32_t count = 0;
    for (const ProxyDiscoveryResult* r = firstResult_.get(); r != nullptr; r = r->next.get()) ++count;
    return count;
}

// Closing the sockets first stops the loops from adding answers. The returned result still belongs
// to the list and lives no longer than this object.
ProxyDiscoveryResult* ProxyDiscovery::bestResult() {
    platform::CriticalSectionLock hold(lock_);
    ipv4Socket_.close();
    ipv6Socket_.close();
    ProxyDiscoveryResult* best = firstResult_.get();
    if (best == nullptr) return nullptr;
    for (ProxyDiscoveryResult* r = firstResult_->next.get(); r != nullptr; r = r->next.get()) {
        // The lowest affinity wins. With affinities 3, 1, 1 the second result replaces the first,
        // and the third replaces the second only if the coin flip says so.
        if (r->affinity < best->affinity || (r->affinity == best->affinity && discoveryCoinFlip())) best = r;
    }
    return best;
}

}  // namespace lumio
