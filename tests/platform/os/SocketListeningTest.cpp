/*
 * Runs the listening functions through their whole cycle on loopback: resolve a passive address,
 * bind, listen, connect a TcpSocket, accept, and close. Most steps work on a plain descriptor that
 * bindListening fills in and closeListening sets back to -1, so -1 means "no socket" throughout.
 * Port 0 is requested and the real port read back afterwards, which keeps the tests independent of
 * ports already in use. The remaining tests cover the split between IPv4 and IPv6 and the results
 * that failures give.
 */
#include "SocketTestSupport.h"

#include "platform/os/ListeningSocket.h"
#include "platform/os/SocketDescriptor.h"
#include "platform/os/TcpSocket.h"

#include <unistd.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

using testing::LoopbackListener;

TEST(SocketListeningTest, AcceptsConnectionsWhateverTheBacklog) {
    // Zero and negative backlogs are included because they must still leave a queue that can take
    // a connection; the connect below would fail otherwise.
    for (int32_t backlog : {0, -5, 1, 16}) {
        SCOPED_TRACE(backlog);
        ResolvedAddresses holder;
        const addrinfo* address = resolvePassive(holder, "127.0.0.1", 0, AI_NUMERICHOST, 0, SOCK_STREAM, IPPROTO_TCP);
        ASSERT_NE(address, nullptr);
        int32_t descriptor = -1;
        ASSERT_TRUE(bindListening(descriptor, address));
        ASSERT_TRUE(listenOn(descriptor, backlog));
        std::optional<AddressText> local = listeningLocalAddress(descriptor);
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->text, "127.0.0.1");
        EXPECT_EQ(local->port, listeningLocalPort(descriptor));

        TcpSocket client;
        // The system completes the handshake while the connection waits in the listen queue, so
        // one thread can connect first and accept afterwards.
        ASSERT_TRUE(client.connect("127.0.0.1", static_cast<int32_t>(local->port), 0));
        int32_t accepted = acceptOn(descriptor);
        ASSERT_GE(accepted, 0);
        std::optional<AddressText> peer = socketRemoteAddress(accepted);
        ASSERT_TRUE(peer.has_value());
        // The client never chose a port, so its system-assigned one identifies the connection: the
        // accepted socket must report that same number as its peer.
        EXPECT_EQ(peer->port, static_cast<uint32_t>(client.localPort()));
        ::close(accepted);
        EXPECT_TRUE(closeListening(descriptor));
        EXPECT_EQ(descriptor, -1);
    }
}

TEST(SocketListeningTest, WithoutAnAddressTheServerResolvesTheAnyAddress) {
    ResolvedAddresses holder;
    const addrinfo* address = resolvePassive(holder, "0.0.0.0", 0, AI_NUMERICHOST, 0, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(addressText(address->ai_addr).text, "0.0.0.0");
    // The same holder is used again while it still owns the first result, so the check after this
    // call proves that a failed lookup drops the old list.
    EXPECT_EQ(resolvePassive(holder, "not numeric", 0, AI_NUMERICHOST, 0, SOCK_STREAM, IPPROTO_TCP), nullptr);
    EXPECT_TRUE(holder.empty());
}

TEST(SocketListeningTest, AnIPv6ListenerAcceptsOnlyIPv6) {
    LoopbackListener listener("::");
    ASSERT_TRUE(listener.isOpen());
    TcpSocket overIPv4;
    // A socket bound to "::" could also take IPv4 clients if IPV6_V6ONLY were off. The refused
    // connection shows that bindListening leaves it on.
    EXPECT_FALSE(overIPv4.connect("127.0.0.1", listener.port(), 0));
    TcpSocket overIPv6;
    EXPECT_TRUE(overIPv6.connect("[::1]", listener.port(), 0));
    std::optional<AddressText> remote = overIPv6.remoteAddressText();
    ASSERT_TRUE(remote.has_value());
    EXPECT_EQ(remote->text, "::1");
    EXPECT_EQ(remote->family, AF_INET6);
}

TEST(SocketListeningTest, AnIPv4MappedPeerOnAnIPv6SocketKeepsItsIPv6Text) {
    // A dual-stack listener of our own (bindListening would make it IPv6 only).
    int32_t descriptor = createSocket(AF_INET6, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_GE(descriptor, 0);
    // The option has to be cleared before bind, since the system does not allow a change
    // afterwards. Without it the IPv4 client below could not connect.
    ASSERT_TRUE(setIntOption(descriptor, IPPROTO_IPV6, IPV6_V6ONLY, 0));
    sockaddr_in6 any{};
    any.sin6_family = AF_INET6;
    any.sin6_addr = in6addr_any;
    ASSERT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);
    ASSERT_TRUE(listenOn(descriptor, 4));
    TcpSocket client;
    ASSERT_TRUE(client.connect("127.0.0.1", static_cast<int32_t>(listeningLocalPort(descriptor)), 0));
    int32_t accepted = acceptOn(descriptor);
    ASSERT_GE(accepted, 0);
    std::optional<AddressText> peer = socketRemoteAddress(accepted);
    ASSERT_TRUE(peer.has_value());
    EXPECT_EQ(peer->family, AF_INET6);
    EXPECT_EQ(peer->text, "::ffff:127.0.0.1");
    ::close(accepted);
    EXPECT_TRUE(closeListening(descriptor));
}

TEST(SocketListeningTest, ClosedOrMissingDescriptorsAnswerWithFailures) {
    int32_t descriptor = -1;
    EXPECT_FALSE(bindListening(descriptor, nullptr));
    EXPECT_FALSE(listenOn(-1, 5));
    EXPECT_EQ(acceptOn(-1), -1);
    EXPECT_FALSE(socketLocalAddress(-1).has_value());
    EXPECT_FALSE(socketRemoteAddress(-1).has_value());
    EXPECT_EQ(listeningLocalPort(-1), 0u);
    EXPECT_FALSE(closeListening(descriptor));
    EXPECT_EQ(descriptor, -1);

    LoopbackListener listener;
    ASSERT_TRUE(listener.isOpen());
    // This is a copy, so the listener keeps its own value. A descriptor that is already open makes
    // bindListening fail and must come back unchanged; overwriting it would lose the open socket.
    int32_t open = listener.descriptor();
    ResolvedAddresses holder;
    const addrinfo* address = resolvePassive(holder, "127.0.0.1", 0, AI_NUMERICHOST, 0, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_FALSE(bindListening(open, address));
    EXPECT_EQ(open, listener.descriptor());
    // A listener's port cannot be bound twice.
    ResolvedAddresses taken;
    int32_t second = -1;
    EXPECT_FALSE(bindListening(second, resolvePassive(taken, "127.0.0.1", listener.port(), AI_NUMERICHOST, 0,
                                                      SOCK_STREAM, IPPROTO_TCP)));
    // When bind fails, the caller gets no half-prepared socket: the descriptor is still -1 and
    // there is nothing to close.
    EXPECT_EQ(second, -1);
}

TEST(SocketListeningTest, ListeningNeedsAnApiLevelAbove30) {
    EXPECT_FALSE(isListeningSupported(0));
    EXPECT_FALSE(isListeningSupported(30));
    EXPECT_TRUE(isListeningSupported(31));
}

}  // namespace
}  // namespace platform
