// PlatformFile beside stdio on one 64 MiB file: sequential reads and writes in 64 KB blocks and 4 KB
// reads and writes at random offsets (goal: within 1.2 times stdio's time); and the file manager's
// listing of a folder of 10,000 entries beside a bare directory_iterator (goal: within 1.5 times).
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "services/filesystem/PlatformFile.h"
#include "services/filesystem/PlatformFileManager.h"

namespace {

// Each benchmark pair does the same work on the same file, one through PlatformFile and one
// through stdio, with opening inside the timed loop. The file is 67108864 bytes, so a sequential
// pass is 1024 blocks of 64 KB and the random runs choose among 16384 slots of 4 KB. Both block
// sizes divide the file exactly, so no pass ends on a partial block. The listing pair at the end
// works on a folder instead.
constexpr int64_t kFileBytes = 64 << 20;
constexpr std::size_t kSequentialBlock = 64 << 10;
constexpr std::size_t kRandomBlock = 4 << 10;

// The shared 64 MiB file, made once in the temporary folder.
const std::string& benchFilePath() {
    // The lambda runs on the first call alone; later calls return the stored string, so the file
    // is filled once per process however many benchmarks ask for it.
    static const std::string path = [] {
        const std::string made = (std::filesystem::temp_directory_path() / "platform_file_bench.bin").string();
        // Mode wb truncates a file left by an earlier run, so the length and contents start the
        // same each time.
        std::FILE* file = std::fopen(made.c_str(), "wb");
        const std::vector<char> block(kSequentialBlock, 'x');
        for (int64_t written = 0; written < kFileBytes; written += kSequentialBlock) {
            std::fwrite(block.data(), 1, block.size(), file);
        }
        std::fclose(file);
        return made;
    }();
    return path;
}

// The same offsets for every contender.
std::vector<int64_t> randomOffsets() {
    // The fixed seed makes every call return the same sequence. The distribution's algorithm is
    // left to the standard library, so offsets may differ between library implementations.
    std::mt19937_64 generator(42);
    // Both bounds are inclusive, hence the minus one: slots run from 0 to 16383, and the last
    // starts at 67104768, so its 4 KB block ends exactly at the end of the file.
    std::uniform_int_distribution<int64_t> pick(0, kFileBytes / kRandomBlock - 1);
    std::vector<int64_t> offsets(4096);
    // Scaling a slot number keeps each offset block-aligned: slot 3 becomes 12288. Slots may
    // repeat among the 4096 picks.
    for (int64_t& offset : offsets) offset = pick(generator) * static_cast<int64_t>(kRandomBlock);
    return offsets;
}

void BM_PlatformFileSequential(benchmark::State& state) {
    const bool writing = state.range(0) != 0;
    std::vector<char> buffer(kSequentialBlock, 'y');
    (void)benchFilePath();
    // The file already exists by now, made by the call above, so filling it stays out of the
    // timing.
    for (auto _ : state) {
        // The descriptor is opened for both directions and without truncation, so the write run
        // overwrites in place and leaves 64 MiB for whichever benchmark comes next.
        auto file = lumio::PlatformFile::create(::open(benchFilePath().c_str(), O_RDWR), benchFilePath());
        int64_t at = 0;
        (void)file->seek(0, 1, at);
        for (int64_t done = 0; done < kFileBytes; done += kSequentialBlock) {
            std::size_t got = 0;
            const bool ok = writing ? file->write(buffer.data(), buffer.size()) : file->read(buffer.data(), buffer.size(), got);
            benchmark::DoNotOptimize(ok);
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
// Argument 0 reads and 1 writes. Iterations(1) fixes a single pass instead of letting the library
// choose a count.
BENCHMARK(BM_PlatformFileSequential)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StdioSequential(benchmark::State& state) {
    const bool writing = state.range(0) != 0;
    std::vector<char> buffer(kSequentialBlock, 'y');
    (void)benchFilePath();
    for (auto _ : state) {
        // Mode r+b permits both directions and keeps the contents; wb would empty the file and
        // leave the read runs nothing to read.
        std::FILE* file = std::fopen(benchFilePath().c_str(), "r+b");
        for (int64_t done = 0; done < kFileBytes; done += kSequentialBlock) {
            const std::size_t moved = writing ? std::fwrite(buffer.data(), 1, buffer.size(), file)
                                              : std::fread(buffer.data(), 1, buffer.size(), file);
            benchmark::DoNotOptimize(moved);
        }
        // Closing inside the loop charges stdio for flushing whatever its buffer still holds after
        // the last write.
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}
BENCHMARK(BM_StdioSequential)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PlatformFileRandom(benchmark::State& state) {
    const bool writing = state.range(0) != 0;
    const std::vector<int64_t> offsets = randomOffsets();
    std::vector<char> buffer(kRandomBlock, 'z');
    (void)benchFilePath();
    for (auto _ : state) {
        auto file = lumio::PlatformFile::create(::open(benchFilePath().c_str(), O_RDWR), benchFilePath());
        for (const int64_t offset : offsets) {
            int64_t at = 0;
            std::size_t got = 0;
            (void)file->seek(offset, 1, at);
            const bool ok = writing ? file->write(buffer.data(), buffer.size()) : file->read(buffer.data(), buffer.size(), got);
            benchmark::DoNotOptimize(ok);
        }
    }
    // An item is one seek plus one 4 KB transfer, 4096 of them per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(offsets.size()));
}
BENCHMARK(BM_PlatformFileRandom)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StdioRandom(benchmark::State& state) {
    const bool writing = state.range(0) != 0;
    const std::vector<int64_t> offsets = randomOffsets();
    std::vector<char> buffer(kRandomBlock, 'z');
    (void)benchFilePath();
    for (auto _ : state) {
        std::FILE* file = std::fopen(benchFilePath().c_str(), "r+b");
        for (const int64_t offset : offsets) {
            // Each seek also makes stdio write out pending output, so a random write can't be
            // deferred across offsets.
            std::fseek(file, offset, SEEK_SET);
            const std::size_t moved = writing ? std::fwrite(buffer.data(), 1, buffer.size(), file)
                                              : std::fread(buffer.data(), 1, buffer.size(), file);
            benchmark::DoNotOptimize(moved);
        }
        std::fclose(file);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(offsets.size()));
}
BENCHMARK(BM_StdioRandom)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kListedEntries = 10000;

// The shared folder of 10,000 empty files, made once in the temporary folder.
const std::string& listedFolderPath() {
    static const std::string path = [] {
        const std::filesystem::path made = std::filesystem::temp_directory_path() / "platform_file_bench_listing";
        std::filesystem::create_directories(made);
        for (int i = 0; i < kListedEntries; ++i) {
            // Reopening an existing entry just truncates it, so a second run reuses the same
            // 10,000 names rather than adding more.
            std::FILE* file = std::fopen((made / ("entry-" + std::to_string(i))).c_str(), "wb");
            if (file != nullptr) std::fclose(file);
        }
        return made.string();
    }();
    return path;
}

void BM_PlatformFileManagerListing(benchmark::State& state) {
    (void)listedFolderPath();
    for (auto _ : state) {
        lumio::DirectoryEntry entry;
        int count = 0;
        // A successful findFirst has already filled the first entry, which is why the loop counts
        // before calling next. An empty result leaves the count at 0.
        auto listing = lumio::PlatformFileManager::findFirst(listedFolderPath(), entry);
        if (listing) {
            do {
                count += entry.isDirectory ? 0 : 1;
            } while (listing->next(entry));
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_PlatformFileManagerListing)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DirectoryIteratorListing(benchmark::State& state) {
    (void)listedFolderPath();
    for (auto _ : state) {
        int count = 0;
        for (const auto& item : std::filesystem::directory_iterator(listedFolderPath())) {
            // The same directory test as in the other listing, so both contenders need every
            // entry's type as well as its name.
            count += item.is_directory() ? 0 : 1;
        }
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_DirectoryIteratorListing)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
