/*
 * Tests TcpSocket over real loopback connections: connecting, moving bytes both ways, addresses,
 * the Nagle option, and how failures and a closed peer are reported. LoopbackPair does the common
 * setup by connecting a client to a listener and letting a second TcpSocket adopt the accepted
 * descriptor. Its constructor cannot return an error, so a test checks isOpen() on an end before
 * relying on it. Read results depend on the blocking mode, and several tests pin down that
 * difference.
 */
#include "SocketTestSupport.h"

#include "platform/os/ListeningSocket.h"
#include "platform/os/TcpSocket.h"
#include "platform/os/ThreadPrimitives.h"

#include <netinet/tcp.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

using testing::LoopbackListener;
using testing::eventually;

// A client connected to a loopback listener and the server end of the same connection.
struct LoopbackPair {
    LoopbackListener listener;
    TcpSocket client;
    TcpSocket server;

    explicit LoopbackPair(int32_t flags = 0) {
        // Returning early leaves the server closed and skips acceptOn, which has no connection to
        // take if the client did not get through.
        if (!listener.isOpen() || !client.connect("127.0.0.1", listener.port(), flags)) return;
        server.adopt(acceptOn(listener.descriptor()));
    }
};

int noDelay(const TcpSocket& socket) {
    // Starts at -1 so that a failed getsockopt is not mistaken for "option off", which is 0.
    int value = -1;
    socklen_t length = sizeof value;
    EXPECT_EQ(getsockopt(socket.descriptor(), IPPROTO_TCP, TCP_NODELAY, &value, &length), 0);
    return value;
}

TEST(SocketTcpTest, ConnectSendAndReceiveOnLoopback) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.client.isOpen());
    ASSERT_TRUE(pair.server.isOpen());
    EXPECT_TRUE(pair.client.isBlocking());

    const char request[] = "ping";
    EXPECT_EQ(pair.client.write(request, 4), 4);
    char buffer[16] = {};
    EXPECT_EQ(pair.server.read(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");

    EXPECT_EQ(pair.server.write("pong!", 5), 5);
    // isReadable() reports the state at this moment, and data may take a while to arrive even on
    // loopback, so the check is repeated until it answers 1.
    ASSERT_TRUE(eventually([&] { return pair.client.isReadable() == 1; }));
    EXPECT_EQ(pair.client.read(buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(buffer, 5), "pong!");
    EXPECT_EQ(pair.client.isReadable(), 0);
    EXPECT_EQ(pair.client.socketError(), 0);
}

TEST(SocketTcpTest, BothEndsKnowTheirAddresses) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server.isOpen());
    EXPECT_EQ(pair.client.remotePort(), pair.listener.port());
    EXPECT_EQ(pair.server.localPort(), pair.listener.port());
    EXPECT_EQ(pair.client.localPort(), pair.server.remotePort());
    std::optional<AddressText> remote = pair.client.remoteAddressText();
    ASSERT_TRUE(remote.has_value());
    EXPECT_EQ(remote->text, "127.0.0.1");
    EXPECT_EQ(remote->family, AF_INET);
    // equals() includes the port, so each end must report exactly the address and port that the
    // other end has for itself.
    EXPECT_TRUE(pair.client.remoteAddress().equals(pair.server.localAddress()));
    EXPECT_TRUE(pair.server.remoteAddress().equals(pair.client.localAddress()));
}

TEST(SocketTcpTest, NagleIsSwitchedOffUnlessAsked) {
    LoopbackPair usual;
    ASSERT_TRUE(usual.client.isOpen());
    // The system promises only a non-zero value for an option that is on, so the test does not
    // compare with 1.
    EXPECT_NE(noDelay(usual.client), 0);
    LoopbackPair keepNagle(TcpSocket::kKeepNagle);
    ASSERT_TRUE(keepNagle.client.isOpen());
    EXPECT_EQ(noDelay(keepNagle.client), 0);
}

