// An asynchronous FileStream's read of a 64 MiB file through its worker (read-ahead unlimited, the
// reader taking the owed events and every buffered byte as the player's thread would) beside read(2)
// in 64 KiB blocks on the same file (goal: within 1.2 times its time), and beside read(2) in the
// worker's own 8 KiB read-ahead blocks, the floor of a worker that reads and reports block by block
// (the same goal).
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "services/filesystem/AsyncFileWorker.h"
#include "services/filesystem/PlatformFileManager.h"

namespace {

constexpr int64_t kAsyncBenchFileBytes = 64 << 20;
constexpr std::size_t kAsyncBenchBlock = 64 << 10;

// The file of this run, named after the process so that runs side by side never rewrite each other's
// file while it is read; removed when the program ends.
class AsyncBenchFile {
public:
    AsyncBenchFile()
        : path_((std::filesystem::temp_directory_path() / ("async_file_bench." + std::to_string(::getpid()) + ".bin")).string()) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        const std::vector<char> block(kAsyncBenchBlock, 'x');
        for (int64_t written = 0; written < kAsyncBenchFileBytes; written += kAsyncBenchBlock) {
            std::fwrite(block.data(), 1, block.size(), file);
        }
        std::fclose(file);
    }
    ~AsyncBenchFile() { std::remove(path_.c_str()); }
    AsyncBenchFile(const AsyncBenchFile&) = delete;
    AsyncBenchFile& operator=(const AsyncBenchFile&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& asyncBenchFilePath() {
    static const AsyncBenchFile file;
    return file.path();
}

void BM_AsyncFileStreamRead(benchmark::State& state) {
    std::vector<uint8_t> buffer(kAsyncBenchBlock);
    (void)asyncBenchFilePath();
    for (auto _ : state) {
        std::atomic<bool> due{false};
        lumio::AsyncFileWorker worker(asyncBenchFilePath(), lumio::kFileRead, lumio::AsyncFileWorker::kUnlimitedReadAhead,
                                      [&due] { due.store(true, std::memory_order_release); });
        worker.start();
        int64_t taken = 0;
        bool complete = false;
        while (!complete) {
            if (!due.exchange(false, std::memory_order_acq_rel)) continue;
            const lumio::AsyncFileEvents events = worker.takeEvents();
            complete = events.complete || events.finished;
            for (uint32_t available = worker.available(); available > 0; available = worker.available()) {
                const uint32_t count = std::min<uint32_t>(available, static_cast<uint32_t>(buffer.size()));
                (void)worker.read(buffer.data(), count);
                taken += count;
            }
        }
        if (taken != kAsyncBenchFileBytes) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kAsyncBenchFileBytes);
}
BENCHMARK(BM_AsyncFileStreamRead)->Unit(benchmark::kMillisecond);

void BM_ReadSystemCallBlocks(benchmark::State& state) {
    std::vector<uint8_t> buffer(static_cast<std::size_t>(state.range(0)));
    (void)asyncBenchFilePath();
    for (auto _ : state) {
        const int descriptor = ::open(asyncBenchFilePath().c_str(), O_RDONLY);
        int64_t taken = 0;
        for (ssize_t got = 0; (got = ::read(descriptor, buffer.data(), buffer.size())) > 0;) taken += got;
        ::close(descriptor);
        if (taken != kAsyncBenchFileBytes) state.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * kAsyncBenchFileBytes);
}
BENCHMARK(BM_ReadSystemCallBlocks)->Arg(kAsyncBenchBlock)->Arg(lumio::AsyncFileWorker::kReadBlock)->Unit(benchmark::kMillisecond);

}  // namespace
