// URL stream loads beside independent tools reading the same bytes: a 256 MiB download from a loopback
// server (a thread of this process that sends a file per request) beside `curl -o /dev/null` from the
// same server, with the mean time to the answer's first byte beside curl's; the first byte again over
// many loads of a small file, as a median, since one load's figure moves with the machine's load; and a
// 64 MiB local file, read as an "app:/" load is (on the provider's reader thread), beside `cat`. The
// tools' whole-load figures include starting their process. Goals: the download at most 1.3x curl, its
// first byte at most 1.5x; the local file at most 1.2x cat.
//
// curl's first byte (time_starttransfer) is the first byte of the answer's head, counted from its own
// start of the transfer (after its process started). Ours, first_byte_ms, is the same moment as the
// player sees it: from the load's start to the open report, which the fetch thread posts when the head
// has arrived, so it also counts handing the load to its thread and the report back. first_body_ms is
// the first body block reaching the client, which curl's figures have nothing beside.
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackListener.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "player/core/CorePlayer.h"
#include "player/core/ProcessGlobals.h"
#include "api/net/URLStreamProvider.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kDownloadBytes = std::size_t{256} << 20;
constexpr std::size_t kLocalBytes = std::size_t{64} << 20;
constexpr std::size_t kSmallBytes = std::size_t{16} << 10;
constexpr int kFirstByteLoads = 40;

