// The ZUD reader on packed files. A level whose only piece is one 1024 x 1024 DXT1 index stream,
// read for the DXT target, beside liblzma's raw decoder alone on the same stream (the target: at most
// 1.1 times its time); and a whole packed 1024 x 1024 DXT5 file (two streams, two endpoint images,
// whose largest stream bounds the time with workers) read on the caller alone and with one and four
// background workers, and the same file's two endpoint images alone (each then in a decode process of
// its own).
#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdlib>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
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
        zudpack::PackRequest request;
        request.code = 4;
        request.log2Width = kZudBenchLog2Side;
        request.log2Height = kZudBenchLog2Side;
        request.levels = 1;
        request.absentLevels = {0, 1, 1, 1};  // the DXT set alone
        zudpack::PackedFile made;
        if (!zudpack::writeZud(request, made)) std::abort();
        return made;
    }();
    return file;
}

uint32_t readLength(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The packed file with its two index streams written empty: its DXT5 set is the two endpoint images
// alone (the set's pieces follow the 12-byte header and the 4 bytes of format, sides and levels:
// alpha indices, alpha endpoints, colour indices, colour endpoints).
const std::vector<uint8_t>& zudBenchImagesFile() {
    static const std::vector<uint8_t> file = [] {
        const std::vector<uint8_t>& packed = zudBenchPackedFile().bytes;
        std::vector<uint8_t> body(packed.begin() + 12, packed.begin() + 16);
        size_t at = 16;
        for (int piece = 0; piece < 4; ++piece) {
            const uint32_t length = readLength(packed, at);
            const bool image = piece % 2 == 1;
            putLength(body, image ? length : 0);
            if (image) body.insert(body.end(), packed.begin() + at + 4, packed.begin() + at + 4 + length);
            at += 4 + length;
        }
        body.insert(body.end(), packed.begin() + at, packed.end());
        std::vector<uint8_t> out(packed.begin(), packed.begin() + 8);
        putLength(out, body.size());
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }();
    return file;
}

// Reads bytes for the DXT target on the caller alone (range 0) or with that many background workers,
// whose threads run inside the process heap.
void readZudWithWorkers(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    static const bool heapMade = [] {
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeapSettings settings;
        settings.startPages = 16;
        return pelgc::GCHeap::init(settings) != nullptr;
    }();
    if (!heapMade) state.SkipWithError("no heap");
    platform::SpinLock lock;
    // The pool never lends its last worker: one more than the workers the reader may take.
    lumio::BackgroundThreadManager pool(lock, static_cast<int32_t>(state.range(0) + 1));
    lumio::ZudReaderOwner owner;
    owner.workers = state.range(0) > 0 ? &pool : nullptr;
    if (state.range(0) > 0 && pool.workerCount() != state.range(0) + 1) state.SkipWithError("workers did not start");
    lumio::ZudReader reader(owner, bytes.data(), bytes.size(), true);
    for (auto _ : state) {
        if (!reader.parse(lumio::ZudTarget::dxt)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(reader.output());
    }
}

void BM_ZudPackedDxt5(benchmark::State& state) { readZudWithWorkers(state, zudBenchPackedFile().bytes); }
void BM_ZudEndpointImages(benchmark::State& state) { readZudWithWorkers(state, zudBenchImagesFile()); }

}  // namespace

BENCHMARK(BM_ZudStreamLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZudStreamLiblzmaAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZudPackedDxt5)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZudEndpointImages)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
