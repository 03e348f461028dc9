#include "api/net/ServerSocketListener.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

#include "platform/os/ListeningSocket.h"
#include "platform/os/SocketDescriptor.h"
#include "player/core/NetworkASyncMessage.h"
#include "api/net/ServerSocketObject.h"

namespace lumio {

namespace {

constexpr int32_t kAcceptThreadKind = 2;

// One accepted connection on its way to the player's thread. It owns the descriptor until the object
// takes it; a message deleted undelivered closes it.
class AcceptedConnection final : public NetworkASyncMessageImpl {
public:
    explicit AcceptedConnection(int32_t descriptor) : descriptor_(descriptor) {}
    ~AcceptedConnection() override {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    void deliver(NetworkASync& receiver) override {
        vexcore::ServerSocketObject* owner = static_cast<ServerSocketListener&>(receiver).owner();
        if (owner != nullptr) owner->deliverConnection(std::exchange(descriptor_, -1));
    }

private:
    int32_t descriptor_;
};

}  // namespace

ServerSocketListener::ServerSocketListener(ASyncManager& manager, CorePlayer* player,
                                           vexcore::ServerSocketObject& owner)
    : NetworkASync(manager, player), owner_(&owner), acceptThread_(kAcceptThreadKind) {}

ServerSocketListener::~ServerSocketListener() {
    // Deleted only once closed and done: the thread has released the descriptor, or never ran.
    if (descriptor_ >= 0 && !threadStarted_) (void)platform::closeListening(descriptor_);
}

bool ServerSocketListener::bind(const addrinfo* address) { return platform::bindListening(descriptor_, address); }

bool ServerSocketListener::startAccepting(int32_t backlog) {
    // Listening before the thread starts leaves no moment in which a close could shut down a socket that
    // is not listening yet (which would not wake the accept that follows).
    (void)platform::listenOn(descriptor_, backlog);
    threadEnded_.store(false, std::memory_order_release);
    threadStarted_ = acceptThread_.start(&ServerSocketListener::acceptEntry, this, platform::TSafeThread::kPriorityTimeCritical,
                                         "ServerSocketAccept", 0, nullptr);
    if (!threadStarted_) threadEnded_.store(true, std::memory_order_release);
    return threadStarted_;
}

void ServerSocketListener::close() {
    if (vexcore::ServerSocketObject* linked = std::exchange(owner_, nullptr)) linked->closeFromListener();
    stopping_.store(true, std::memory_order_release);
    if (descriptor_ < 0) return;
    if (threadStarted_) {
        // Closing alone does not wake an accept blocked on another thread; shutting the socket down
        // does. The thread closes the descriptor as it leaves, so its number is never reused under it.
        (void)::shutdown(descriptor_, SHUT_RDWR);
    } else {
        (void)platform::closeListening(descriptor_);
    }
}

void ServerSocketListener::acceptEntry(void* listener) { static_cast<ServerSocketListener*>(listener)->acceptLoop(); }

bool ServerSocketListener::hasWorkWaiting() const {
    return descriptor_ >= 0 && threadStarted_ && !stopping_.load(std::memory_order_acquire) &&
           platform::waitDescriptor(descriptor_, false, 0) == platform::DescriptorWait::ready;
}

void ServerSocketListener::acceptLoop() {
    int32_t descriptor = descriptor_;
    int32_t backoffMs = 0;
    while (!stopping_.load(std::memory_order_acquire)) {
        // A connection in the queue is work from here until its message is posted: the receiver is not
        // done before the accept takes it out of the queue, and done again with the message's post.
        (void)platform::waitDescriptor(descriptor, false, -1);
        if (stopping_.load(std::memory_order_acquire)) break;
        setDone(false);
        const int32_t accepted = platform::acceptOn(descriptor);
        const int failure = errno;
        // Closed meanwhile: the connection goes, and the thread touches nothing outside the listener any
        // more (its player, and the registry with it, may be gone).
        if (stopping_.load(std::memory_order_acquire)) {
            if (accepted >= 0) ::close(accepted);
            markDoneUntold();
            break;
        }
        if (accepted >= 0) {
            backoffMs = 0;
            postLastMessage(std::make_unique<AcceptedConnection>(accepted));
            continue;
        }
        setDone(true);
        if (failure == EINTR || failure == ECONNABORTED) continue;
        backoffMs = std::min(std::max(1, backoffMs * 2), kMaxAcceptBackoffMs);
        std::this_thread::sleep_for(std::chrono::milliseconds(backoffMs));
    }
    (void)platform::closeListening(descriptor);
    threadEnded_.store(true, std::memory_order_release);
}

}  // namespace lumio