const std::string& benchFile(const char* name, std::size_t size) {
    static std::vector<std::unique_ptr<std::string>> made;
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    for (const auto& known : made) {
        if (*known == path) return *known;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
    for (std::size_t written = 0; written < size; written += block.size()) {
        std::fwrite(block.data(), 1, std::min(block.size(), size - written), file);
    }
    std::fclose(file);
    made.push_back(std::make_unique<std::string>(path));
    return *made.back();
}

// Answers every request with the file: reads the head up to its blank line, then sends a sized answer
// and the file through sendfile, and closes.
class DownloadServer {
public:
    explicit DownloadServer(std::string path) : path_(std::move(path)) {
        listening_ = listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~DownloadServer() {
        ::shutdown(listening_, SHUT_RDWR);
        ::close(listening_);
        thread_.join();
    }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/file.bin"; }

private:
    void serve() {
        for (;;) {
            const int connection = ::accept(listening_, nullptr, nullptr);
            if (connection < 0) return;
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos) {
                const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
                if (count <= 0) break;
                head.append(buffer, static_cast<std::size_t>(count));
            }
            const int file = ::open(path_.c_str(), O_RDONLY);
            const auto size = static_cast<std::size_t>(std::filesystem::file_size(path_));
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                       std::to_string(size) + "\r\nConnection: close\r\n\r\n";
            if (::send(connection, answer.data(), answer.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(answer.size())) {
                off_t offset = 0;
                while (static_cast<std::size_t>(offset) < size) {
                    if (::sendfile(connection, file, &offset, size - static_cast<std::size_t>(offset)) <= 0) break;
                }
            }
            ::close(file);
            ::close(connection);
        }
    }

    std::string path_;
    int listening_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
};

class BenchPlayer final : public lumio::CorePlayer {
public:
    BenchPlayer(lumio::ProcessGlobals& globals, pelgc::GC& gc) : CorePlayer(globals, gc, nullptr) {}
};

struct Engine {
    Engine() {
        pelgc::GCHeap::initInstanceLock();
        heap = pelgc::GCHeap::init(pelgc::GCHeapSettings{});
        gc = std::make_unique<pelgc::GC>(*heap, pelgc::GCConfig{});
    }
    pelgc::GCHeap* heap;
    std::unique_ptr<pelgc::GC> gc;
    lumio::ProcessGlobals globals;
};

Engine& engine() {
    static Engine instance;
    return instance;
}

// Counts what a load delivers, when it opened and when its first body byte came.
class CountingClient final : public lumio::UrlStreamClient {
public:
    void onStreamOpen() override { opened = Clock::now(); }
    void onStreamLength(int64_t /*length*/) override {}
    void onStreamData(std::span<const uint8_t> bytes) override {
        if (received == 0) firstByte = Clock::now();
        received += bytes.size();
    }
    void onStreamStatus(int32_t /*status*/) override {}
    void onStreamComplete() override { ended = true; }
    void onStreamError() override { ended = true; }

    std::size_t received = 0;
    Clock::time_point opened;
    Clock::time_point firstByte;
    bool ended = false;
};

// Seconds from a load's start to its end, its open and its first body byte.
struct LoadTimes {
    double total;
    double opened;
    double firstByte;
};

// One load on the player's thread, its messages drained as they come.
LoadTimes timeLoad(lumio::LocalUrlTarget target, std::size_t expected) {
    Engine& started = engine();
    auto* player = new BenchPlayer(started.globals, *started.gc);
    CountingClient client;
    const auto begun = Clock::now();
    lumio::URLStreamProvider::start(*player, std::move(target), client);
    while (!client.ended) player->processMessages(50);
    const auto ended = Clock::now();
    delete player;
    if (client.received != expected) std::abort();
    auto seconds = [begun](Clock::time_point at) { return std::chrono::duration<double>(at - begun).count(); };
    return {seconds(ended), seconds(client.opened), seconds(client.firstByte)};
}

double timeCommand(const std::string& command) {
    const auto begun = Clock::now();
    if (std::system(command.c_str()) != 0) std::abort();
    return std::chrono::duration<double>(Clock::now() - begun).count();
}

void BM_DownloadThroughStream(benchmark::State& state) {
    DownloadServer server(benchFile("url_stream_bench_download.bin", kDownloadBytes));
    double opened = 0;
    double firstBody = 0;
    for (auto _ : state) {
        const LoadTimes times = timeLoad({server.url(), std::nullopt, false}, kDownloadBytes);
        state.SetIterationTime(times.total);
        opened += times.opened;
        firstBody += times.firstByte;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["first_byte_ms"] = opened * 1000 / iterations;
    state.counters["first_body_ms"] = firstBody * 1000 / iterations;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
}
BENCHMARK(BM_DownloadThroughStream)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Seconds curl took for a whole load of url, with its time to the answer's first byte.
struct CurlTimes {
    double total;
    double firstByte;
};

CurlTimes timeCurl(const std::string& url) {
    const std::string timing = (std::filesystem::temp_directory_path() / "url_stream_bench_curl.txt").string();
    const double total = timeCommand("curl -s -o /dev/null -w '%{time_starttransfer}' '" + url + "' > '" + timing + "'");
    std::FILE* file = std::fopen(timing.c_str(), "r");
    double first = 0;
    if (file == nullptr || std::fscanf(file, "%lf", &first) != 1) std::abort();
    std::fclose(file);
    return {total, first};
}

void BM_DownloadThroughCurl(benchmark::State& state) {
    DownloadServer server(benchFile("url_stream_bench_download.bin", kDownloadBytes));
    double firstByte = 0;
    for (auto _ : state) {
        const CurlTimes times = timeCurl(server.url());
        state.SetIterationTime(times.total);
        firstByte += times.firstByte;
    }
    state.counters["first_byte_ms"] = firstByte * 1000 / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kDownloadBytes));
}
BENCHMARK(BM_DownloadThroughCurl)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The median and the mean of first-byte times in seconds, as counters in milliseconds.
void reportFirstBytes(benchmark::State& state, std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    double sum = 0;
    for (double value : seconds) sum += value;
    state.counters["first_byte_median_ms"] = seconds[seconds.size() / 2] * 1000;
    state.counters["first_byte_mean_ms"] = sum * 1000 / static_cast<double>(seconds.size());
}

void BM_FirstByteThroughStream(benchmark::State& state) {
    DownloadServer server(benchFile("url_stream_bench_small.bin", kSmallBytes));
    std::vector<double> firstBytes;
    for (auto _ : state) {
        const LoadTimes times = timeLoad({server.url(), std::nullopt, false}, kSmallBytes);
        state.SetIterationTime(times.opened);
        firstBytes.push_back(times.opened);
    }
    reportFirstBytes(state, std::move(firstBytes));
}
BENCHMARK(BM_FirstByteThroughStream)->UseManualTime()->Iterations(kFirstByteLoads)->Unit(benchmark::kMillisecond);

void BM_FirstByteThroughCurl(benchmark::State& state) {
    DownloadServer server(benchFile("url_stream_bench_small.bin", kSmallBytes));
    std::vector<double> firstBytes;
    for (auto _ : state) {
        const double first = timeCurl(server.url()).firstByte;
        state.SetIterationTime(first);
        firstBytes.push_back(first);
    }
    reportFirstBytes(state, std::move(firstBytes));
}
BENCHMARK(BM_FirstByteThroughCurl)->UseManualTime()->Iterations(kFirstByteLoads)->Unit(benchmark::kMillisecond);

void BM_LocalFileThroughStream(benchmark::State& state) {
    const std::string& path = benchFile("url_stream_bench_local.bin", kLocalBytes);
    for (auto _ : state) state.SetIterationTime(timeLoad({"app:/url_stream_bench_local.bin", path, true}, kLocalBytes).total);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLocalBytes));
}
BENCHMARK(BM_LocalFileThroughStream)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_LocalFileThroughCat(benchmark::State& state) {
    const std::string& path = benchFile("url_stream_bench_local.bin", kLocalBytes);
    for (auto _ : state) state.SetIterationTime(timeCommand("cat '" + path + "' > /dev/null"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLocalBytes));
}
BENCHMARK(BM_LocalFileThroughCat)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
