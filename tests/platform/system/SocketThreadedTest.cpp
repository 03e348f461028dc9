#include "InstanceHeapTestSupport.h"
#include "tests/platform/os/SocketTestSupport.h"

#include "platform/system/ThreadedSocket.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using testing::LoopbackListener;
using testing::eventually;

// A connection that records what it reports and on which thread its connect ran.
class RecordingSocket : public ThreadedSocket {
public:
    using ThreadedSocket::ThreadedSocket;

    std::vector<bool> connectResults;
    int peerCloses = 0;
    int errors = 0;
    std::string received;
    std::vector<int32_t> chunkSizes;
    std::thread::id connectThread;

    // Services until the state is reached (or 5 seconds passed).
    bool serviceUntil(State wanted) {
        return eventually([&] {
            service();
            return state() == wanted;
        });
    }

protected:
    void runConnectBody() override {
        connectThread = std::this_thread::get_id();
        ThreadedSocket::runConnectBody();
    }
    void onConnectResult(bool connected) override { connectResults.push_back(connected); }
    void onPeerClosed() override { ++peerCloses; }
    void onData(DataKind kind, const uint8_t* data, int32_t count) override {
        if (kind == DataKind::error) {
            ++errors;
            return;
        }
        received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
        chunkSizes.push_back(count);
    }
};

class SocketThreadedTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The I/O threads run inside the heap.
        ASSERT_NE(testing::startInstanceHeap(), nullptr);
        settings.apiLevel = 51;
        settings.contentVersion = 10;
    }
    void TearDown() override {
        testing::destroyInstanceHeap();
    }

    PlayerNetworkSettings settings;
};

TEST_F(SocketThreadedTest, ConnectsOnItsIoThreadAndIsServicedFromThePlayerThread) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    RecordingSocket socket(settings);
    ASSERT_TRUE(socket.connect("127.0.0.1", listener.port()));
    EXPECT_EQ(socket.host(), "127.0.0.1");
    EXPECT_EQ(socket.port(), listener.port());
    // Connecting: a second connect starts nothing.
    EXPECT_FALSE(socket.connect("127.0.0.1", listener.port()));

    ASSERT_TRUE(socket.serviceUntil(SocketConnection::State::connected));
    EXPECT_EQ(socket.connectResults, std::vector<bool>{true});
    EXPECT_NE(socket.connectThread, std::this_thread::get_id());
    EXPECT_NE(socket.connectThread, std::thread::id());
    EXPECT_EQ(socket.address().port(), listener.port());
    EXPECT_EQ(socket.remotePort(), listener.port());
    EXPECT_FALSE(socket.connect("127.0.0.1", listener.port()));
    EXPECT_TRUE(eventually([&] { return socket.isIdle(); }));

    // Outgoing bytes leave on the next service; incoming ones reach the data report.
    TcpSocket server;
    server.adopt(acceptOn(listener.descriptor()));
    ASSERT_TRUE(server.isOpen());
    socket.queueOutgoing(reinterpret_cast<const uint8_t*>("hello"), 5);
    socket.service();
    EXPECT_EQ(socket.pendingOutgoing(), 0u);
    char buffer[8] = {};
    EXPECT_EQ(server.read(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(server.write("world", 5), 5);
    EXPECT_TRUE(eventually([&] {
        socket.service();
        return socket.received == "world";
    }));

    // The peer closes: the next service closes the connection and reports it.
    EXPECT_TRUE(server.close());
    ASSERT_TRUE(socket.serviceUntil(SocketConnection::State::closed));
    EXPECT_EQ(socket.peerCloses, 1);
    EXPECT_EQ(socket.connectResults.size(), 1u);
    EXPECT_TRUE(socket.isClosed());
    EXPECT_EQ(socket.errors, 0);
}

TEST_F(SocketThreadedTest, AConnectThatFailsIsReportedAsAFailedConnect) {
    for (const char* host : {"127.0.0.1", "[::1"}) {
        SCOPED_TRACE(host);
        RecordingSocket socket(settings);
        ASSERT_TRUE(socket.connect(host, testing::unusedLoopbackPort()));
        ASSERT_TRUE(socket.serviceUntil(SocketConnection::State::closed));
        EXPECT_EQ(socket.connectResults, std::vector<bool>{false});
        EXPECT_EQ(socket.peerCloses, 0);
    }
}

TEST_F(SocketThreadedTest, ConnectsToAnAddressGiven) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    ResolvedAddresses resolved;
    ASSERT_EQ(resolveHostPort("127.0.0.1", listener.port(), AI_NUMERICHOST, resolved, true), 0);
    SocketAddress address;
    address.set(resolved.first()->ai_addr, static_cast<int32_t>(resolved.first()->ai_addrlen));
    RecordingSocket socket(settings);
    ASSERT_TRUE(socket.connectToAddress(address, "example host", listener.port()));
    EXPECT_EQ(socket.state(), SocketConnection::State::connectingToAddress);
    ASSERT_TRUE(socket.serviceUntil(SocketConnection::State::connected));
    EXPECT_EQ(socket.host(), "example host");
    EXPECT_TRUE(socket.address().equals(address));
}

