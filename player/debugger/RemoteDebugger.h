#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "player/debugger/DebuggerProtocol.h"

namespace lumio {

// What the connection's thread tells the player thread.
struct DebuggerSocketEvent {
    enum class Kind : int32_t { kMessage = 0, kClosed = 1, kConnectResult = 2 };
    Kind kind = Kind::kMessage;
    // kConnectResult: 0 on success, else the failure's error number.
    int32_t result = 0;
    DebuggerFrame message;
};

// First in, first out, between the connection's thread (pushing) and the player thread (draining).
class DebuggerSocketEventQueue {
public:
    // Runs at each push, on the pushing thread and under the queue's lock (so it must not touch the
    // queue); set before any connection's thread starts.
    void setAfterPush(std::function<void()> afterPush) { afterPush_ = std::move(afterPush); }
    void push(DebuggerSocketEvent event);
    [[nodiscard]] std::optional<DebuggerSocketEvent> tryPop();
    [[nodiscard]] bool empty() const;
    // The first event, waiting up to timeout for one to be pushed.
    [[nodiscard]] std::optional<DebuggerSocketEvent> waitPop(std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable pushed_;
    std::deque<DebuggerSocketEvent> events_;
    std::function<void()> afterPush_;
};

// The TCP connection to the remote debugging tool. A worker thread owns the socket's receiving side: it
// connects out (or adopts a socket already accepted), cuts what arrives into messages and hands them,
// with the connection's result and its end, to the delivery set (which picks the isolate to hear each
// one). The players' threads send whole batches, each batch whole.
class RemoteDebugger {
public:
    static constexpr int32_t kStateConnected = 3;
    // Connecting out, across every address and retry, gives up after this long; the player thread is
    // blocked meanwhile. A send waits this long at most for room.
    static constexpr int32_t kConnectTimeoutMillis = 5000;
    using Clock = std::chrono::steady_clock;
    // The deadline of a connection attempt starting now.
    [[nodiscard]] static Clock::time_point connectDeadline() {
        return Clock::now() + std::chrono::milliseconds(kConnectTimeoutMillis);
    }

    RemoteDebugger() = default;
    ~RemoteDebugger();
    RemoteDebugger(const RemoteDebugger&) = delete;
    RemoteDebugger& operator=(const RemoteDebugger&) = delete;

    // Starts the worker around an accepted descriptor (which it then owns; it at once delivers a
    // successful connection result), or, with -1, one that connects to host and port, giving up
    // (ETIMEDOUT) at the deadline. Any previous connection is closed first. Answers whether the worker
    // runs.
    bool start(int descriptor, std::string host, uint16_t port, Clock::time_point connectDeadline);
    // Sends one batch for the isolate; a batch of another isolate than the last is preceded by its
    // isolate prefix message. Nothing is sent while unconnected.
    void send(uint32_t isolateId, std::span<const uint8_t> bytes);
    // Runs on the connection's thread with each event, in order. Set before any start.
    void setDelivery(std::function<void(DebuggerSocketEvent)> deliver) { deliver_ = std::move(deliver); }
    [[nodiscard]] int32_t state() const { return connected_.load() ? kStateConnected : 0; }
    // Ends the connection and waits for the worker.
    void close();

    // The port listened on when none is given.
    static constexpr uint16_t kDefaultListenPort = 7936;
    // What listening gave: the accepted descriptor, or -1 and why; and the port listened on.
    struct ListenResult {
        enum class Failure : uint8_t { kNone, kCannotListen, kNoConnection, kCancelled };
        int descriptor = -1;
        Failure failure = Failure::kNone;
        uint16_t port = kDefaultListenPort;
    };
    // How long listening waits: a count of seconds, each one tick long. Once the port listens, and after
    // every tick that brought no tool, cancelled is asked first (true ends the wait), then show hears the
    // seconds left: seconds at once, then seconds - 1 down to 1; none once they ran out.
    struct ListenCountdown {
        int32_t seconds;
        std::chrono::milliseconds tick;
        std::function<void(int32_t secondsLeft)> show;
        std::function<bool()> cancelled;
    };
    // Listens on host and port (0: the default) until one connection is accepted (at once when it
    // comes), the count runs out or the user cancels.
    [[nodiscard]] static ListenResult listenAndAccept(const std::string& host, uint16_t port,
                                                      const ListenCountdown& countdown);

private:
    void run(int descriptor, const std::string& host, uint16_t port, Clock::time_point connectDeadline);
    // Called with sendMutex_ held.
    void sendAll(std::span<const uint8_t> bytes);
    void post(DebuggerSocketEvent event) {
        if (deliver_) deliver_(std::move(event));
    }

    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> connected_{false};
    std::mutex sendMutex_;
    std::atomic<int> socket_{-1};
    // Guarded by sendMutex_.
    uint32_t lastIsolateId_ = 0;
    std::function<void(DebuggerSocketEvent)> deliver_;
};

}  // namespace lumio
