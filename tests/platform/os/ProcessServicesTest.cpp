/*
 * Exercises four independent services: tasks run by registered handlers inside the process, a
 * monitor that reports network changes, the listing of interface addresses, and the conversion of
 * degrees. The task tests register a handler object that records what it is given, the monitor
 * tests poll by hand and count calls to the listener, and the address test compares its list with
 * a real socket.
 */
#include "platform/os/Angles.h"
#include "platform/os/CTTask.h"
#include "platform/os/NetworkInterfaces.h"
#include "platform/os/ReachabilityMonitor.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <stdexcept>

namespace platform {
namespace {


TEST(ProcessServicesTaskTest, LaunchingWithoutAHandlerRaisesNoTaskHandler) {
    CTTask task;
    task.setLaunchPath("/bin/true");
    try {
        task.launch();
        // If launch() returns, this ends the test as failed; only the exception leads on to the
        // checks below.
        FAIL() << "launch returned";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "No task handler");
    }
    EXPECT_FALSE(task.isRunning());
}

// Answers for one made-up path and records its call, so no program has to exist under that path.
class EchoHandler final : public TaskHandler {
public:
    bool handles(const std::string& launchPath) const override { return launchPath == "/test/echo"; }
    int32_t run(const std::string& directory, int in, int out, int err, int count, char** arguments) override {
        seenDirectory = directory;
        seenDescriptors = {in, out, err};
        for (int i = 0; i < count; ++i) seenArguments.emplace_back(arguments[i]);
        // The entry after the last argument is read as well, since an argument array ends with a
        // null pointer by the convention of main.
        terminatedByNull = arguments[count] == nullptr;
        return 7;
    }
    std::string seenDirectory;
    std::vector<int> seenDescriptors;
    std::vector<std::string> seenArguments;
    bool terminatedByNull = false;
};

// The handler is a local object, so it has to be unregistered before the test ends.
TEST(ProcessServicesTaskTest, RegisteredHandlerRunsTheProgram) {
    EchoHandler handler;
    registerTaskHandler(handler);
    CTTask task;
    task.setLaunchPath("/test/echo");
    task.setArguments({"a", "b"});
    task.setCurrentDirectoryPath("/tmp");
    // Each pair holds a reading and a writing descriptor. The task passes on the reading end for
    // input, 3, and the writing end for output, 6, while the error stream that was never set
    // becomes -1. The numbers are only recorded, not opened.
    task.setStandardInput({3, 4});
    task.setStandardOutput({5, 6});
    task.launch();
    // The status and the recorded values are read only after this wait.
    task.waitUntilExit();
    unregisterTaskHandler(handler);
    EXPECT_FALSE(task.isRunning());
    EXPECT_EQ(task.terminationStatus(), 7);
    // The launch path comes first, as argument 0, so two arguments arrive as three.
    EXPECT_EQ(handler.seenArguments, (std::vector<std::string>{"/test/echo", "a", "b"}));
    EXPECT_TRUE(handler.terminatedByNull);
    EXPECT_EQ(handler.seenDirectory, "/tmp");
    EXPECT_EQ(handler.seenDescriptors, (std::vector<int>{3, 6, -1}));
    EXPECT_THROW(task.launch(), std::invalid_argument);
}

class CountingListener final : public NetworkChangeListener {
public:
    void networkChanged() override { ++changes; }
    int changes = 0;
};

TEST(ProcessServicesReachabilityTest, OwnerHearsOfEveryChangeOfState) {
    CountingListener owner;
    std::optional<std::string> state = "eth0 10.0.0.2\n";
    // The function reads the test's variable by reference, so assigning to it changes what the
    // next poll sees.
    auto monitor = ReachabilityMonitor::create(owner, [&] { return state; });
    monitor->poll();
    EXPECT_EQ(owner.changes, 0);  // not started
    // Starting takes the state of this moment as the one to compare with, which is why the first
    // poll after it reports nothing.
    ASSERT_TRUE(monitor->start());
    monitor->poll();
    EXPECT_EQ(owner.changes, 0);
    state = "eth0 10.0.0.3\n";
    monitor->poll();
    // The second poll finds the state already reported, so two polls count one change.
    monitor->poll();
    EXPECT_EQ(owner.changes, 1);
    // Losing the state altogether is a change too.
    state = std::nullopt;
    monitor->poll();
    EXPECT_EQ(owner.changes, 2);

    // Without a first state there is nothing to compare with, and start() refuses.
    auto unreadable = ReachabilityMonitor::create(owner, [] { return std::optional<std::string>(); });
    EXPECT_FALSE(unreadable->start());
}

TEST(ProcessServicesReachabilityTest, DeviceStateCanBeRead) {
    CountingListener owner;
    // No reading function is given, so the monitor reads the device itself; the check needs the
    // interfaces to stay the same between start and poll.
    auto monitor = ReachabilityMonitor::create(owner);
    EXPECT_TRUE(monitor->start());
    monitor->poll();
    EXPECT_EQ(owner.changes, 0);
}

TEST(ProcessServicesInterfacesTest, LoopbackIsListedWithTheSocketsPort) {
    const int socketDescriptor = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(socketDescriptor, 0);
    // The port stays 0, which lets the system choose a free one; getsockname then fetches the
    // chosen port for the comparison below.
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    bound.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(socketDescriptor, reinterpret_cast<sockaddr*>(&bound), sizeof bound), 0);
    socklen_t length = sizeof bound;
    ASSERT_EQ(getsockname(socketDescriptor, reinterpret_cast<sockaddr*>(&bound), &length), 0);

    std::vector<SocketAddress> addresses;
    ASSERT_TRUE(listInterfaceAddresses(socketDescriptor, AF_INET, addresses));
    bool loopback = false;
    for (const SocketAddress& address : addresses) {
        ASSERT_EQ(address.family(), AF_INET);
        EXPECT_EQ(address.length(), SocketAddress::kIPv4Length);
        EXPECT_EQ(address.port(), ntohs(bound.sin_port));
        // Other interfaces may be listed beside the loopback, so one match anywhere is enough.
        loopback |= reinterpret_cast<const sockaddr_in*>(address.record())->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    }
    EXPECT_TRUE(loopback);
    close(socketDescriptor);

    // Without a socket the port is 0; IPv6 only lists IPv6, and every family lists both.
    std::vector<SocketAddress> all;
    ASSERT_TRUE(listInterfaceAddresses(-1, AF_UNSPEC, all));
    EXPECT_GE(all.size(), addresses.size());
    std::vector<SocketAddress> ipv6;
    (void)listInterfaceAddresses(-1, AF_INET6, ipv6);
    for (const SocketAddress& address : ipv6) {
        EXPECT_EQ(address.family(), AF_INET6);
        EXPECT_EQ(address.length(), SocketAddress::kIPv6Length);
        EXPECT_EQ(address.port(), 0);
    }
    EXPECT_EQ(all.size(), addresses.size() + ipv6.size());
    std::vector<SocketAddress> none;
    // 99 stands for a family the listing does not support, and the call reports failure.
    EXPECT_FALSE(listInterfaceAddresses(-1, 99, none));
}

TEST(ProcessServicesAnglesTest, DegreesToRadians) {
    EXPECT_DOUBLE_EQ(degreesToRadians(180), 3.141592653589793);
    EXPECT_DOUBLE_EQ(degreesToRadians(-90), -3.141592653589793 / 2);
    // Angles beyond a full turn are not reduced: 720 degrees stay two whole turns.
    EXPECT_DOUBLE_EQ(degreesToRadians(720), 4 * 3.141592653589793);
}

}  // namespace
}  // namespace platform