TEST_F(SocketThreadedTest, AnAcceptedConnectionStartsConnectedAndNonBlocking) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    TcpSocket client;
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port(), 0));
    RecordingSocket accepted(settings, acceptOn(listener.descriptor()));
    EXPECT_EQ(accepted.state(), SocketConnection::State::connected);
    EXPECT_EQ(accepted.localPort(), listener.port());
    EXPECT_EQ(accepted.remotePort(), client.localPort());
    // Nothing waiting: a service returns at once.
    accepted.service();
    EXPECT_TRUE(accepted.received.empty());
    EXPECT_EQ(client.write("abc", 3), 3);
    EXPECT_TRUE(eventually([&] {
        accepted.service();
        return accepted.received == "abc";
    }));
}

TEST_F(SocketThreadedTest, OldContentReadsInSmallSteps) {
    settings.contentVersion = ThreadedSocket::kLargeReadContentVersion;
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    TcpSocket client;
    ASSERT_TRUE(client.connect("127.0.0.1", listener.port(), 0));
    RecordingSocket accepted(settings, acceptOn(listener.descriptor()));
    std::string payload(3000, 'p');
    EXPECT_EQ(client.write(payload.data(), static_cast<int32_t>(payload.size())), 3000);
    EXPECT_TRUE(eventually([&] {
        accepted.service();
        return accepted.received.size() == payload.size();
    }));
    int32_t largest = *std::max_element(accepted.chunkSizes.begin(), accepted.chunkSizes.end());
    EXPECT_LE(largest, ThreadedSocket::kSmallReadBytes);
}

TEST_F(SocketThreadedTest, ClosingLocallyReportsNoPeerClose) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    RecordingSocket socket(settings);
    ASSERT_TRUE(socket.connect("127.0.0.1", listener.port()));
    ASSERT_TRUE(socket.serviceUntil(SocketConnection::State::connected));
    socket.setState(SocketConnection::State::closed, true);
    EXPECT_EQ(socket.peerCloses, 0);
    EXPECT_TRUE(socket.isClosed());
    EXPECT_LT(socket.write("x", 1), 0);
    // A closed connection may connect again.
    ASSERT_TRUE(socket.connect("127.0.0.1", listener.port()));
    ASSERT_TRUE(socket.serviceUntil(SocketConnection::State::connected));
    EXPECT_EQ(socket.connectResults, (std::vector<bool>{true, true}));
}

// A connection whose I/O thread stays after the connect and waits for work on the wake-up event.
class WaitingSocket : public ThreadedSocket {
public:
    WaitingSocket(const PlayerNetworkSettings& player, std::atomic<bool>& wokeUp)
        : ThreadedSocket(player), wokeUp_(wokeUp) {}
    ~WaitingSocket() override { stopIoThread(); }

    std::atomic<bool> waiting{false};

protected:
    void onConnectResult(bool) override {}
    void onPeerClosed() override {}
    void onData(DataKind, const uint8_t*, int32_t) override {}
    void runConnectBody() override {
        ThreadedSocket::runConnectBody();
        waiting = true;
        // Woken by a signal (answers false), not by the time-out.
        wokeUp_ = !wakeupEvent().wait(10000);
    }

private:
    std::atomic<bool>& wokeUp_;
};

TEST_F(SocketThreadedTest, DestructionWakesAnIoThreadThatWaitsForWork) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    std::atomic<bool> wokeUp{false};
    {
        WaitingSocket socket(settings, wokeUp);
        ASSERT_TRUE(socket.connect("127.0.0.1", listener.port()));
        ASSERT_TRUE(eventually([&] { return socket.waiting.load(); }));
    }
    // The body ended through the event before the destructor's stop gave up on it.
    EXPECT_TRUE(wokeUp);
}

}  // namespace
}  // namespace platform
