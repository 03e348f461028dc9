/*
 * Connects a TCP socket on a worker thread, adds TLS when asked, and then serves reads and writes
 * that do not wait for the peer. open starts the worker, which runs connectSocket, perhaps
 * handshake, and publishes the outcome through finish. The I/O methods act only in status Open and
 * hold ioMutex_, as the worker does while it touches the descriptor or the TLS objects. close
 * raises closing_, joins the worker and only then frees what both sides used.
 */
#include "platform/host/SocketStreamPair.h"

#include "platform/os/ClockSource.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace host {

namespace {

// Waits happen in slices of this length, so that close is noticed promptly.
constexpr int kWaitSliceMillis = 20;

int64_t nowMillis() { return static_cast<int64_t>(platform::realMonotonicMicros() / 1000); }

struct AddressListFree {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

bool SocketStreamPair::open(std::string host, int32_t port, bool secure, int32_t timeoutMillis) {
    Status expected = Status::NotOpen;
    // The exchange succeeds only from NotOpen, so a second open, or one after a closed or failed
    // connection, starts no other worker.
    if (!status_.compare_exchange_strong(expected, Status::Opening)) return false;
    worker_ = std::thread(&SocketStreamPair::connectInBackground, this, std::move(host), port, secure, timeoutMillis);
    return true;
}

void SocketStreamPair::connectInBackground(std::string host, int32_t port, bool secure, int32_t timeoutMillis) {
    // One deadline covers every address tried and the handshake: with 15000 ms, a connect that
    // took 4000 leaves the handshake 11000.
    const int64_t deadline = nowMillis() + timeoutMillis;
    const bool connected = connectSocket(host, port, deadline) && (!secure || handshake(host, deadline));
    finish(connected ? Status::Open : Status::Error);
}

void SocketStreamPair::finish(Status status) {
    Status expected = Status::Opening;
    // The worker replaces Opening and nothing else, and a close already under way turns even a
    // successful connection into Closed.
    status_.compare_exchange_strong(expected, closing_.load() ? Status::Closed : status);
}

bool SocketStreamPair::waitFor(short events, int64_t deadline) {
    for (;;) {
        if (closing_.load()) return false;
        const int64_t left = deadline - nowMillis();
        if (left <= 0) return false;
        // The descriptor is loaded anew each round. Once close has swapped it for -1, poll ignores
        // the entry and the flag ends the loop after the slice.
        pollfd entry{descriptor_.load(), events, 0};
        // With 50 ms left the waits are about 20, 20 and 10 ms.
        const int ready = poll(&entry, 1, static_cast<int>(std::min<int64_t>(left, kWaitSliceMillis)));
        // Errors and hang-ups also count as ready, so callers must find out afterwards whether the
        // operation succeeded.
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

bool SocketStreamPair::connectSocket(const std::string& host, int32_t port, int64_t deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    std::unique_ptr<addrinfo, AddressListFree> addresses(found);
    for (addrinfo* address = found; address != nullptr && !closing_.load(); address = address->ai_next) {
        // Non-blocking mode lets connect return at once with EINPROGRESS, and keeps handshake
        // steps from blocking while they hold the lock.
        const int descriptor = socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                      address->ai_protocol);
        if (descriptor < 0) continue;
        {
            // The flag is tested and the descriptor stored under the lock close takes after
            // raising the flag. So either close finds this descriptor or the worker sees the flag.
            std::lock_guard lock(ioMutex_);
            if (closing_.load()) {
                ::close(descriptor);
                return false;
            }
            descriptor_.store(descriptor);
        }
        if (::connect(descriptor, address->ai_addr, address->ai_addrlen) == 0) return true;
        if (errno == EINPROGRESS && waitFor(POLLOUT, deadline)) {
            // A writable socket means that the connect has ended, not that it succeeded; SO_ERROR
            // holds its result.
            int error = 0;
            socklen_t length = sizeof error;
            if (getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) return true;
        }
        std::lock_guard lock(ioMutex_);
        // If close has already taken the descriptor, it will close it after the join. Closing it
        // here as well could hit a number reused elsewhere.
        if (descriptor_.load() == descriptor) {
            ::close(descriptor);
            descriptor_.store(-1);
        }
    }
    return false;
}

bool SocketStreamPair::handshake(const std::string& host, int64_t deadline) {
    {
        std::lock_guard lock(ioMutex_);
        if (closing_.load()) return false;
        platform::TlsClientContext context = platform::createTlsClientContext(platform::PlayerNetworkSettings{});
        if (!context.context) return false;
        tlsContext_ = std::move(context.context);
        tls_.reset(SSL_new(tlsContext_.get()));
        // SSL_set_fd leaves ownership of the descriptor with this class, so freeing tls_ does not
        // close it.
        if (!tls_ || !platform::setTlsPeerName(tls_.get(), host) || SSL_set_fd(tls_.get(), descriptor_.load()) != 1) {
            return false;
        }
        SSL_set_connect_state(tls_.get());
    }
    for (;;) {
        short waitEvents = 0;
        {
            // Each step runs under the lock, the waits outside it, so that close can end the handshake.
            std::lock_guard lock(ioMutex_);
            if (closing_.load() || !tls_) return false;
            // SSL_get_error also looks at the thread's error queue, where an old entry could make
            // a mere "want read" look like a failure.
            ERR_clear_error();
            const int result = SSL_do_handshake(tls_.get());
            if (result == 1) return true;
            const int error = SSL_get_error(tls_.get(), result);
            if (error == SSL_ERROR_WANT_READ) waitEvents = POLLIN;
            else if (error == SSL_ERROR_WANT_WRITE) waitEvents = POLLOUT;
            else return false;
        }
        if (!waitFor(waitEvents, deadline)) return false;
    }
}

bool SocketStreamPair::hasBytesAvailable() {
    std::lock_guard lock(ioMutex_);
    if (status() != Status::Open) return false;
    // Bytes OpenSSL has already decrypted no longer show up in a poll of the socket.
    if (tls_ && SSL_pending(tls_.get()) > 0) return true;
    pollfd entry{descriptor_.load(), POLLIN, 0};
    return poll(&entry, 1, 0) > 0;
}

int32_t SocketStreamPair::read(uint8_t* buffer, int32_t length) {
    std::lock_guard lock(ioMutex_);
    if (status() != Status::Open || length < 0) return -1;
    if (tls_) {
        ERR_clear_error();
        const int result = SSL_read(tls_.get(), buffer, length);
        if (result > 0) return result;
        const int error = SSL_get_error(tls_.get(), result);
        // No data yet gives 0, just as the peer's orderly TLS end does below.
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return 0;
        return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    const ssize_t result = recv(descriptor_.load(), buffer, static_cast<size_t>(length), MSG_DONTWAIT);
    if (result >= 0) return static_cast<int32_t>(result);
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

bool SocketStreamPair::canAcceptBytes() {
    std::lock_guard lock(ioMutex_);
    if (status() != Status::Open) return false;
    pollfd entry{descriptor_.load(), POLLOUT, 0};
    return poll(&entry, 1, 0) > 0;
}

int32_t SocketStreamPair::write(const uint8_t* data, int32_t length) {
    std::lock_guard lock(ioMutex_);
    if (status() != Status::Open || length < 0) return -1;
    if (tls_) {
        ERR_clear_error();
        const int result = SSL_write(tls_.get(), data, length);
        if (result > 0) return result;
        const int error = SSL_get_error(tls_.get(), result);
        // After a 0 here OpenSSL expects the same bytes to be offered again.
        return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? 0 : -1;
    }
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE. Fewer bytes
    // than length may be taken.
    const ssize_t result = send(descriptor_.load(), data, static_cast<size_t>(length), MSG_DONTWAIT | MSG_NOSIGNAL);
    if (result >= 0) return static_cast<int32_t>(result);
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}

void SocketStreamPair::close() {
    closing_.store(true);
    int descriptor = -1;
    {
        // Shutting the socket down wakes a connect or handshake in progress; the worker notices the flag
        // within one wait slice.
        std::lock_guard lock(ioMutex_);
        descriptor = descriptor_.exchange(-1);
        // Only shut down here: the worker may still be using the number, so it is released after
        // the join.
        if (descriptor >= 0) shutdown(descriptor, SHUT_RDWR);
    }
    // The join happens without the lock, which the worker may need in order to finish.
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(ioMutex_);
    tls_.reset();
    tlsContext_.reset();
    if (descriptor >= 0) ::close(descriptor);
    // A pair that was never opened stays NotOpen. Repeating close finds no descriptor or thread
    // left, so the destructor may follow an explicit call.
    if (status() != Status::NotOpen) status_.store(Status::Closed);
}

}  // namespace host
