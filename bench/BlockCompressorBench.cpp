// DXT1 and DXT5 compression of a 1024 x 1024 image on one thread against libsquish's range fit (its
// fastest fit; the goal: equal time and a PSNR within 1 dB of it). The PSNR of each, decoded by
// libsquish, is reported as a counter. Debian's libsquish compresses on OpenMP threads: the program
// keeps them to one, so that both encoders run on one thread.
#include <benchmark/benchmark.h>
#include <omp.h>
#include <squish.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/stage3d/TextureBlockCompressor.h"

namespace {

constexpr int32_t kCompressBenchSide = 1024;

// A picture-like image: smooth waves with some grain, alpha varying slowly. Bytes B, G, R, A.
const std::vector<uint8_t>& compressBenchBgra() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> made(static_cast<size_t>(kCompressBenchSide) * kCompressBenchSide * 4);
        uint32_t seed = 99;
        for (int32_t y = 0; y < kCompressBenchSide; ++y) {
            for (int32_t x = 0; x < kCompressBenchSide; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const double grain = static_cast<double>(seed >> 28) - 8;
                uint8_t* p = &made[(static_cast<size_t>(y) * kCompressBenchSide + x) * 4];
                const auto wave = [&](double v) {
                    return static_cast<uint8_t>(std::clamp(127.5 + 110 * std::sin(v) + grain, 0.0, 255.0));
                };
                p[0] = wave(x * 0.031);
                p[1] = wave(y * 0.023 + x * 0.007);
                p[2] = wave((x - y) * 0.017);
                p[3] = wave(x * 0.004 + y * 0.002);
            }
        }
        return made;
    }();
    return pixels;
}

// The same pixels in libsquish's order R, G, B, A; opaque for DXT1, which libsquish would otherwise
// encode with a transparent entry wherever alpha is below 128.
const std::vector<uint8_t>& compressBenchRgba(bool opaque) {
    static const std::vector<uint8_t> pixels[2] = {[] {
        std::vector<uint8_t> made = compressBenchBgra();
        for (size_t i = 0; i < made.size(); i += 4) std::swap(made[i], made[i + 2]);
        return made;
    }(), [] {
        std::vector<uint8_t> made = compressBenchBgra();
        for (size_t i = 0; i < made.size(); i += 4) std::swap(made[i], made[i + 2]), made[i + 3] = 255;
        return made;
    }()};
    return pixels[opaque ? 1 : 0];
}

double compressBenchPsnr(const std::vector<uint8_t>& blocks, int flags) {
    const bool withAlpha = (flags & squish::kDxt5) != 0;
    const std::vector<uint8_t>& source = compressBenchRgba(!withAlpha);
    std::vector<uint8_t> decoded(source.size());
    squish::DecompressImage(decoded.data(), kCompressBenchSide, kCompressBenchSide, blocks.data(), flags);
    double error = 0;
    size_t samples = 0;
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (i % 4 == 3 && !withAlpha) continue;
        const double d = static_cast<double>(decoded[i]) - source[i];
        error += d * d;
        ++samples;
    }
    return 10 * std::log10(255.0 * 255.0 * static_cast<double>(samples) / error);
}

void BM_CompressBlocks(benchmark::State& state) {
    const int32_t code = static_cast<int32_t>(state.range(0));
    std::vector<uint8_t> blocks;
    for (auto _ : state) {
        (void)lumio::compressBlocks(compressBenchBgra().data(), kCompressBenchSide, kCompressBenchSide,
                                    kCompressBenchSide * 4, code, blocks, nullptr);
        benchmark::DoNotOptimize(blocks.data());
    }
    state.counters["psnr"] = compressBenchPsnr(blocks, code == 5 ? squish::kDxt5 : squish::kDxt1);
    state.SetItemsProcessed(state.iterations() * kCompressBenchSide * kCompressBenchSide);
}

void BM_LibsquishRangeFit(benchmark::State& state) {
    const int flags = (state.range(0) == 5 ? squish::kDxt5 : squish::kDxt1) | squish::kColourRangeFit;
    std::vector<uint8_t> blocks(
        static_cast<size_t>(squish::GetStorageRequirements(kCompressBenchSide, kCompressBenchSide, flags)));
    for (auto _ : state) {
        squish::CompressImage(compressBenchRgba(state.range(0) != 5).data(), kCompressBenchSide, kCompressBenchSide, blocks.data(), flags);
        benchmark::DoNotOptimize(blocks.data());
    }
    state.counters["psnr"] = compressBenchPsnr(blocks, flags);
    state.SetItemsProcessed(state.iterations() * kCompressBenchSide * kCompressBenchSide);
}

}  // namespace

BENCHMARK(BM_CompressBlocks)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibsquishRangeFit)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
int main(int argc, char** argv) {
    omp_set_num_threads(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
