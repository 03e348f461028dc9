#include "api/net/ServerSocketListener.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/os/ListeningSocket.h"
#include "platform/os/ResolvedAddresses.h"
#include "player/core/ASyncManager.h"
#include "tests/support/player/TestPlayer.h"

namespace lumio::testing {
namespace {

class ServerSocketListenerTest : public PlayerFixture {};

// A host on virtual time waits for the player's background work before each frame. A connection that
// has come into a listener's queue is such work until its message is posted, so the frame after it came
// delivers it, however late the accept thread runs: here the connection is queued before the thread
// starts. (The listener has no script object: a delivered connection is closed, which the peer sees.)
TEST_F(ServerSocketListenerTest, AConnectionThatCameIsDeliveredInTheNextFrame) {
    TestPlayer& player = makePlayer();
    ASyncManager& manager = globals_.asyncManager();
    platform::ResolvedAddresses resolved;
    const addrinfo* address =
        platform::resolvePassive(resolved, "127.0.0.1", 0, AI_NUMERICHOST, AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(address, nullptr);
    for (int round = 0; round < 3; ++round) {
        // The registry owns the listener; the stand-in for its object is let go of before anything reads it.
        alignas(void*) unsigned char noObject[sizeof(void*)] = {};
        auto* listener =
            new ServerSocketListener(manager, &player, *reinterpret_cast<vexcore::ServerSocketObject*>(noObject));
        listener->unlink();
        ASSERT_TRUE(listener->bind(address));
        ASSERT_TRUE(platform::listenOn(listener->descriptor(), 1));
        sockaddr_in bound{};
        socklen_t length = sizeof bound;
        ASSERT_EQ(::getsockname(listener->descriptor(), reinterpret_cast<sockaddr*>(&bound), &length), 0);
        const int peer = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(peer, 0);
        ASSERT_EQ(::connect(peer, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
        ASSERT_TRUE(listener->startAccepting(1));
        // The frame: background work first, then the messages.
        ASSERT_TRUE(manager.waitWhileBusy(player, 5000));
        player.processMessages(50);
        pollfd closed{peer, POLLIN, 0};
        EXPECT_EQ(::poll(&closed, 1, 2000), 1) << round;
        ::close(peer);
        listener->destroy();
    }
    manager.shutdownPlayer(player);
}

}  // namespace
}  // namespace lumio::testing
