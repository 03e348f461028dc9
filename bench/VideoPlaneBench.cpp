// The software video planes' YUV to RGB conversion of a 1920 x 1080 4:2:0 frame: on one thread, in row
// bands on a worker pool of four processors (three workers and the caller), and libswscale's sws_scale
// of the same planes into the same 32-bit layout beside them.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/SpinLock.h"
#include "player/core/workers/BackgroundThreadManager.h"
#include "render/bitmap/VideoPlaneRows.h"
#include "render/bitmap/YuvToRgb.h"

namespace lumio {
namespace {

// Times three ways of turning the same YUV frame into 32-bit pixels. Each benchmark builds its own
// BenchFrame before its timed loop, and the fixed seed gives all three identical planes. Each pass
// overwrites the same pixel buffer, so no frame allocation enters the timing. The banded run also
// needs the process heap set up before its pool exists and torn down after the pool has gone.
constexpr int32_t kFrameWidth = 1920;
constexpr int32_t kFrameHeight = 1080;

struct BenchFrame {
    // Members initialise in declaration order, so y must stay ahead of pixels and u ahead of v,
    // whose sizes are read from them. Luma takes 1920 * 1080 = 2073600 bytes and each chroma plane
    // a quarter of that, 518400.
    std::vector<uint8_t> y = std::vector<uint8_t>(static_cast<size_t>(kFrameWidth * kFrameHeight));
    std::vector<uint8_t> u = std::vector<uint8_t>(static_cast<size_t>(kFrameWidth * kFrameHeight / 4));
    std::vector<uint8_t> v = std::vector<uint8_t>(u.size());
    std::vector<uint32_t> pixels = std::vector<uint32_t>(y.size());

    BenchFrame() {
        std::mt19937 random(1080);
        for (auto* plane : {&y, &u, &v}) {
            for (uint8_t& code : *plane) code = static_cast<uint8_t>(random());
        }
    }
    // The result only points into this frame's vectors, so the frame must outlive it.
    [[nodiscard]] YuvPlanes planes() const {
        return {y.data(), u.data(), v.data(), kFrameWidth, kFrameWidth / 2, kFrameWidth / 2, kFrameWidth, kFrameHeight};
    }
};

void BM_YuvToRgbOneThread(benchmark::State& state) {
    BenchFrame frame;
    const YuvConversionTable table = YuvConversionTable::make(YuvMatrix::kBt601, false);
    for (auto _ : state) {
        convertYuvRows(frame.planes(), table, reinterpret_cast<uint8_t*>(frame.pixels.data()), kFrameWidth * 4, 0,
                       kFrameHeight);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(BM_YuvToRgbOneThread)->Unit(benchmark::kMillisecond);

void BM_YuvToRgbBandedOnPool(benchmark::State& state) {
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeapSettings settings;
    settings.startPages = 16;
    (void)pelgc::GCHeap::init(settings);
    {
        // The inner scope destroys the pool and then the lock it was given before GCHeap::destroy
        // runs below it.
        platform::SpinLock reservations;
        BackgroundThreadManager pool(reservations, 4);
        BenchFrame frame;
        const YuvConversionTable table = YuvConversionTable::make(YuvMatrix::kBt601, false);
        for (auto _ : state) {
            (void)VideoPlaneRows::convert(&pool, frame.planes(), table, reinterpret_cast<uint8_t*>(frame.pixels.data()),
                                          kFrameWidth * 4, 0, kFrameHeight);
            benchmark::DoNotOptimize(frame.pixels.data());
        }
    }
    (void)pelgc::GCHeap::destroy();
}
// Wall time is reported because the caller's processor time would leave out the bands converted on
// the workers.
BENCHMARK(BM_YuvToRgbBandedOnPool)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SwscaleYuvToBgra(benchmark::State& state) {
    BenchFrame frame;
    // Source and destination sizes are equal, so the call converts without resizing.
    SwsContext* context = sws_getContext(kFrameWidth, kFrameHeight, AV_PIX_FMT_YUV420P, kFrameWidth, kFrameHeight,
                                         AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* source[] = {frame.y.data(), frame.u.data(), frame.v.data()};
    const int sourceStrides[] = {kFrameWidth, kFrameWidth / 2, kFrameWidth / 2};
    uint8_t* destination[] = {reinterpret_cast<uint8_t*>(frame.pixels.data())};
    const int destinationStrides[] = {kFrameWidth * 4};
    for (auto _ : state) {
        sws_scale(context, source, sourceStrides, 0, kFrameHeight, destination, destinationStrides);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    sws_freeContext(context);
}
BENCHMARK(BM_SwscaleYuvToBgra)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio
