// The bitmap filters on a 1920 x 1080 picture, in Mpixel/s, beside ImageMagick on the same picture (run
// as a process: its figure minus the same process copying the file is the filter's own cost): the blur
// at quality 1 and 3 and amounts 4 and 32 against -blur and against -morphology Convolve with the same
// box per pass, a drop shadow, and the colour matrix against -color-matrix. Ours run on one thread and
// with the background workers; ImageMagick with one thread (defaultThreads:0) and with its default threads.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/os/SpinLock.h"
#include "base/workers/BackgroundThreadManager.h"
#include "render/filters/BoxBlur.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/NativeColorMatrixFilter.h"
#include "render/filters/NativeDropShadowFilter.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {
namespace {

// Times filters over one synthetic picture in two ways. The in-process benchmarks configure a
// filter and pass it to runFilter, which prepares the surfaces and times applyFilter alone. The
// ImageMagick ones compose an operation string for runImageMagick, which times a whole process,
// with its start, file reading and file writing. Both runners generate the picture from the same
// seed and derive their rate from its pixel count, so the figures share a unit.
constexpr int32_t kFiltersBenchWidth = 1920;
constexpr int32_t kFiltersBenchHeight = 1080;
constexpr double kFiltersBenchPixels = double{kFiltersBenchWidth} * kFiltersBenchHeight;

// Shapes with soft edges and grain over a transparent field, premultiplied.
std::vector<uint32_t> filtersBenchPicture() {
    std::vector<uint32_t> words(static_cast<size_t>(kFiltersBenchWidth) * kFiltersBenchHeight);
    std::mt19937 random(1080);
    for (int32_t y = 0; y < kFiltersBenchHeight; ++y) {
        for (int32_t x = 0; x < kFiltersBenchWidth; ++x) {
            // Blocks of 160 x 120 form diagonal bands, two of every three opaque. Pixel (200, 0)
            // gives 1 + 0 and is inside; (200, 250) gives 1 + 2 = 3 and is outside.
            const bool inside = ((x / 160) + (y / 120)) % 3 != 0;
            // Outside the blocks alpha runs from 0 to 63: at (10, 5) it is 85 & 63 = 21.
            const uint32_t alpha = inside ? 255 : static_cast<uint32_t>((x * 7 + y * 3) & 0x3f);
            // Capping at alpha keeps the colour premultiplied, where no channel may exceed alpha.
            // With alpha 21 and v = 10, the grain gives 10 to 25, and anything above 21 becomes
            // 21.
            auto channel = [&](uint32_t v) { return std::min<uint32_t>(alpha, (v + (random() & 15)) & 0xff); };
            words[static_cast<size_t>(y) * kFiltersBenchWidth + x] = alpha << 24 | channel(x) << 16 | channel(y) << 8 | channel(x ^ y);
        }
    }
    return words;
}

// Makes a surface and fills it from the top left corner of words; pixels beyond the picture, or
// all of them when words is null, become 0. Returns null if the surface cannot be locked.
std::unique_ptr<MemoryBitmapSurface> filtersBenchSurface(int32_t width, int32_t height, const std::vector<uint32_t>* words) {
    auto surface = MemoryBitmapSurface::create(width, height, static_cast<uint32_t>(SurfaceFormat::Argb32));
    if (!surface->lock()) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        // Rows are found through rowBytes, since a surface's stride need not equal width times 4.
        auto* row = reinterpret_cast<uint32_t*>(surface->lockedBits() + static_cast<ptrdiff_t>(y) * surface->rowBytes());
        for (int32_t x = 0; x < width; ++x)
            row[x] = words != nullptr && x < kFiltersBenchWidth && y < kFiltersBenchHeight ? (*words)[static_cast<size_t>(y) * kFiltersBenchWidth + x] : 0;
    }
    surface->unlock();
    return surface;
}

// The process heap (the workers' threads live in it) and a pool of the machine's processors.
class FiltersBenchPool final : public FilterHost {
public:
    FiltersBenchPool() {
        // The order matters: the instance lock comes first, then the heap, and only then the
        // manager whose threads need that heap.
        pelgc::GCHeap::initInstanceLock();
        pelgc::GCHeapSettings settings;
        settings.startPages = 16;
        (void)pelgc::GCHeap::init(settings);
        pool_ = std::make_unique<BackgroundThreadManager>(lock_, static_cast<int>(std::thread::hardware_concurrency()));
    }
    [[nodiscard]] BackgroundThreadManager* backgroundWorkers() const override { return pool_.get(); }

private:
    // Declared before pool_, so it is constructed earlier and destroyed later than the manager
    // that is built on it.
    platform::SpinLock lock_;
    std::unique_ptr<BackgroundThreadManager> pool_;
};

