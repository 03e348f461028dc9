// 4:2:0 frames to 32-bit pixels, 1280 x 720 and 1920 x 1080: the YUV row converter of the video
// decoders and software video planes on one thread (goal: at most twice libyuv's time) and in row
// bands on a worker pool of four processors (three workers and the caller), beside libyuv's
// I420ToARGBMatrix and libswscale's sws_scale of the same planes into the same layout.
#include <benchmark/benchmark.h>
#include <libyuv/convert_argb.h>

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
#include "base/workers/BackgroundThreadManager.h"
#include "render/bitmap/VideoPlaneRows.h"
#include "render/bitmap/YuvToRgb.h"

namespace lumio {
namespace {

// Random codes: every clipping corner is met.
struct BenchFrame {
    // The members are initialised in the order declared here, and the plane sizes build on one
    // another: width and height, then y, u, v and pixels. Moving one up would size it from a value
    // not yet set.
    int32_t width;
    int32_t height;
    std::vector<uint8_t> y, u, v;
    std::vector<uint32_t> pixels;

    // Takes the frame size from the benchmark's two arguments. At 1280 x 720, y and pixels get
    // 921,600 entries, and u and v a quarter of that, 230,400 = 640 x 360. Width and height must
    // be even for the halved planes to fit.
    explicit BenchFrame(const benchmark::State& state)
        : width(static_cast<int32_t>(state.range(0))),
          height(static_cast<int32_t>(state.range(1))),
          y(static_cast<size_t>(width) * height),
          u(y.size() / 4),
          v(u.size()),
          pixels(y.size()) {
        // The fixed seed gives the converters the same picture for a given size.
        std::mt19937 random(1080);
        for (auto* plane : {&y, &u, &v}) {
            for (uint8_t& code : *plane) code = static_cast<uint8_t>(random());
        }
    }
    [[nodiscard]] YuvPlanes planes() const {
        // The planes have no padding, so the strides equal the row widths, halved for chroma. The
        // result points into this frame, which must outlive it.
        return {y.data(), u.data(), v.data(), width, width / 2, width / 2, width, height};
    }
    [[nodiscard]] uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    // Items are pixels, so rates can be compared across the two frame sizes.
    void count(benchmark::State& state) const { state.SetItemsProcessed(state.iterations() * width * height); }
};

void frameSizes(benchmark::internal::Benchmark* bench) {
    bench->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);
}

void BM_YuvToRgbOneThread(benchmark::State& state, YuvMatrix matrix) {
    BenchFrame frame(state);
    // Computed once, outside the timed loop; the figure covers the row conversion alone.
    const YuvCoefficients coefficients = yuvCoefficients(yuvDecodingMatrix(matrix, false));
    for (auto _ : state) {
        convertYuvRows(coefficients, frame.planes(), {frame.bytes(), frame.width * 4}, 0, frame.height);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    frame.count(state);
}
BENCHMARK_CAPTURE(BM_YuvToRgbOneThread, Bt601, YuvMatrix::kBt601)->Apply(frameSizes);
BENCHMARK_CAPTURE(BM_YuvToRgbOneThread, Bt709, YuvMatrix::kBt709)->Apply(frameSizes);

void BM_YuvToRgbBandedOnPool(benchmark::State& state) {
    // The heap is set up before the pool exists and destroyed after it: the inner block ends the
    // lives of the pool and the frame before destroy() runs. This repeats for each run of the
    // benchmark.
    pelgc::GCHeap::initInstanceLock();
    pelgc::GCHeapSettings settings;
    settings.startPages = 16;
    (void)pelgc::GCHeap::init(settings);
    {
        platform::SpinLock reservations;
        BackgroundThreadManager pool(reservations, 4);
        BenchFrame frame(state);
        const YuvCoefficients coefficients = yuvCoefficients(yuvDecodingMatrix(YuvMatrix::kBt601, false));
        for (auto _ : state) {
            (void)VideoPlaneRows::convert(&pool, frame.planes(), coefficients, {frame.bytes(), frame.width * 4}, 0,
                                          frame.height);
            benchmark::DoNotOptimize(frame.pixels.data());
        }
        frame.count(state);
    }
    (void)pelgc::GCHeap::destroy();
}
// Wall time, because the calling thread's CPU time would miss the bands converted by the workers.
BENCHMARK(BM_YuvToRgbBandedOnPool)->Apply(frameSizes)->UseRealTime();

void BM_LibyuvI420ToArgb(benchmark::State& state, const libyuv::YuvConstants* constants) {
    BenchFrame frame(state);
    for (auto _ : state) {
        // libyuv names ARGB by the 32-bit word; in little-endian memory the bytes lie as B, G, R,
        // A, the layout asked of swscale below as BGRA.
        libyuv::I420ToARGBMatrix(frame.y.data(), frame.width, frame.u.data(), frame.width / 2, frame.v.data(),
                                 frame.width / 2, frame.bytes(), frame.width * 4, constants, frame.width, frame.height);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    frame.count(state);
}
// In libyuv's naming, I601 and H709 are the limited-range BT.601 and BT.709 matrices.
BENCHMARK_CAPTURE(BM_LibyuvI420ToArgb, Bt601, &libyuv::kYuvI601Constants)->Apply(frameSizes);
BENCHMARK_CAPTURE(BM_LibyuvI420ToArgb, Bt709, &libyuv::kYuvH709Constants)->Apply(frameSizes);

void BM_SwscaleYuvToBgra(benchmark::State& state) {
    BenchFrame frame(state);
    // Source and destination have the same size, so there is nothing to scale and the cheap point
    // filter will do. The context is made once and reused by the loop, which keeps its setup out
    // of the time.
    SwsContext* context = sws_getContext(frame.width, frame.height, AV_PIX_FMT_YUV420P, frame.width, frame.height,
                                         AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* source[] = {frame.y.data(), frame.u.data(), frame.v.data()};
    const int sourceStrides[] = {frame.width, frame.width / 2, frame.width / 2};
    uint8_t* destination[] = {frame.bytes()};
    const int destinationStrides[] = {frame.width * 4};
    for (auto _ : state) {
        // Passes the whole frame as one slice, starting at row 0.
        sws_scale(context, source, sourceStrides, 0, frame.height, destination, destinationStrides);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
    sws_freeContext(context);
    frame.count(state);
}
BENCHMARK(BM_SwscaleYuvToBgra)->Apply(frameSizes);

}  // namespace
}  // namespace lumio
