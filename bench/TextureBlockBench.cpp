// Software decoding of a 2048 x 2048 level of texture blocks: DXT5 beside libsquish's DecompressImage
// on the same blocks (the target: at most 1.2 times its time), and ETC2 RGBA and PVRTC 4-bit reported
// beside them. Debian's libsquish decodes on OpenMP threads; run with OMP_NUM_THREADS=1 to set it
// beside our single-threaded decoder.
#include <benchmark/benchmark.h>
#include <squish.h>

#include <cstdint>
#include <vector>

#include "render/codecs/DxtBlocks.h"
#include "render/codecs/EtcBlocks.h"
#include "render/codecs/PvrtcBlocks.h"

namespace {

constexpr int32_t kTextureBenchSide = 2048;

const std::vector<uint8_t>& textureBenchBlocks() {
    static const std::vector<uint8_t> bytes = [] {
        std::vector<uint8_t> made(static_cast<size_t>(kTextureBenchSide) * kTextureBenchSide);  // one byte a pixel
        uint32_t seed = 12345;
        for (uint8_t& b : made) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<uint8_t>(seed >> 24);
        }
        return made;
    }();
    return bytes;
}

void BM_Dxt5Decode(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kTextureBenchSide) * kTextureBenchSide);
    for (auto _ : state) {
        lumio::decodeDxt5Blocks(textureBenchBlocks().data(), pixels.data(), kTextureBenchSide, kTextureBenchSide);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_Dxt5Libsquish(benchmark::State& state) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kTextureBenchSide) * kTextureBenchSide * 4);
    for (auto _ : state) {
        squish::DecompressImage(rgba.data(), kTextureBenchSide, kTextureBenchSide, textureBenchBlocks().data(),
                                squish::kDxt5);
        benchmark::DoNotOptimize(rgba.data());
    }
}

void BM_Etc2RgbaDecode(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kTextureBenchSide) * kTextureBenchSide);
    for (auto _ : state) {
        lumio::decodeEtc2Blocks(textureBenchBlocks().data(), pixels.data(), kTextureBenchSide, kTextureBenchSide, true);
        benchmark::DoNotOptimize(pixels.data());
    }
}

void BM_PvrtcDecode(benchmark::State& state) {
    std::vector<uint32_t> pixels(static_cast<size_t>(kTextureBenchSide) * kTextureBenchSide);
    const size_t blockBytes = static_cast<size_t>(kTextureBenchSide) * kTextureBenchSide / 2;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumio::decodePvrtcBlocks(textureBenchBlocks().data(), pixels.data(), kTextureBenchSide,
                                                          kTextureBenchSide, false, blockBytes));
    }
}

BENCHMARK(BM_Dxt5Decode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Dxt5Libsquish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Etc2RgbaDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PvrtcDecode)->Unit(benchmark::kMillisecond);

}  // namespace
