/*
 * Sends datagrams between UdpSocket objects on loopback and checks the options that depend on the
 * socket's family. A socket is opened for a family, bound to port 0, and then asked for the port
 * it received, which the sender uses as its target. Sockets are non-blocking after open, so a
 * receive with nothing waiting fails at once and a test that expects data has to poll.
 */
#include "SocketTestSupport.h"

#include "platform/os/UdpSocket.h"

#include <arpa/inet.h>

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

using testing::eventually;

SocketAddress loopback(int32_t family, uint16_t port) {
    ResolvedAddresses resolved;
    // The IPv6 host is written in brackets, the form that the resolver accepts for IPv6 literals,
    // and the final false asks for a datagram address.
    EXPECT_EQ(resolveHostPort(family == AF_INET6 ? "[::1]" : "127.0.0.1", port, AI_NUMERICHOST, resolved, false), 0);
    SocketAddress address;
    address.set(resolved.first()->ai_addr, static_cast<int32_t>(resolved.first()->ai_addrlen));
    return address;
}

TEST(SocketUdpTest, SendAndReceiveDatagramsOnLoopback) {
    for (int32_t family : {AF_INET, AF_INET6}) {
        SCOPED_TRACE(family);
        UdpSocket receiver;
        ASSERT_TRUE(receiver.open(family));
        EXPECT_FALSE(receiver.isBlocking());
        ASSERT_TRUE(receiver.bind(loopback(family, 0)));
        int32_t port = receiver.localPort();
        ASSERT_GT(port, 0);

        UdpSocket sender;
        ASSERT_TRUE(sender.open(family));
        EXPECT_EQ(sender.sendTo("datagram", 8, loopback(family, static_cast<uint16_t>(port))), 8);

        char buffer[64] = {};
        SocketAddress from;
        int32_t count = -1;
        // The lambda stores each result in count, so after the loop count holds the size of the
        // received datagram. The -1 results from earlier polls are overwritten.
        ASSERT_TRUE(eventually([&] { return (count = receiver.receiveFrom(buffer, sizeof buffer, from)) > 0; }));
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(count)), "datagram");
        EXPECT_TRUE(from.isValid());
        EXPECT_EQ(from.family(), family);
        // The sender was never bound; the system gave it a port with its first send. Its local
        // port is therefore meaningful only after sendTo.
        EXPECT_EQ(from.port(), static_cast<uint16_t>(sender.localPort()));
    }
}

TEST(SocketUdpTest, NothingToReceiveIsAFailedRead) {
    UdpSocket socket;
    ASSERT_TRUE(socket.open(AF_INET));
    ASSERT_TRUE(socket.bind(loopback(AF_INET, 0)));
    char buffer[8];
    SocketAddress from;
    EXPECT_EQ(socket.receiveFrom(buffer, sizeof buffer, from), -1);
    // A failed receive must not leave a sender address behind that a caller could take for a real
    // one.
    EXPECT_FALSE(from.isValid());
}

TEST(SocketUdpTest, FamilyZeroRecordsTheFamilyTheSystemGave) {
    UdpSocket socket;
    ASSERT_TRUE(socket.open(0));
    EXPECT_TRUE(socket.family() == AF_INET6 || socket.family() == AF_INET);
}

TEST(SocketUdpTest, BroadcastOnAnOpenSocketSendsNothing) {
    UdpSocket socket;
    ASSERT_TRUE(socket.open(AF_INET));
    int32_t descriptor = socket.descriptor();
    // broadcast() does nothing on a socket that is already open, whichever family is asked for. It
    // returns 0 and keeps the descriptor, so the existing socket is not replaced.
    EXPECT_EQ(socket.broadcast("hello", 5, 9, AF_INET), 0);
    EXPECT_EQ(socket.broadcast("hello", 5, 9, AF_INET6), 0);
    EXPECT_EQ(socket.descriptor(), descriptor);
}

TEST(SocketUdpTest, OptionsNeedAnOpenSocketOfTheGroupsFamily) {
    SocketAddress group4;
    {
        sockaddr_in record{};
        record.sin_family = AF_INET;
        ASSERT_EQ(inet_pton(AF_INET, "239.1.2.3", &record.sin_addr), 1);
        group4.set(&record, sizeof record);
    }
    // This is the IPv6 loopback address, not a multicast group. It serves as an address of the
    // wrong family for the IPv4 socket.
    SocketAddress group6 = loopback(AF_INET6, 0);

    UdpSocket closed;
    EXPECT_FALSE(closed.isOpen());
    EXPECT_FALSE(closed.setReuseAddress(true));
    EXPECT_FALSE(closed.setGroupMembership(true, group4));
    EXPECT_FALSE(closed.joinSourceGroup(group4, loopback(AF_INET, 0)));
    EXPECT_EQ(closed.localPort(), 0);
    EXPECT_TRUE(closed.close());

    UdpSocket socket;
    ASSERT_TRUE(socket.open(AF_INET));
    EXPECT_TRUE(socket.setReuseAddress(true));
    EXPECT_TRUE(socket.setReuseAddress(false));
    EXPECT_FALSE(socket.setGroupMembership(true, group6));
    EXPECT_FALSE(socket.setGroupMembership(true, SocketAddress()));
    // For a source group, both addresses must fit the socket: a valid IPv4 group is still refused
    // when the source is empty or IPv6.
    EXPECT_FALSE(socket.joinSourceGroup(group4, SocketAddress()));
    EXPECT_FALSE(socket.joinSourceGroup(group4, loopback(AF_INET6, 0)));
    EXPECT_TRUE(socket.close());
    EXPECT_FALSE(socket.isOpen());
}

}  // namespace
}  // namespace platform
