/*
 * Tests waiting on several sockets and wake-up pipes at once. Entries are added to a
 * SocketWaitSet, and wait() returns the 1-based index of the one that fired, or 0 if none did,
 * with a separate flag for errors. Indexes follow the order of adding but pass over entries
 * without a socket. The flag is preset to the opposite of the expected value in several tests, to
 * prove that wait() writes it.
 */
#include "platform/os/SocketWaitSet.h"
#include "platform/os/ThreadPrimitives.h"
#include "platform/os/UdpSocket.h"
#include "platform/os/WakeupPipe.h"

#include <netinet/in.h>

#include <gtest/gtest.h>

#include <thread>

namespace platform {
namespace {

// A datagram socket bound to a free loopback port.
struct BoundUdp {
    UdpSocket socket;
    SocketAddress address;

    BoundUdp() {
        sockaddr_in record{};
        record.sin_family = AF_INET;
        record.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.set(&record, sizeof record);
        // The bind uses port 0, and the real port is put into the address afterwards. If open or
        // bind fails the port stays 0, which a test can check.
        if (socket.open(AF_INET) && socket.bind(address)) {
            address = address.withPort(static_cast<uint16_t>(socket.localPort()));
        }
    }
};

TEST(SocketWaitSetTest, ATimeOutAnswersZeroWithoutError) {
    WakeupPipe pipe;
    ASSERT_TRUE(pipe.isOpen());
    SocketWaitSet set;
    set.add(pipe);
    bool error = true;
    EXPECT_EQ(set.wait(10, error), 0);
    EXPECT_FALSE(error);
}

TEST(SocketWaitSetTest, ASignalFromAnotherThreadEndsTheWaitWithThePipesIndex) {
    SocketWaitEntry unattached;  // no socket: skipped, gets no index
    BoundUdp udp;
    SocketWaitEntry socketEntry;
    socketEntry.attach(&udp.socket);
    WakeupPipe pipe;
    SocketWaitSet set;
    set.add(unattached);
    set.add(socketEntry);
    set.add(pipe);
    // The unattached entry counts as a member although it gets no index. With three members, the
    // socket entry is therefore 1 and the pipe 2.
    EXPECT_EQ(set.count(), 3);

    std::thread signaller([&] {
        sleepMillis(20);
        EXPECT_TRUE(pipe.signal());
    });
    bool error = true;
    EXPECT_EQ(set.wait(5000, error), 2);
    EXPECT_FALSE(error);
    signaller.join();
    EXPECT_EQ(socketEntry.index(), 1);
    EXPECT_EQ(pipe.index(), 2);
    // The wake-up was taken: the next wait times out.
    EXPECT_EQ(set.wait(0, error), 0);
}

TEST(SocketWaitSetTest, AReadableSocketFiresItsEntry) {
    BoundUdp udp;
    ASSERT_GT(udp.address.port(), 0);
    SocketWaitEntry entry;
    entry.attach(&udp.socket);
    WakeupPipe pipe;
    SocketWaitSet set;
    set.add(pipe);
    set.add(entry);
    UdpSocket sender;
    ASSERT_TRUE(sender.open(AF_INET));
    ASSERT_EQ(sender.sendTo("x", 1, udp.address), 1);
    bool error = true;
    EXPECT_EQ(set.wait(5000, error), 2);
    EXPECT_FALSE(error);

    set.remove(pipe);
    EXPECT_EQ(set.count(), 1);
    // Nobody has read the datagram, so the socket is still readable and a wait of 0 ms finds it at
    // once. With the pipe removed, the entry moves from index 2 to 1.
    EXPECT_EQ(set.wait(0, error), 1);
    EXPECT_EQ(entry.index(), 1);
}

// An entry that refuses its readiness makes the wait report an error.
TEST(SocketWaitSetTest, AnEntryThatRefusesItsReadinessIsAnError) {
    class Refusing : public WakeupPipe {
    public:
        bool onReadable() override {
            (void)WakeupPipe::onReadable();
            // The wake-up itself is consumed by the base class first, so the error comes only from
            // the refusal returned here.
            return false;
        }
    } refusing;
    SocketWaitSet set;
    set.add(refusing);
    ASSERT_TRUE(refusing.signal());
    bool error = false;
    // The result is 0, just as for a timeout; the error flag is what tells the two apart.
    EXPECT_EQ(set.wait(1000, error), 0);
    EXPECT_TRUE(error);
}

}  // namespace
}  // namespace platform
