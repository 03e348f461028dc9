// The platform datagram socket's operations on loopback, against python3 sockets as the far side:
// binding by address list (IPv6 only on IPv6 sockets, IPv4 after a failed IPv6 entry), truncated
// receives, time-outs, replies, the too-long answer and the socket-name rule.
#include "shell/ios/CTDatagramSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/ResolvedAddresses.h"
#include "player/core/ASyncManager.h"
#include "tests/shell/ShellTestSupport.h"

namespace ios {
namespace {

// Numeric datagram addresses, as the script side resolves them.
platform::ResolvedAddresses datagramAddresses(const char* host, int32_t port) {
    platform::ResolvedAddresses resolved;
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, std::to_string(port).c_str(), &hints, &list) == 0) resolved.reset(list);
    return resolved;
}

class CTDatagramSocketTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (CTDatagramSocket* socket : sockets_) socket->destroy();
    }
    // The registry owns the socket and deletes it once closed.
    CTDatagramSocket& newSocket() {
        sockets_.push_back(new CTDatagramSocket(manager_, nullptr));
        return *sockets_.back();
    }
    std::filesystem::path scratch() {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("ctdatagram-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        return dir;
    }

    lumio::ASyncManager manager_;
    std::vector<CTDatagramSocket*> sockets_;
};

TEST_F(CTDatagramSocketTest, BindsTheFirstEntryThatBindsAndOnlyOnce) {
    CTDatagramSocket& socket = newSocket();
    EXPECT_FALSE(socket.bind(nullptr));
    // An IPv6 entry that cannot bind (no such local address), then an IPv4 one: a plain IPv4 socket.
    platform::ResolvedAddresses foreign = datagramAddresses("2001:db8::1", 0);
    platform::ResolvedAddresses loopback = datagramAddresses("127.0.0.1", 0);
    ASSERT_FALSE(foreign.empty());
    ASSERT_FALSE(loopback.empty());
    const_cast<addrinfo*>(foreign.first())->ai_next = const_cast<addrinfo*>(loopback.first());
    const bool bound = socket.bind(foreign.first());
    const_cast<addrinfo*>(foreign.first())->ai_next = nullptr;  // each list frees only its own entry
    ASSERT_TRUE(bound);
    CTDatagramSocket::Endpoint local;
    ASSERT_TRUE(socket.localAddress(local));
    EXPECT_EQ(local.address, "127.0.0.1");
    EXPECT_EQ(local.family, AF_INET);
    EXPECT_GT(local.port, 0);
    EXPECT_EQ(socket.localPort(), local.port);
    // A second bind keeps the descriptor.
    const int32_t descriptor = socket.descriptor();
    EXPECT_FALSE(socket.bind(loopback.first()));
    EXPECT_EQ(socket.descriptor(), descriptor);
    // Not connected: no peer.
    CTDatagramSocket::Endpoint remote{"x", 1, 1};
    EXPECT_FALSE(socket.remoteAddress(remote));
    EXPECT_EQ(remote.address, "");
    EXPECT_EQ(remote.port, 0);
    EXPECT_EQ(socket.remotePort(), 0);

    // An IPv6 socket accepts IPv6 only.
    CTDatagramSocket& six = newSocket();
    ASSERT_TRUE(six.bind(datagramAddresses("::", 0).first()));
    int only = 0;
    socklen_t length = sizeof(only);
    ASSERT_EQ(getsockopt(six.descriptor(), IPPROTO_IPV6, IPV6_V6ONLY, &only, &length), 0);
    EXPECT_EQ(only, 1);
    ASSERT_TRUE(six.localAddress(local));
    EXPECT_EQ(local.address, "::");
    EXPECT_EQ(local.family, AF_INET6);

    // Closed: every operation fails, and names are empty.
    EXPECT_TRUE(socket.closeSocket());
    EXPECT_FALSE(socket.closeSocket());
    EXPECT_FALSE(socket.localAddress(local));
    EXPECT_EQ(local.address, "");
    EXPECT_EQ(socket.send("x", 1, loopback.first()), CTDatagramSocket::SendResult::kFailed);
    EXPECT_FALSE(socket.connect(loopback.first()));
}

// A datagram longer than the buffer is cut to it; the sender's address and port come with it; nothing
// waiting means a time-out with size 0; a reply reaches the sender, on the bound and on the connected
// socket; a datagram too long for any path answers "too long".
TEST_F(CTDatagramSocketTest, ReceivesTruncatedRepliesAndRefusesTooLongDatagrams) {
    CTDatagramSocket& socket = newSocket();
    ASSERT_TRUE(socket.bind(datagramAddresses("127.0.0.1", 0).first()));
    const int32_t port = socket.localPort();
    std::string peerOutput;
    int status = -1;
    const std::filesystem::path dir = scratch();
    std::thread peer([&] {
        peerOutput = shelltest::runPython(dir, "import socket\n"
                                    "s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)\n"
                                    "s.bind(('127.0.0.1', 0))\n"
                                    "s.settimeout(10)\n"
                                    "s.sendto(bytes(range(100)), ('127.0.0.1', " + std::to_string(port) + "))\n"
                                    "for _ in range(2):\n"
                                    "    data, source = s.recvfrom(1000)\n"
                                    "    print(s.getsockname()[1], data.decode(), source[1])\n",
                               &status);
    });
    std::vector<uint8_t> buffer(65536, 0xEE);
    int32_t size = 10;
    CTDatagramSocket::Endpoint source;
    CTDatagramSocket::Endpoint local;
    const bool received = socket.receive(buffer.data(), size, source, local, 10000);
    ASSERT_TRUE(received);
    EXPECT_EQ(size, 10);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(buffer[i], i);
    EXPECT_EQ(buffer[10], 0xEE);
    EXPECT_EQ(source.address, "127.0.0.1");
    EXPECT_EQ(source.family, AF_INET);
    EXPECT_EQ(local.address, "127.0.0.1");
    EXPECT_EQ(local.port, port);

    const platform::ResolvedAddresses peerAddress = datagramAddresses("127.0.0.1", source.port);
    EXPECT_EQ(socket.send("listed", 6, peerAddress.first()), CTDatagramSocket::SendResult::kSent);
    ASSERT_TRUE(socket.connect(peerAddress.first()));
    EXPECT_EQ(socket.remotePort(), source.port);
    EXPECT_EQ(socket.send("connected", 9, nullptr), CTDatagramSocket::SendResult::kSent);
    peer.join();
    std::filesystem::remove_all(dir);
    EXPECT_EQ(status, 0) << peerOutput;
    const std::string sender = std::to_string(source.port) + " ";
    EXPECT_EQ(peerOutput, sender + "listed " + std::to_string(port) + "\n" + sender + "connected " +
                              std::to_string(port) + "\n");

    // Nothing more is coming.
    size = 10;
    EXPECT_FALSE(socket.receive(buffer.data(), size, source, local, 50));
    EXPECT_EQ(size, 0);
    EXPECT_EQ(source.address, "");
    EXPECT_EQ(local.port, 0);

    const std::vector<uint8_t> tooLong(70000, 1);
    EXPECT_EQ(socket.send(tooLong.data(), tooLong.size(), nullptr), CTDatagramSocket::SendResult::kTooLong);
    EXPECT_EQ(socket.send(tooLong.data(), tooLong.size(), peerAddress.first()), CTDatagramSocket::SendResult::kTooLong);
}

}  // namespace
}  // namespace ios
