// A 1280 x 720 4:2:0 frame to 32-bit pixels: the video decoders' row converter on one thread beside
// libyuv's I420ToARGB and H420ToARGB on the same planes (goal: at most twice libyuv's time).
#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

#include <cstdint>
#include <random>
#include <vector>

#include "media/video/YuvConverters.h"

namespace {

constexpr int kBenchWidth = 1280;
constexpr int kBenchHeight = 720;

struct BenchFrame {
    std::vector<uint8_t> y = std::vector<uint8_t>(size_t(kBenchWidth) * kBenchHeight);
    std::vector<uint8_t> u = std::vector<uint8_t>(size_t(kBenchWidth / 2) * (kBenchHeight / 2));
    std::vector<uint8_t> v = std::vector<uint8_t>(u.size());
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kBenchWidth) * kBenchHeight * 4);

    BenchFrame() {
        std::mt19937 random(3);
        for (auto& s : y) s = uint8_t(random());
        for (size_t i = 0; i < u.size(); ++i) {
            u[i] = uint8_t(random());
            v[i] = uint8_t(random());
        }
    }
};

void ours(benchmark::State& state, int32_t colorSpace) {
    BenchFrame frame;
    const lumio::YuvCoefficients coefficients = lumio::yuvCoefficients(lumio::videoColorMatrix(colorSpace, false));
    const lumio::YuvFrame planes{frame.y.data(), frame.u.data(), frame.v.data(), nullptr, kBenchWidth,
                                 kBenchWidth / 2, kBenchWidth / 2, 0, kBenchWidth, kBenchHeight};
    const lumio::ArgbRows target{frame.pixels.data(), kBenchWidth * 4};
    for (auto _ : state) {
        lumio::convertYUVStripe(coefficients, planes, target, 0, kBenchHeight);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchWidth * kBenchHeight);
}

void reference(benchmark::State& state, const libyuv::YuvConstants* constants) {
    BenchFrame frame;
    for (auto _ : state) {
        libyuv::I420ToARGBMatrix(frame.y.data(), kBenchWidth, frame.u.data(), kBenchWidth / 2, frame.v.data(),
                                 kBenchWidth / 2, frame.pixels.data(), kBenchWidth * 4, constants, kBenchWidth,
                                 kBenchHeight);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchWidth * kBenchHeight);
}

void BM_Bt601Frame_Ours(benchmark::State& state) { ours(state, 0); }
void BM_Bt601Frame_Libyuv(benchmark::State& state) { reference(state, &libyuv::kYuvI601Constants); }
void BM_Bt709Frame_Ours(benchmark::State& state) { ours(state, 1); }
void BM_Bt709Frame_Libyuv(benchmark::State& state) { reference(state, &libyuv::kYuvH709Constants); }

BENCHMARK(BM_Bt601Frame_Ours);
BENCHMARK(BM_Bt601Frame_Libyuv);
BENCHMARK(BM_Bt709Frame_Ours);
BENCHMARK(BM_Bt709Frame_Libyuv);

}  // namespace
