// Loading a 20 MB movie compressed with zlib and with LZMA: the movie loader pushing 64 KB chunks,
// beside the same payload decompressed by the command-line tools (zlib-flate from qpdf, and xz in its
// LZMA-alone mode) from a file to /dev/null. The goal is the loader within 1.2x of the tools. The tools'
// runs include process start-up (a few milliseconds); a missing tool skips its benchmark.
#include <benchmark/benchmark.h>
#include <lzma.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player/movie/MovieHost.h"
#include "player/movie/ScriptPlayer.h"

namespace {

using namespace lumio;
using Bytes = std::vector<uint8_t>;

constexpr size_t kPayloadBytes = 20u << 20;
constexpr int32_t kChunkBytes = 64 << 10;

class QuietHost final : public MovieHost {
public:
    [[nodiscard]] bool isWorkerPlayer() const override { return false; }
    void shutDownForRootMovie(const MovieFailure&) override {}
};

// A plain movie of about 20 MB: the movie header, then byte-data tags of text-like, partly repetitive
// bytes (so both compressors have work), a ShowFrame and End.
Bytes plainMovie() {
    Bytes movie = {'F', 'W', 'S', 13, 0, 0, 0, 0, 0x00, 0x18, 0x01, 0, 1, 0};
    uint32_t state = 12345;
    uint16_t id = 1;
    while (movie.size() < kPayloadBytes) {
        const uint32_t body = 6 + 65536;
        movie.push_back(0xFF);
        movie.push_back(0x15);  // DefineBinaryData, long form
        for (int i = 0; i < 4; ++i) movie.push_back(static_cast<uint8_t>(body >> (8 * i)));
        movie.push_back(static_cast<uint8_t>(id));
        movie.push_back(static_cast<uint8_t>(id >> 8));
        for (int i = 0; i < 4; ++i) movie.push_back(0);
        for (int i = 0; i < 65536; ++i) {
            state = state * 1103515245u + 12345u;
            movie.push_back(static_cast<uint8_t>('a' + (state >> 16) % 12));
        }
        ++id;
    }
    for (uint8_t b : {0x40, 0x00, 0x00, 0x00}) movie.push_back(b);
    const auto length = static_cast<uint32_t>(movie.size());
    for (int i = 0; i < 4; ++i) movie[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    return movie;
}

Bytes zlibBody(const Bytes& movie) {
    uLongf size = compressBound(movie.size());
    Bytes out(size);
    if (compress2(out.data(), &size, movie.data() + 8, movie.size() - 8, 6) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

// The body in LZMA-alone form: 5 properties bytes, 8 size bytes, data with its end mark.
Bytes lzmaAloneBody(const Bytes& movie) {
    lzma_options_lzma options;
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_lzma_preset(&options, 6) || lzma_alone_encoder(&stream, &options) != LZMA_OK) std::abort();
    Bytes out(movie.size() + (1 << 20));
    stream.next_in = movie.data() + 8;
    stream.avail_in = movie.size() - 8;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    if (lzma_code(&stream, LZMA_FINISH) != LZMA_STREAM_END) std::abort();
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

struct Payloads {
    Bytes plain = plainMovie();
    Bytes zlib = zlibBody(plain);
    Bytes lzmaAlone = lzmaAloneBody(plain);
    std::filesystem::path zlibFile = std::filesystem::temp_directory_path() / "movie_load_bench.zlib";
    std::filesystem::path lzmaFile = std::filesystem::temp_directory_path() / "movie_load_bench.lzma";

    Payloads() {
        std::ofstream(zlibFile, std::ios::binary).write(reinterpret_cast<const char*>(zlib.data()), std::streamsize(zlib.size()));
        std::ofstream(lzmaFile, std::ios::binary)
            .write(reinterpret_cast<const char*>(lzmaAlone.data()), std::streamsize(lzmaAlone.size()));
    }
    // The movies as the loader gets them.
    [[nodiscard]] Bytes cwsMovie() const {
        Bytes movie(plain.begin(), plain.begin() + 8);
        movie[0] = 'C';
        movie.insert(movie.end(), zlib.begin(), zlib.end());
        return movie;
    }
    [[nodiscard]] Bytes zwsMovie() const {
        Bytes movie(plain.begin(), plain.begin() + 8);
        movie[0] = 'Z';
        const auto data = static_cast<uint32_t>(lzmaAlone.size() - 13);
        for (int i = 0; i < 4; ++i) movie.push_back(static_cast<uint8_t>(data >> (8 * i)));
        movie.insert(movie.end(), lzmaAlone.begin(), lzmaAlone.begin() + 5);
        movie.insert(movie.end(), lzmaAlone.begin() + 13, lzmaAlone.end());
        return movie;
    }
};

const Payloads& payloads() {
    static const Payloads instance;
    return instance;
}

void loadMovie(benchmark::State& state, const Bytes& movie) {
    for (auto _ : state) {
        QuietHost host;
        ScriptPlayer player(host, "bench.lmv");
        for (size_t at = 0; at < movie.size(); at += kChunkBytes) {
            const size_t size = std::min<size_t>(kChunkBytes, movie.size() - at);
            player.pushData(movie.data() + at, static_cast<int32_t>(size));
        }
        player.streamDone(true);
        if (player.status() != LoadStatus::Ok || !player.allBytesPresent()) state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(player.dataLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(payloads().plain.size()));
}

void runTool(benchmark::State& state, const char* tool, const std::string& command) {
    if (std::system((std::string("command -v ") + tool + " > /dev/null").c_str()) != 0) {
        state.SkipWithError((std::string(tool) + " is not installed").c_str());
        return;
    }
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the tool failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(payloads().plain.size()));
}

void BM_LoadZlibMovie(benchmark::State& state) { loadMovie(state, payloads().cwsMovie()); }
void BM_ZlibFlate(benchmark::State& state) {
    runTool(state, "zlib-flate", "zlib-flate -uncompress < " + payloads().zlibFile.string() + " > /dev/null");
}
void BM_LoadLzmaMovie(benchmark::State& state) { loadMovie(state, payloads().zwsMovie()); }
void BM_XzLzmaAlone(benchmark::State& state) {
    runTool(state, "xz", "xz --format=lzma -d < " + payloads().lzmaFile.string() + " > /dev/null");
}

BENCHMARK(BM_LoadZlibMovie)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZlibFlate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadLzmaMovie)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XzLzmaAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
