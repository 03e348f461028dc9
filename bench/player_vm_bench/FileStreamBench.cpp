// A synchronous FileStream's typed writes and reads (writeInt and readInt of a million values, in the
// stream's big-endian order) and writeUTFBytes of a million short strings, beside stdio putting and
// getting the same bytes one value at a time through its own buffer. Goal: at most 1.5x stdio.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/player_vm_bench/BenchPlayer.h"
#include "player/vm/PlayerToplevel.h"
#include "services/filesystem/PlatformFileManager.h"
#include "api/filesystem/SyncFileIOStream.h"
#include "vm/core/String.h"

namespace {

// At four bytes each, the integer benches move 4,000,000 bytes through the file per iteration.
constexpr uint32_t kStreamBenchValues = 1'000'000;
// A million is 15,625 rounds of 64, so each text is written equally often. One round is 598 bytes,
// which makes 9,343,750 bytes per iteration.
constexpr uint32_t kStreamBenchTexts = 64;

// The path is built on first use and shared by the stream and stdio benches alike, so each writer
// replaces what the previous one left there.
const std::string& streamBenchPath() {
    static const std::string path = (std::filesystem::temp_directory_path() / "file_stream_bench.bin").string();
    return path;
}

// Short texts, some beyond ASCII, so the UTF-8 bytes are not all single-byte.
std::string streamBenchText(uint32_t index) {
    // Every fourth text gains six bytes: index 1 gives "slot 1;" (7 bytes), index 0 gives 13, as
    // its two accented letters take two bytes each.
    return "slot " + std::to_string(index) + (index % 4 == 0 ? " \xc3\xa9t\xc3\xa9;" : ";");
}

// Runs body(toplevel, core) as script inside a started bench player; skips the state when it raises.
template <typename Body>
void withStreamBenchPlayer(benchmark::State& state, const Body& body) {
    // The body doesn't run if the player fails to start; withBenchPlayer has then already set the
    // skip reason.
    lumio::bench::withBenchPlayer(state, [&](lumio::PlayerVmCore& core, lumio::PlayerMovieContent&) {
        if (core.runScriptEntry([&] { body(*core.engineToplevel(), core); }) != nullptr) {
            state.SkipWithError("the stream raised an error");
        }
    });
}

// Opens the bench file on stream in the given mode.
bool openStreamBenchFile(vexcore::SyncFileIOStream& stream, uint32_t flags) {
    lumio::PlatformFileManager manager;
    int32_t error = 0;
    std::unique_ptr<lumio::PlatformFile> file = manager.openStreamFile(streamBenchPath(), flags, error);
    if (!file) return false;
    // The stream takes ownership of the file, which outlives the local manager. The flags are
    // passed again so that the stream is told the same mode the file was opened with.
    stream.attach(std::move(file), flags);
    return true;
}

constexpr uint32_t kStreamBenchWriteFlags = lumio::kFileWrite | lumio::kFileCreate | lumio::kFileTruncate;

void FileStreamWriteInt(benchmark::State& state) {
    withStreamBenchPlayer(state, [&](lumio::PlayerToplevel& toplevel, lumio::PlayerVmCore&) {
        // One stream object serves all iterations; only the file behind it is opened and closed
        // each time.
        vexcore::SyncFileIOStream stream(toplevel);
        for (auto _ : state) {
            if (!openStreamBenchFile(stream, kStreamBenchWriteFlags)) state.SkipWithError("open failed");
            // The unsigned product wraps modulo 2^32, so value 1 gives 0x9E3779B1 and value 2
            // gives 1013904226. The multiplier is odd, so no two values in the run collide.
            // StdioWriteInt must use the same formula for the two files to match.
            for (uint32_t value = 0; value < kStreamBenchValues; ++value) stream.writeU32(value * 2654435761u);
            stream.closeStream();
        }
    });
    // iterations() is 64 bits wide and comes first, so the product isn't cut to 32 bits.
    state.SetBytesProcessed(state.iterations() * kStreamBenchValues * 4);
}
BENCHMARK(FileStreamWriteInt)->Unit(benchmark::kMillisecond);

void StdioWriteInt(benchmark::State& state) {
    for (auto _ : state) {
        std::FILE* file = std::fopen(streamBenchPath().c_str(), "wb");
        for (uint32_t value = 0; value < kStreamBenchValues; ++value) {
            // htonl puts the high byte first in memory, so value 1 is written as 9E 37 79 B1
            // whatever the host's byte order.
            const uint32_t bigEndian = htonl(value * 2654435761u);
            std::fwrite(&bigEndian, 4, 1, file);
        }
        // fclose flushes what is left in the stdio buffer, so it belongs inside the timed loop, as
        // closeStream does in the stream's bench.
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kStreamBenchValues * 4);
}
BENCHMARK(StdioWriteInt)->Unit(benchmark::kMillisecond);

// Both reads take the file the stdio write leaves (the same bytes as the stream's).
void writeStreamBenchInts() {
    std::FILE* file = std::fopen(streamBenchPath().c_str(), "wb");
    for (uint32_t value = 0; value < kStreamBenchValues; ++value) {
        const uint32_t bigEndian = htonl(value * 2654435761u);
        std::fwrite(&bigEndian, 4, 1, file);
    }
    // The file must be closed before a reader opens it, or the buffered tail could be missing.
    std::fclose(file);
}

void FileStreamReadInt(benchmark::State& state) {
    // Written before the loop and so untimed. It can't be left out: the shared file may hold the
    // text benches' bytes, or not exist when this bench runs alone.
    writeStreamBenchInts();
    withStreamBenchPlayer(state, [&](lumio::PlayerToplevel& toplevel, lumio::PlayerVmCore&) {
        vexcore::SyncFileIOStream stream(toplevel);
        for (auto _ : state) {
            if (!openStreamBenchFile(stream, lumio::kFileRead)) state.SkipWithError("open failed");
            uint32_t sum = 0;
            // The sum may wrap; it exists only to give the reads a result that DoNotOptimize keeps
            // alive.
            for (uint32_t index = 0; index < kStreamBenchValues; ++index) sum += stream.readU32();
            benchmark::DoNotOptimize(sum);
            stream.closeStream();
        }
    });
    state.SetBytesProcessed(state.iterations() * kStreamBenchValues * 4);
}
BENCHMARK(FileStreamReadInt)->Unit(benchmark::kMillisecond);

void StdioReadInt(benchmark::State& state) {
    writeStreamBenchInts();
    for (auto _ : state) {
        std::FILE* file = std::fopen(streamBenchPath().c_str(), "rb");
        uint32_t sum = 0;
        for (uint32_t index = 0; index < kStreamBenchValues; ++index) {
            uint32_t bigEndian = 0;
            // The four bytes count as one item, so anything but 1 means the value was not read
            // whole.
            if (std::fread(&bigEndian, 4, 1, file) != 1) state.SkipWithError("short read");
            sum += ntohl(bigEndian);
        }
        benchmark::DoNotOptimize(sum);
        std::fclose(file);
    }
    state.SetBytesProcessed(state.iterations() * kStreamBenchValues * 4);
}
BENCHMARK(StdioReadInt)->Unit(benchmark::kMillisecond);

void FileStreamWriteUTFBytes(benchmark::State& state) {
    withStreamBenchPlayer(state, [&](lumio::PlayerToplevel& toplevel, lumio::PlayerVmCore& core) {
        // On the stack, which the collector scans, so the strings stay alive.
        std::array<vexcore::String*, kStreamBenchTexts> texts{};
        for (uint32_t index = 0; index < kStreamBenchTexts; ++index) {
            // The strings are made before the loop, so their creation is not timed.
            texts[index] = core.newStringUTF8(streamBenchText(index).c_str());
        }
        vexcore::SyncFileIOStream stream(toplevel);
        for (auto _ : state) {
            if (!openStreamBenchFile(stream, kStreamBenchWriteFlags)) state.SkipWithError("open failed");
            for (uint32_t index = 0; index < kStreamBenchValues; ++index) {
                stream.writeUTFBytes(texts[index % kStreamBenchTexts]);
            }
            stream.closeStream();
        }
    });
}
BENCHMARK(FileStreamWriteUTFBytes)->Unit(benchmark::kMillisecond);

void StdioWriteUTFBytes(benchmark::State& state) {
    std::vector<std::string> texts;
    // These hold the same UTF-8 bytes as the script strings, ready to be written without
    // conversion.
    for (uint32_t index = 0; index < kStreamBenchTexts; ++index) texts.push_back(streamBenchText(index));
    for (auto _ : state) {
        std::FILE* file = std::fopen(streamBenchPath().c_str(), "wb");
        for (uint32_t index = 0; index < kStreamBenchValues; ++index) {
            const std::string& text = texts[index % kStreamBenchTexts];
            // Only the text's own bytes go out, with no length prefix or terminator.
            std::fwrite(text.data(), 1, text.size(), file);
        }
        std::fclose(file);
    }
}
BENCHMARK(StdioWriteUTFBytes)->Unit(benchmark::kMillisecond);

}  // namespace
