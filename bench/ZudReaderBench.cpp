// The ZUD reader on packed files. A level whose only piece is one 1024 x 1024 DXT1 index stream,
// read for the DXT target, beside liblzma's raw decoder alone on the same stream (the target: at most
// 1.1 times its time); and a whole packed 1024 x 1024 DXT5 file (two streams, two endpoint images)
// read with no background workers and with four.
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdlib>
#include <vector>

#include "platform/os/SpinLock.h"
#include "player/core/workers/BackgroundThreadManager.h"
#include "render/stage3d/zud/ZudReader.h"
#include "tools/zudpack/pack/ZudPackJxr.h"
#include "tools/zudpack/pack/ZudPackWriter.h"

namespace {

constexpr int32_t kZudBenchLog2Side = 10;
constexpr size_t kZudBenchBlocks = (1u << (kZudBenchLog2Side - 2)) * (1u << (kZudBenchLog2Side - 2));

// The DXT1 colour indices of every block, compressible like real ones (a few repeating rows).
const std::vector<uint8_t>& zudBenchStream() {
    static const std::vector<uint8_t> stream = [] {
        std::vector<uint8_t> indices(kZudBenchBlocks * 4);
        uint32_t seed = 99;
        for (size_t i = 0; i < indices.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            indices[i] = static_cast<uint8_t>((seed >> 28) * 17 ^ (i % 64));
        }
        std::vector<uint8_t> packed;
        if (!zudpack::encodeLzma(indices, packed)) std::abort();
        return packed;
    }();
    return stream;
}

void putLength(std::vector<uint8_t>& out, uint64_t length) {
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
}

// A version 1 file of format 2, one level: the DXT set's index stream and no endpoint image; the other
// sets absent.
const std::vector<uint8_t>& zudBenchStreamFile() {
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> body = {2, kZudBenchLog2Side, kZudBenchLog2Side, 1};
        putLength(body, zudBenchStream().size());
        body.insert(body.end(), zudBenchStream().begin(), zudBenchStream().end());
        for (int piece = 0; piece < 1 + 3 + 3; ++piece) putLength(body, 0);
        std::vector<uint8_t> out = {'Z', 'U', 'D', 0, 0, 0, 0xff, 1};
        putLength(out, body.size());
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }();
    return file;
}

void BM_ZudStreamLevel(benchmark::State& state) {
    lumio::ZudReader reader({}, zudBenchStreamFile().data(), zudBenchStreamFile().size(), true);
    for (auto _ : state) {
        if (!reader.parse(lumio::ZudTarget::dxt)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(reader.output());
    }
}

void BM_ZudStreamLiblzmaAlone(benchmark::State& state) {
    const std::vector<uint8_t>& stream = zudBenchStream();
    std::vector<uint8_t> out(kZudBenchBlocks * 4);
    for (auto _ : state) {
        lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_stream decoder = LZMA_STREAM_INIT;
        if (lzma_properties_decode(&filters[0], nullptr, stream.data(), 5) != LZMA_OK ||
            lzma_raw_decoder(&decoder, filters) != LZMA_OK) {
            state.SkipWithError("liblzma refused");
        }
        std::free(filters[0].options);
        decoder.next_in = stream.data() + 5;
        decoder.avail_in = stream.size() - 5;
        decoder.next_out = out.data();
        decoder.avail_out = out.size();
        while (decoder.avail_out > 0 && lzma_code(&decoder, LZMA_RUN) == LZMA_OK && decoder.avail_in > 0) {
        }
        lzma_end(&decoder);
        benchmark::DoNotOptimize(out.data());
    }
}

const zudpack::PackedFile& zudBenchPackedFile() {
    static const zudpack::PackedFile file = [] {
        zudpack::PackSpec spec;
        spec.code = 4;
        spec.log2Width = kZudBenchLog2Side;
        spec.log2Height = kZudBenchLog2Side;
        spec.levels = 1;
        spec.absentLevels = {0, 1, 1, 1};  // the DXT set alone
        zudpack::PackedFile made;
        if (!zudpack::writeZud(spec, made)) std::abort();
        return made;
    }();
    return file;
}

void BM_ZudPackedDxt5(benchmark::State& state) {
    platform::SpinLock lock;
    lumio::BackgroundThreadManager pool(lock, 5);
    lumio::ZudReaderOwner owner;
    owner.workers = state.range(0) > 0 ? &pool : nullptr;
    const std::vector<uint8_t>& bytes = zudBenchPackedFile().bytes;
    lumio::ZudReader reader(owner, bytes.data(), bytes.size(), true);
    for (auto _ : state) {
        if (!reader.parse(lumio::ZudTarget::dxt)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(reader.output());
    }
}

}  // namespace

BENCHMARK(BM_ZudStreamLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZudStreamLiblzmaAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZudPackedDxt5)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
