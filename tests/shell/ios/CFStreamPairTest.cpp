#include "shell/ios/CFStreamPair.h"

#include "platform/os/ClockSource.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>

namespace ios {
namespace {

// A listening socket on the loopback interface.
class LocalServer {
public:
    LocalServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(listen(listener_, 4), 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LocalServer() {
        if (peer_ >= 0) ::close(peer_);
        if (listener_ >= 0) ::close(listener_);
    }
    [[nodiscard]] int32_t port() const { return port_; }
    int accept() { return peer_ = ::accept(listener_, nullptr, nullptr); }
    // A port nothing listens on any more.
    void stopListening() {
        ::close(listener_);
        listener_ = -1;
    }

private:
    int listener_ = -1;
    int peer_ = -1;
    int32_t port_ = 0;
};

// Reads until bytes come or the answer is -1.
int32_t readSome(CFStreamPair& pair, uint8_t* buffer, int32_t length) {
    for (int attempt = 0; attempt < 250; ++attempt) {
        const int32_t result = pair.read(buffer, length);
        if (result != 0) return result;
    }
    return 0;
}

TEST(CFStreamPairTest, PlainConnectionCarriesBytesBothWays) {
    LocalServer server;
    CFStreamPair pair;
    ASSERT_TRUE(pair.connect("127.0.0.1", server.port()));
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    ASSERT_EQ(send(peer, "hello", 5, 0), 5);
    uint8_t buffer[16] = {};
    ASSERT_EQ(readSome(pair, buffer, sizeof buffer), 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 5), "hello");
    const uint8_t ping[] = {'p', 'i', 'n', 'g'};
    EXPECT_EQ(pair.write(ping, 4), 4);
    char received[8] = {};
    EXPECT_EQ(recv(peer, received, sizeof received, 0), 4);
    EXPECT_TRUE(pair.close());
    EXPECT_EQ(pair.read(buffer, sizeof buffer), -1);
    EXPECT_EQ(pair.write(ping, 4), -1);
}

TEST(CFStreamPairTest, WithoutAConnectionNothingMoves) {
    CFStreamPair pair;
    uint8_t buffer[4];
    EXPECT_EQ(pair.read(buffer, 4), -1);
    EXPECT_EQ(pair.write(buffer, 4), -1);
    EXPECT_TRUE(pair.close());
}

TEST(CFStreamPairTest, RefusedConnectionFails) {
    int32_t port = 0;
    {
        LocalServer server;
        port = server.port();
        server.stopListening();
    }
    CFStreamPair pair;
    ASSERT_TRUE(pair.connect("127.0.0.1", port));
    uint8_t buffer[4];
    EXPECT_EQ(readSome(pair, buffer, 4), -1);
}

// A server that accepts and never answers the TLS client hello: a reader waits while the handshake runs,
// and close, from another thread, ends it at once; without a close the timeout ends it.
TEST(CFStreamPairTest, CloseEndsAHungHandshake) {
    LocalServer server;
    CFStreamPair pair;
    ASSERT_EQ(pair.connectSecure("127.0.0.1", server.port()), CFStreamPair::kSecureConnectionStarted);
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    auto reader = std::async(std::launch::async, [&] {
        uint8_t buffer[4];
        return pair.read(buffer, 4);
    });
    // The client hello has arrived: the handshake is waiting for the answer (its set-up, which loads
    // the system's certificates and which no close interrupts, is over).
    pollfd hello{peer, POLLIN, 0};
    ASSERT_EQ(poll(&hello, 1, 10'000), 1);
    EXPECT_EQ(reader.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);  // still opening
    const uint64_t before = platform::realMonotonicMicros();
    EXPECT_TRUE(pair.close());
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(2)), std::future_status::ready);
    EXPECT_EQ(reader.get(), -1);
    EXPECT_LT(platform::realMonotonicMicros() - before, 1'000'000u);
}

TEST(CFStreamPairTest, HungHandshakeTimesOut) {
    LocalServer server;
    CFStreamPair pair;
    pair.setTimeoutMillis(150);
    ASSERT_EQ(pair.connectSecure("127.0.0.1", server.port()), CFStreamPair::kSecureConnectionStarted);
    ASSERT_GE(server.accept(), 0);
    uint8_t buffer[4];
    const uint64_t before = platform::realMonotonicMicros();
    EXPECT_EQ(pair.read(buffer, 4), -1);
    EXPECT_LT(platform::realMonotonicMicros() - before, 2'000'000u);
}

}  // namespace
}  // namespace ios
