// Loopback datagrams per second through the platform datagram socket (bind, send to an address list,
// wait and receive with the sender's names) against a plain C loop of sendto and recvfrom on the same
// path (the goal: at least 0.8 times its rate).
#include <benchmark/benchmark.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/os/ResolvedAddresses.h"
#include "player/core/ASyncManager.h"
#include "shell/ios/CTDatagramSocket.h"

namespace {

// Each benchmark sends one datagram and receives it within the same iteration, so the item rate
// counts completed send-and-receive pairs. Payload and receive buffer have the same sizes in both,
// which leaves the socket path as the main difference. Sockets are set up before the timed loop,
// with the receiver on a port the system picks, which is read back to address the sends.
constexpr size_t kDatagramBenchBytes = 512;

// AI_NUMERICHOST makes getaddrinfo parse the address without a name lookup. Port 0 serves for
// binding to a port of the system's choice; if the call fails, the result stays as
// default-constructed.
platform::ResolvedAddresses datagramBenchAddress(int32_t port) {
    platform::ResolvedAddresses resolved;
    addrinfo hints{};
    hints.ai_flags = AI_NUMERICHOST;
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* list = nullptr;
    if (getaddrinfo("127.0.0.1", std::to_string(port).c_str(), &hints, &list) == 0) resolved.reset(list);
    return resolved;
}

void BM_PlatformDatagramSocket(benchmark::State& state) {
    lumio::ASyncManager manager;
    auto* sender = new ios::CTDatagramSocket(manager, nullptr);
    auto* receiver = new ios::CTDatagramSocket(manager, nullptr);
    const platform::ResolvedAddresses any = datagramBenchAddress(0);
    if (!sender->bind(any.first()) || !receiver->bind(any.first())) state.SkipWithError("no loopback");
    // The receiver's port exists only after its bind, so the destination is built here and not
    // along with the bind address.
    const platform::ResolvedAddresses to = datagramBenchAddress(receiver->localPort());
    std::array<uint8_t, kDatagramBenchBytes> payload{};
    std::array<uint8_t, 65536> buffer{};
    ios::CTDatagramSocket::Endpoint source;
    ios::CTDatagramSocket::Endpoint local;
    for (auto _ : state) {
        (void)sender->send(payload.data(), payload.size(), to.first());
        int32_t size = static_cast<int32_t>(buffer.size());
        if (!receiver->receive(buffer.data(), size, source, local, 100)) state.SkipWithError("lost");
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations());
    sender->destroy();
    receiver->destroy();
}

void BM_PlainCDatagramLoop(benchmark::State& state) {
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    const int receiver = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The same structure is used three times: bind reads port 0 from it, getsockname writes the
    // chosen port into it, and sendto then uses it as the destination. The name must therefore be
    // read after the bind.
    if (bind(receiver, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        getsockname(receiver, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        state.SkipWithError("no loopback");
    }
    std::array<uint8_t, kDatagramBenchBytes> payload{};
    std::array<uint8_t, 65536> buffer{};
    for (auto _ : state) {
        (void)sendto(sender, payload.data(), payload.size(), 0, reinterpret_cast<sockaddr*>(&address), length);
        sockaddr_storage from{};
        // recvfrom overwrites this length with the size of the sender's address, so it starts from
        // the full capacity on each pass.
        socklen_t fromLength = sizeof(from);
        benchmark::DoNotOptimize(recvfrom(receiver, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength));
    }
    state.SetItemsProcessed(state.iterations());
    close(sender);
    close(receiver);
}

}  // namespace

BENCHMARK(BM_PlatformDatagramSocket);
BENCHMARK(BM_PlainCDatagramLoop);
BENCHMARK_MAIN();
