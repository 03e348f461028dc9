#include "InstanceHeapTestSupport.h"
#include "tests/platform/os/SocketTestSupport.h"

#include "platform/system/SocketConnectionList.h"
#include "platform/system/ThreadedSocket.h"


#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace platform {
namespace {

using testing::LoopbackListener;
using testing::eventually;

// A connection accepted from a loopback client, keeping what it receives; a hook runs on each data report.
class ReceivingSocket : public ThreadedSocket {
public:
    using ThreadedSocket::ThreadedSocket;

    std::string received;
    std::function<void()> onEachData;

    [[nodiscard]] bool hasIncoming() { return incomingReadiness() == 1; }

protected:
    void onConnectResult(bool) override {}
    void onPeerClosed() override {}
    void onData(DataKind kind, const uint8_t* data, int32_t count) override {
        if (kind == DataKind::data) received.append(reinterpret_cast<const char*>(data), static_cast<size_t>(count));
        if (onEachData) onEachData();
    }
};

class TestPlayer final : public NetworkPumpPlayer {
public:
    bool closing = false;
    bool busy = false;
    [[nodiscard]] bool isClosing() const override { return closing; }
    [[nodiscard]] bool isBusy() const override { return busy; }
};

// A client and the connection a listener accepted for it.
struct ConnectedPair {
    TcpSocket client;
    std::unique_ptr<ReceivingSocket> server;
};

class SocketConnectionListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(testing::startInstanceHeap(), nullptr);
        settings.contentVersion = 10;
        ASSERT_TRUE(listener.isOpen());
    }
    void TearDown() override {
        testing::destroyInstanceHeap();
    }

    std::unique_ptr<ConnectedPair> connectPair() {
        auto pair = std::make_unique<ConnectedPair>();
        EXPECT_TRUE(pair->client.connect("127.0.0.1", listener.port(), 0));
        pair->server = std::make_unique<ReceivingSocket>(settings, acceptOn(listener.descriptor()));
        return pair;
    }

    // Pumps until both connections received their text (or 5 seconds passed).
    bool pumpUntilReceived(const TestPlayer& player, ConnectedPair& a, ConnectedPair& b) {
        return eventually([&] {
            serviceSocketConnections(&player, list);
            return a.server->received == "one" && b.server->received == "two";
        });
    }

    PlayerNetworkSettings settings;
    LoopbackListener listener;
    SocketConnectionList list;
};

TEST_F(SocketConnectionListTest, ThePumpServicesEveryOpenConnection) {
    auto a = connectPair();
    auto b = connectPair();
    list.add(*a->server);
    list.add(*b->server);
    EXPECT_EQ(list.size(), 2u);
    ASSERT_EQ(a->client.write("one", 3), 3);
    ASSERT_EQ(b->client.write("two", 3), 3);
    TestPlayer player;
    EXPECT_TRUE(pumpUntilReceived(player, *a, *b));
}

TEST_F(SocketConnectionListTest, AMissingClosingOrBusyPlayerServicesNothing) {
    auto a = connectPair();
    auto b = connectPair();
    list.add(*a->server);
    list.add(*b->server);
    ASSERT_EQ(a->client.write("one", 3), 3);
    ASSERT_EQ(b->client.write("two", 3), 3);
    // The bytes have arrived, so a pump that ought to be held back would find them.
    ASSERT_TRUE(eventually([&] { return a->server->hasIncoming() && b->server->hasIncoming(); }));

    serviceSocketConnections(nullptr, list);
    TestPlayer player;
    player.closing = true;
    serviceSocketConnections(&player, list);
    player.closing = false;
    player.busy = true;
    serviceSocketConnections(&player, list);
    EXPECT_EQ(a->server->received, "");
    EXPECT_EQ(b->server->received, "");

    player.busy = false;
    EXPECT_TRUE(pumpUntilReceived(player, *a, *b));
}

TEST_F(SocketConnectionListTest, ACallbackMayRemoveConnectionsOrCloseThePlayerDuringTheWalk) {
    auto a = connectPair();
    auto b = connectPair();
    auto c = connectPair();
    list.add(*a->server);
    list.add(*b->server);
    list.add(*c->server);
    ASSERT_EQ(a->client.write("one", 3), 3);
    ASSERT_EQ(b->client.write("two", 3), 3);
    ASSERT_TRUE(eventually([&] { return a->server->hasIncoming() && b->server->hasIncoming(); }));

    // The first connection's data report removes and destroys the second one: the walk goes on safely.
    a->server->onEachData = [&] {
        list.remove(*b->server);
        b->server.reset();
    };
    TestPlayer player;
    serviceSocketConnections(&player, list);
    EXPECT_EQ(a->server->received, "one");
    EXPECT_EQ(list.size(), 2u);

    // A report that closes the player ends the walk before the next connection.
    a->server->onEachData = [&] { player.closing = true; };
    ASSERT_EQ(a->client.write("more", 4), 4);
    ASSERT_EQ(c->client.write("six", 3), 3);
    ASSERT_TRUE(eventually([&] { return a->server->hasIncoming() && c->server->hasIncoming(); }));
    serviceSocketConnections(&player, list);
    EXPECT_EQ(a->server->received, "onemore");
    EXPECT_EQ(c->server->received, "");

    list.remove(*a->server);
    list.remove(*a->server);
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace platform
