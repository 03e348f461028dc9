// A multipart upload of a 64 MiB file through the player's HTTP stream beside `curl -F` sending the same
// file to the same loopback server (a thread of this process that reads each request whole and answers
// 200). curl's figure includes starting its process. Goal: the upload at most 1.3x curl.
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "LoopbackListener.h"
#include "platform/os/PlayerNetworkSettings.h"
#include "platform/system/FileUpload.h"

namespace {

// Times the player's multipart upload and curl's against one loopback server, both sending the
// same generated file. File and server are created on first use, before the timed loops, and then
// shared for the rest of the process. The server's thread takes one connection at a time and
// records how many body bytes it read before it answers, so a client that has its answer can check
// that count. A benchmark reports an error when the transfer fails or the count falls short of the
// file's size.
constexpr size_t kUploadBenchBytes = 64 << 20;

// The static initialiser runs once, so later callers get the path without writing the file again.
// It writes 64 blocks of 1 MiB, which fits the size exactly because 64 MiB is a multiple of the
// block.
const std::string& uploadBenchFile() {
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "upload_bench.bin").string();
        std::FILE* file = std::fopen(made.c_str(), "wb");
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 26);
        for (size_t written = 0; written < kUploadBenchBytes; written += block.size())
            std::fwrite(block.data(), 1, block.size(), file);
        std::fclose(file);
        return made;
    }();
    return path;
}

// Serves requests one after another: reads the head (answering "100 Continue" when asked), then the
// Content-Length body, then answers and closes.
class UploadBenchServer {
public:
    // Listening starts before the thread does, so serve() has a socket to accept on and port() is
    // valid once the constructor returns.
    UploadBenchServer() {
        listening_ = listenOnLoopback(port_);
        thread_ = std::thread([this] { serve(); });
    }
    ~UploadBenchServer() {
        // Set before the shutdown that wakes a blocked accept, so the loop also ends if the thread
        // was busy with a connection. The socket is closed after the join, when serve() can no
        // longer use its descriptor.
        stopping_ = true;
        ::shutdown(listening_, SHUT_RDWR);
        thread_.join();
        ::close(listening_);
    }

    [[nodiscard]] int32_t port() const { return port_; }
    [[nodiscard]] size_t lastBodyBytes() const { return lastBody_.load(); }

private:
    void serve() {
        std::vector<char> buffer(1 << 16);
        while (!stopping_) {
            const int connection = ::accept(listening_, nullptr, nullptr);
            if (connection < 0) return;
            std::string head;
            size_t body = 0;
            size_t expected = 0;
            bool headDone = false;
            for (ssize_t count = 0; (count = ::read(connection, buffer.data(), buffer.size())) > 0;) {
                if (!headDone) {
                    head.append(buffer.data(), static_cast<size_t>(count));
                    const size_t end = head.find("\r\n\r\n");
                    // The head may arrive in pieces; keep collecting until its blank line is
                    // there.
                    if (end == std::string::npos) continue;
                    headDone = true;
                    const size_t lengthAt = head.find("Content-Length: ");
                    // 16 is the length of "Content-Length: "; stoul then stops at the carriage
                    // return after the digits. Without the header the expected length is 0 and the
                    // request ends with its head.
                    expected = lengthAt == std::string::npos ? 0 : std::stoul(head.substr(lengthAt + 16));
                    // The read that completes the head can already hold body bytes. With 1000
                    // bytes collected and the blank line found at 196, 1000 - 196 - 4 = 800 of
                    // them belong to the body.
                    body = head.size() - end - 4;
                    // A client that sent this header, as curl may for a large body, holds the body
                    // back for a while; the interim answer spares the timing that wait.
                    if (head.find("Expect: 100-continue") != std::string::npos) {
                        constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                        (void)!::send(connection, kContinue.data(), kContinue.size(), MSG_NOSIGNAL);
                    }
                } else {
                    body += static_cast<size_t>(count);
                }
                if (body >= expected) break;
            }
            // Stored before the answer goes out, so a client that has read the answer finds the
            // count of its own request.
            lastBody_ = body;
            constexpr std::string_view kAnswer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            (void)!::send(connection, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
            ::shutdown(connection, SHUT_WR);
            // Reads until the client closes. Closing a socket with unread input can reset the
            // connection and lose the answer on its way.
            while (::read(connection, buffer.data(), buffer.size()) > 0) {
            }
            ::close(connection);
        }
    }

    int listening_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> lastBody_{0};
    std::thread thread_;
};

UploadBenchServer& uploadBenchServer() {
    static UploadBenchServer server;
    return server;
}

// Takes the outcome and nothing else.
class UploadBenchListener final : public platform::FileUploadListener {
public:
    bool isLegacyListener() const override { return false; }
    void sendOpenNotification() override {}
    void sendProgressNotification(uint32_t, uint32_t) override {}
    void transferProgress() override {}
    bool isCancelled() const override { return false; }
    bool hasEventListener(std::string_view) const override { return false; }
    void deliver(const platform::FileUploadEvent& event) override {
        // An event with status 0 leaves an earlier status in place: 200 followed by 0 stays 200.
        status = event.status != 0 ? event.status : status;
    }
    void resetTransferFields() override {}
    void releaseListenerReferences() override {}

    int32_t status = 0;
};

void PlayerUpload(benchmark::State& state) {
    UploadBenchServer& server = uploadBenchServer();
    platform::PlayerNetworkSettings settings;
    platform::FileUploadRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(server.port()) + "/upload";
    request.host = "127.0.0.1";
    request.path = "/upload";
    request.port = server.port();
    request.localPath = uploadBenchFile();
    request.fileName = "upload_bench.bin";
    for (auto _ : state) {
        UploadBenchListener listener;
        platform::FileUpload upload(settings, listener, request, nullptr);
        (void)upload.transfer();
        upload.completion();
        // Compared with "less than" because the multipart framing makes the body somewhat longer
        // than the file.
        if (upload.hasFailed() || server.lastBodyBytes() < kUploadBenchBytes) state.SkipWithError("the upload failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUploadBenchBytes));
}
// Wall time, since much of the transfer is spent waiting on the server's thread.
BENCHMARK(PlayerUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

void CurlFormUpload(benchmark::State& state) {
    UploadBenchServer& server = uploadBenchServer();
    const std::string command = "curl -s -o /dev/null -F 'Filedata=@" + uploadBenchFile() +
                                "' http://127.0.0.1:" + std::to_string(server.port()) + "/upload";
    for (auto _ : state) {
        // Without -f curl exits with 0 even on an HTTP error status, so the byte count is checked
        // as well.
        if (std::system(command.c_str()) != 0 || server.lastBodyBytes() < kUploadBenchBytes)
            state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kUploadBenchBytes));
}
// curl runs in a process of its own, whose work this thread's CPU time would not show.
BENCHMARK(CurlFormUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