const FilterHost& filtersBenchHost(bool workers) {
    if (!workers) return defaultFilterHost();
    // Built at the first request for workers and kept until the process ends. Single-threaded runs
    // never start the heap, and later runs find the threads ready.
    static FiltersBenchPool pool;
    return pool;
}

// Prepares source, bounds and target once, then repeats the same call. The call holds plain
// pointers to both surfaces, so their owners stay in this scope until the loop is done.
void runFilter(benchmark::State& state, const NativeBitmapFilter& filter, bool workers) {
    static const std::vector<uint32_t> picture = filtersBenchPicture();
    auto source = filtersBenchSurface(kFiltersBenchWidth, kFiltersBenchHeight, &picture);
    FilterApply call;
    call.source = source.get();
    call.sourceRect = {0, kFiltersBenchWidth, 0, kFiltersBenchHeight};
    call.sourceBounds = call.sourceRect;
    call.host = &filtersBenchHost(workers);
    // computeBounds fills targetRect, which must be known before the target is allocated, as a
    // filter may write outside the source rectangle. A range from -6 to 1926, for example, needs
    // 1932 columns.
    if (!filter.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {})) state.SkipWithError("bounds");
    auto target = filtersBenchSurface(call.targetRect.xmax - call.targetRect.xmin, call.targetRect.ymax - call.targetRect.ymin, nullptr);
    call.target = target.get();
    for (auto _ : state) {
        if (!filter.applyFilter(call)) state.SkipWithError("apply failed");
    }
    // The counter is multiplied by the iterations and divided by the time. One iteration counts
    // 2.0736 Mpixel, so 10 ms each would show about 207 Mpixel/s. Source pixels count, even where
    // the target is larger.
    state.counters["Mpixel/s"] = benchmark::Counter(kFiltersBenchPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Blur(benchmark::State& state) {
    NativeBlurFilter blur;
    blur.setBlurX(static_cast<double>(state.range(1)));
    blur.setBlurY(static_cast<double>(state.range(1)));
    blur.setQuality(static_cast<int32_t>(state.range(0)));
    runFilter(state, blur, state.range(2) != 0);
}
// The product gives eight runs. Real time is measured because processor time of the calling thread
// would leave out what the workers do.
BENCHMARK(BM_Blur)->ArgNames({"quality", "amount", "workers"})->ArgsProduct({{1, 3}, {4, 32}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DropShadow(benchmark::State& state) {
    NativeDropShadowFilter shadow;
    runFilter(state, shadow, state.range(0) != 0);
}
BENCHMARK(BM_DropShadow)->ArgName("workers")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorMatrix(benchmark::State& state) {
    // A sepia-like mix: the integer path; with a coefficient of 16, the float path.
    NativeColorMatrixFilter matrix;
    // Four rows of five, for red, green, blue and alpha; the last row leaves alpha as it is. A
    // straight colour of 200, 100, 50 gets red 78 + 77 + 9.5 = 164.5.
    NativeColorMatrixFilter::Matrix m{0.39f, 0.77f, 0.19f, 0, 0, 0.35f, 0.69f, 0.17f, 0, 0, 0.27f, 0.53f, 0.13f, 0, 0, 0, 0, 0, 1, 0};
    if (state.range(0) != 0) m[0] = 16.0f;
    matrix.setMatrix(m);
    runFilter(state, matrix, state.range(1) != 0);
}
BENCHMARK(BM_ColorMatrix)->ArgNames({"float", "workers"})->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// ImageMagick on the same picture (straight colour as the file holds it).
void runImageMagick(benchmark::State& state, const std::string& operation, bool oneThread) {
    static const std::vector<uint32_t> picture = filtersBenchPicture();
    const std::filesystem::path in = std::filesystem::temp_directory_path() / "lumio_filters_bench.rgba";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "lumio_filters_bench_out.rgba";
    {
        // The stream lives in a block of its own, so the file is flushed and closed before the
        // command reads it.
        std::ofstream file(in, std::ios::binary);
        for (uint32_t word : picture) {
            // Reorders an ARGB word into the bytes R, G, B, A: 0x80402010 is written as 40 20 10
            // 80.
            const char rgba[4] = {static_cast<char>(word >> 16), static_cast<char>(word >> 8), static_cast<char>(word),
                                  static_cast<char>(word >> 24)};
            file.write(rgba, 4);
        }
    }
    // Raw rgba data has no header, so the command must state the size and depth itself.
    const std::string size = std::to_string(kFiltersBenchWidth) + "x" + std::to_string(kFiltersBenchHeight);
    const std::string command = std::string("/usr/bin/convert") + (oneThread ? " -limit thread 1" : "") + " -size " + size +
                                " -depth 8 rgba:" + in.string() + " " + operation + " -depth 8 rgba:" + out.string();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
    state.counters["Mpixel/s"] = benchmark::Counter(kFiltersBenchPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

// The box of our blur for an amount, as a one-row kernel, `passes` times per axis.
std::string boxConvolution(double amount, int32_t passes) {
    BoxBlurParams p;
    if (!boxBlurParams(kFiltersBenchHeight, amount, p)) return "";
    const double w = p.totalWeight();
    std::string row;
    // The kernel has 2 * fullCount + 1 taps; the outermost two take endWeight and the rest
    // fullWeight. With fullCount 2 that is five taps: end, full, full, full, end. Dividing by w
    // makes each a share of the total.
    for (int32_t i = -p.fullCount; i <= p.fullCount; ++i) {
        const double weight = (i == -p.fullCount || i == p.fullCount) ? p.endWeight / w : p.fullWeight() / w;
        row += (row.empty() ? "" : ",") + std::to_string(weight);
    }
    const std::string side = std::to_string(2 * p.fullCount + 1);
    // Samples beyond the border repeat the nearest edge pixel.
    std::string ops = "-virtual-pixel edge";
    // A box is separable, so row passes followed by column passes give the square box: for five
    // taps, 10 samples per pixel and pass instead of 25.
    for (int32_t k = 0; k < passes; ++k) ops += " -morphology Convolve '" + side + "x1:" + row + "'";
    for (int32_t k = 0; k < passes; ++k) ops += " -morphology Convolve '1x" + side + ":" + row + "'";
    return ops;
}

// The test is inverted because the argument is named defaultThreads: 0 asks for the one-thread
// limit.
void BM_ImageMagickCopyOnly(benchmark::State& state) { runImageMagick(state, "", state.range(0) == 0); }
BENCHMARK(BM_ImageMagickCopyOnly)->ArgName("defaultThreads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ImageMagickBlur(benchmark::State& state) {
    // A Gaussian of about the box's spread: sigma amount / 2 per pass, grown by the square root of passes.
    const double sigma = state.range(1) / 2.0 * std::sqrt(static_cast<double>(state.range(0)));
    // Radius 0 lets ImageMagick choose the kernel size from sigma. The channel setting includes
    // alpha in the blur.
    runImageMagick(state, "-channel RGBA -blur 0x" + std::to_string(sigma), state.range(2) == 0);
}
BENCHMARK(BM_ImageMagickBlur)->ArgNames({"quality", "amount", "defaultThreads"})->ArgsProduct({{1, 3}, {4, 32}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ImageMagickBoxConvolve(benchmark::State& state) {
    runImageMagick(state, "-channel RGBA " + boxConvolution(static_cast<double>(state.range(1)), static_cast<int32_t>(state.range(0))),
                   state.range(2) == 0);
}
BENCHMARK(BM_ImageMagickBoxConvolve)->ArgNames({"quality", "amount", "defaultThreads"})->ArgsProduct({{1, 3}, {4, 32}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

void BM_ImageMagickColorMatrix(benchmark::State& state) {
    // The same mix as our matrix before its first coefficient is replaced, so it compares with the
    // float:0 runs. ImageMagick's fourth row and column stand for black and the fifth for alpha,
    // so the lower rows are identity.
    runImageMagick(state, "-channel RGBA -color-matrix '6x6: 0.39 0.77 0.19 0 0 0 0.35 0.69 0.17 0 0 0 0.27 0.53 0.13 0 0 0 "
                          "0 0 0 1 0 0 0 0 0 0 1 0 0 0 0 0 0 1'",
                   state.range(0) == 0);
}
BENCHMARK(BM_ImageMagickColorMatrix)->ArgName("defaultThreads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace lumio