TEST(SocketTcpTest, ConnectToAnAddressWithoutResolving) {
    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    ResolvedAddresses resolved;
    ASSERT_EQ(resolveHostPort("127.0.0.1", listener.port(), AI_NUMERICHOST, resolved, true), 0);
    SocketAddress address;
    address.set(resolved.first()->ai_addr, static_cast<int32_t>(resolved.first()->ai_addrlen));
    TcpSocket client;
    ASSERT_TRUE(client.connectTo(address));
    EXPECT_GT(client.localPort(), 0);
    // The client is still connected from the call above. An empty address fails and also leaves
    // the socket closed, so the earlier connection does not survive a failed connectTo.
    EXPECT_FALSE(client.connectTo(SocketAddress()));
    EXPECT_FALSE(client.isOpen());
}

TEST(SocketTcpTest, FailuresComeBackAsResults) {
    TcpSocket socket;
    // The helper's listener is closed again before the port number is used, so the connection is
    // refused at once instead of waiting for a timeout.
    EXPECT_FALSE(socket.connect("127.0.0.1", testing::unusedLoopbackPort(), 0));
    EXPECT_FALSE(socket.connect("[::1", 80, 0));
    EXPECT_FALSE(socket.isOpen());
    char buffer[4];
    EXPECT_EQ(socket.read(buffer, sizeof buffer), -1);
    EXPECT_EQ(socket.write("x", 1), -1);
    EXPECT_EQ(socket.isReadable(), 0);
    EXPECT_EQ(socket.socketError(), -1);
    EXPECT_EQ(socket.localPort(), 0);
    EXPECT_FALSE(socket.remoteAddressText().has_value());
    // Closing a socket that is not open counts as success, so cleanup code can call close()
    // without checking first.
    EXPECT_TRUE(socket.close());
}

TEST(SocketTcpTest, PeerCloseReadsAsErrorWhenBlockingAndZeroWhenNot) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.server.isOpen());
    ASSERT_TRUE(pair.server.close());
    char buffer[4];
    // The end of the stream also makes a socket readable. Waiting for it here ensures that the
    // read below meets the close and not an empty queue.
    ASSERT_TRUE(eventually([&] { return pair.client.isReadable() == 1; }));
    EXPECT_EQ(pair.client.read(buffer, sizeof buffer), -1);
    EXPECT_TRUE(pair.client.setNonBlocking());
    EXPECT_FALSE(pair.client.isBlocking());
    // The end of the stream is still there after the first read, and the same condition now gives
    // 0 instead of -1 because the socket no longer blocks.
    EXPECT_EQ(pair.client.read(buffer, sizeof buffer), 0);
}

TEST(SocketTcpTest, NonBlockingReadWithNothingWaitingFails) {
    LoopbackPair pair;
    ASSERT_TRUE(pair.client.isOpen());
    ASSERT_TRUE(pair.client.setNonBlocking());
    char buffer[4];
    // In non-blocking mode -1 means that nothing has arrived yet, while 0 means that the peer has
    // closed; callers depend on telling the two apart.
    EXPECT_EQ(pair.client.read(buffer, sizeof buffer), -1);
}

// With the default SIGPIPE disposition, a send on a connection the peer has closed must fail, not kill.
TEST(SocketTcpTest, SendOnAPeerClosedSocketDoesNotRaiseSigpipe) {
    // The body runs in a child process, so a SIGPIPE would end only the child and show up as a
    // wrong exit status. Code 2 means the pair could not be set up, 3 that no send ever failed,
    // and 0 that a send failed as an ordinary result.
    EXPECT_EXIT(
        {
            std::signal(SIGPIPE, SIG_DFL);
            LoopbackPair pair;
            if (!pair.server.isOpen()) std::_Exit(2);
            (void)pair.server.close();
            char block[4096];
            std::memset(block, 'x', sizeof block);
            // The first sends may still be taken; after the peer's reset every send fails with EPIPE.
            bool failed = false;
            for (int i = 0; i < 100 && !failed; ++i) {
                // At most 100 sends with a pause of about 1 ms after each give the peer's reset
                // roughly a tenth of a second to arrive. The loop ends with the first failed send.
                failed = pair.client.write(block, sizeof block) < 0;
                sleepMillis(1);
            }
            std::_Exit(failed ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
