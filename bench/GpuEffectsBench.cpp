// GPU filter passes and glyph batching on a 960 x 640 frame: the blur and glow through GL passes
// beside the CPU filters and ImageMagick's -blur of the same picture and radius (a process), a
// text-heavy frame through the glyph atlas beside the same text through the text run cache, with
// draw calls and uploaded bytes per frame, and a frame of text fields drawn by the GPU render walk
// beside the same tree rasterised.
#include <benchmark/benchmark.h>

#include "GpuBenchHost.h"
#include "render/filters/NativeBlurFilter.h"
#include "render/filters/ShadowKinds.h"
#include "render/gpu/BitmapSurface.h"
#include "render/gpu/gl/GLTextureRef.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLGPUDisplayContext.h"
#include "render/gpu/renderer/GLRenderInterface.h"
#include "render/gpu/renderer/GLRenderTargets.h"
#include "render/gpu/renderer/GPUBlurEffect.h"
#include "render/gpu/renderer/GPUDropShadowEffect.h"
#include "render/gpu/renderer/GPUTextRunCache.h"
#include "render/gpu/renderer/GlyphAtlas.h"

#if defined(MOVIE_DRAWING)
#include "display/list/ChildList.h"
#include "display/render/RenderWalk.h"
#include "display/render/UpdateWalk.h"
#include "player/movie/display/MovieNodeContent.h"
#include "display/render/gpu/GPURenderWalk.h"
#include "render/software/Rasterizer.h"
#include "tests/display/list/TreeTestHost.h"
#include "tests/player/movie/MovieFixtures.h"
#include "tests/render/gpu/renderer/support/EmbeddedFontField.h"
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lumio {
namespace {

// Measures filter passes, text frames and trees of text fields at one frame size, so that compared
// runs cover the same pixels. A GPU benchmark opens an EffectsDevice, skips itself if that fails,
// and ends each timed pass with Finish. The filter runs share effectsPicture as input; the text
// runs share BenchGlyphs and its glyphAt, so atlas and run cache draw the same lines. The GPU
// frame benchmarks draw one frame before they reset the GL counters, which keeps first-time
// uploads out of the averages.
constexpr int32_t kEffectsWidth = 960;
constexpr int32_t kEffectsHeight = 640;
constexpr double kEffectsPixels = double{kEffectsWidth} * kEffectsHeight;

// Tiles of opaque colour and translucent gaps, premultiplied ARGB, top row first.
std::vector<uint32_t> effectsPicture() {
    std::vector<uint32_t> words(static_cast<size_t>(kEffectsWidth * kEffectsHeight));
    for (int32_t y = 0; y < kEffectsHeight; ++y) {
        for (int32_t x = 0; x < kEffectsWidth; ++x) {
            // The tiles are 80 x 60 pixels and one diagonal in three is a gap: column 1, row 0
            // gives 1 and is opaque, column 2, row 1 gives 3 and is translucent.
            const bool inside = ((x / 80) + (y / 60)) % 3 != 0;
            const uint32_t a = inside ? 255 : static_cast<uint32_t>((x * 7 + y * 3) & 0x3f);
            // Premultiplies a channel: the low eight bits of the value are scaled by alpha, so no
            // channel exceeds the alpha. With alpha 26, 170 becomes 170 * 26 / 255 = 17.
            const auto c = [&](uint32_t v) { return (v & 0xff) * a / 255; };
            words[static_cast<size_t>(y * kEffectsWidth + x)] = a << 24 | c(x) << 16 | c(y) << 8 | c(x ^ y);
        }
    }
    return words;
}

// A GPU display context on the headless host with its render interface.
struct EffectsDevice {
    GpuBenchHost host{kEffectsWidth, kEffectsHeight};
    GpuBenchView view{kEffectsWidth, kEffectsHeight};
    std::unique_ptr<OpenGLGPUDisplayContext> context;
    std::unique_ptr<GLRenderInterface> renderer;

    // Brings up the context, then the renderer on top of it, and stops at the first step that
    // fails. After a false return renderer is null, so callers must leave before using it.
    bool open() {
        if (!host.makeCurrent()) return false;
        context = std::make_unique<OpenGLGPUDisplayContext>(view, std::make_unique<LayerGPUContext>(host), kEffectsWidth,
                                                            kEffectsHeight);
        if (!context->initialize()) return false;
        renderer = std::make_unique<GLRenderInterface>(*context);
        renderer->initialise();
        renderer->setRenderScale(1);
        return true;
    }
    // The renderer was built on *context, so it goes first, and both go while host and view still
    // exist.
    ~EffectsDevice() {
        renderer.reset();
        context.reset();
    }
};

// The blur filter of an amount at quality 3, or a glow of the same blur.
void runGpuEffect(benchmark::State& state, bool glow) {
    EffectsDevice device;
    if (!device.open()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    const std::vector<uint32_t> picture = effectsPicture();
    std::vector<uint8_t> rgba;
    // GL_RGBA with unsigned bytes wants the red byte first, so the words are taken apart by shifts
    // instead of being copied: 0x1a112233 becomes 11 22 33 1a.
    for (uint32_t p : picture) rgba.insert(rgba.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    GLuint name = 0;
    gl().GenTextures(1, &name);
    gl().BindTexture(GL_TEXTURE_2D, name);
    gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kEffectsWidth, kEffectsHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    GLTextureRef source(name, kEffectsWidth, kEffectsHeight, 0);
    GPUFilterPasses passes(*device.renderer);
    NativeBlurFilter blur;
    NativeGlowFilter glowFilter;
    const auto amount = static_cast<double>(state.range(0));
    blur.setBlurX(amount);
    blur.setBlurY(amount);
    blur.setQuality(3);
    glowFilter.setBlurX(amount);
    glowFilter.setBlurY(amount);
    glowFilter.setQuality(3);
    GPUBlurEffect blurEffect(passes, blur);
    GPUDropShadowEffect glowEffect(passes, glowFilter);
    GPUFilterEffect& effect = glow ? static_cast<GPUFilterEffect&>(glowEffect) : blurEffect;
    const SRECT whole{0, kEffectsWidth, 0, kEffectsHeight};
    for (auto _ : state) {
        std::array<float, 2> position{0, 0};
        SRECT output;
        if (effect.apply(source, whole, 1.0f, 1.0f, position, output) == nullptr) state.SkipWithError("no output");
        // GL calls may return before the GPU has done the work. Waiting here puts the passes
        // themselves inside the measured wall time, not just their submission.
        gl().Finish();
    }
    gl().DeleteTextures(1, &name);
    // An iteration-invariant rate multiplies the value by the iteration count and divides by the
    // time. One pass covers 960 * 640 = 614400 pixels, so 10 ms per pass reads as 61.44 Mpixel/s.
    state.counters["Mpixel/s"] = benchmark::Counter(kEffectsPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_GpuBlur(benchmark::State& state) { runGpuEffect(state, false); }
BENCHMARK(BM_GpuBlur)->ArgName("amount")->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_GpuGlow(benchmark::State& state) { runGpuEffect(state, true); }
BENCHMARK(BM_GpuGlow)->ArgName("amount")->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void runCpuFilter(benchmark::State& state, const NativeBitmapFilter& filter) {
    const std::vector<uint32_t> picture = effectsPicture();
    // Makes an ARGB surface holding the given words, or zeros when words is null. Rows are
    // addressed through rowBytes, since the stride need not be four bytes per pixel.
    auto surface = [](int32_t w, int32_t h, const std::vector<uint32_t>* words) {
        auto s = MemoryBitmapSurface::create(w, h, static_cast<uint32_t>(SurfaceFormat::Argb32));
        if (s->lock()) {
            for (int32_t y = 0; y < h; ++y) {
                auto* row = reinterpret_cast<uint32_t*>(s->lockedBits() + static_cast<ptrdiff_t>(y) * s->rowBytes());
                for (int32_t x = 0; x < w; ++x)
                    row[x] = words != nullptr && x < kEffectsWidth && y < kEffectsHeight ? (*words)[static_cast<size_t>(y * kEffectsWidth + x)] : 0;
            }
            s->unlock();
        }
        return s;
    };
    auto source = surface(kEffectsWidth, kEffectsHeight, &picture);
    FilterApply call;
    call.source = source.get();
    call.sourceRect = {0, kEffectsWidth, 0, kEffectsHeight};
    call.sourceBounds = call.sourceRect;
    // The bounds come before the target is made because they fill targetRect, and a blur can
    // spread past the source edges. A targetRect from -8 to 968 would need a surface 976 wide.
    if (!filter.computeBounds(call.sourceBounds, call.sourceRect, call.targetRect, 1, {})) state.SkipWithError("bounds");
    auto target = surface(call.targetRect.xmax - call.targetRect.xmin, call.targetRect.ymax - call.targetRect.ymin, nullptr);
    call.target = target.get();
    for (auto _ : state) {
        if (!filter.applyFilter(call)) state.SkipWithError("apply failed");
    }
    state.counters["Mpixel/s"] = benchmark::Counter(kEffectsPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_CpuBlur(benchmark::State& state) {
    NativeBlurFilter blur;
    blur.setBlurX(static_cast<double>(state.range(0)));
    blur.setBlurY(static_cast<double>(state.range(0)));
    blur.setQuality(3);
    runCpuFilter(state, blur);
}
BENCHMARK(BM_CpuBlur)->ArgName("amount")->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_CpuGlow(benchmark::State& state) {
    NativeGlowFilter glow;
    glow.setBlurX(static_cast<double>(state.range(0)));
    glow.setBlurY(static_cast<double>(state.range(0)));
    glow.setQuality(3);
    runCpuFilter(state, glow);
}
BENCHMARK(BM_CpuGlow)->ArgName("amount")->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

// ImageMagick's Gaussian of the GPU blur's sigma (its radius over 3) on the same picture, one
// process per iteration; the copy alone gives the process's own cost.
void runImageMagick(benchmark::State& state, const std::string& operation) {
    const std::vector<uint32_t> picture = effectsPicture();
    const std::filesystem::path in = std::filesystem::temp_directory_path() / "lumio_gpu_effects_bench.rgba";
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "lumio_gpu_effects_bench_out.rgba";
    {
        // The inner scope closes the stream before the command runs; otherwise the tail of the
        // picture could still sit in its buffer when the other process opens the file.
        std::ofstream file(in, std::ios::binary);
        for (uint32_t p : picture) {
            // Shifts fix the byte order as red, green, blue, alpha whatever the machine's own
            // order. The whole file is 614400 * 4 = 2457600 bytes.
            const char bytes[4] = {char(p >> 16), char(p >> 8), char(p), char(p >> 24)};
            file.write(bytes, 4);
        }
    }
    // Raw data has no header, so size and depth must be given before the input. The operation
    // stands between input and output and acts on the picture just read.
    const std::string command = "convert -size " + std::to_string(kEffectsWidth) + "x" + std::to_string(kEffectsHeight) +
                                " -depth 8 rgba:" + in.string() + " " + operation + " -depth 8 rgba:" + out.string();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
    state.counters["Mpixel/s"] = benchmark::Counter(kEffectsPixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(in);
    std::filesystem::remove(out);
}

void BM_ImageMagickCopyOnly(benchmark::State& state) { runImageMagick(state, ""); }
BENCHMARK(BM_ImageMagickCopyOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
void BM_ImageMagickBlur(benchmark::State& state) {
    // Half the widened blur width is the radius, and a third of that is sigma. For amount 16 this
    // is 16 * 0.5 / 3 = 2.667 times the pass factor.
    const double sigma = static_cast<double>(state.range(0)) * blurPassFactor(3) * 0.5 / 3.0;
    // The 0 before the x is a radius of zero, which lets ImageMagick derive the kernel size from
    // sigma; it is no hexadecimal prefix. Naming the RGBA channels includes alpha in the blur.
    runImageMagick(state, "-channel RGBA -blur 0x" + std::to_string(sigma));
}
BENCHMARK(BM_ImageMagickBlur)->ArgName("amount")->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A text-heavy frame: 24 text objects of 24 lines of 40 glyphs out of 96 glyph images.
constexpr int32_t kTextObjects = 24;
constexpr int32_t kLinesPerObject = 24;
constexpr int32_t kGlyphsPerLine = 40;
constexpr int32_t kGlyphW = 7;
constexpr int32_t kGlyphH = 12;

// Holds the 96 images that both text benchmarks draw. They are fixed after construction, so the
// pointers image() hands out stay valid as long as the object lives, and the owner callbacks have
// nothing to do.
struct BenchGlyphs final : GlyphImageOwner {
    std::vector<std::vector<uint8_t>> images;
    BenchGlyphs() {
        for (int32_t g = 0; g < 96; ++g) {
            std::vector<uint8_t> px(kGlyphW * kGlyphH);
            // 71 is odd, so g * 71 differs modulo 256 for every g below 96 and no two images are
            // equal. Pixel 1 of image 2 is 29 + 142 = 171.
            for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 29 + static_cast<size_t>(g) * 71) % 256);
            images.push_back(std::move(px));
        }
    }
    void retain(const void*) override {}
    void release(const void*) override {}
    void collectUnkept(std::vector<const void*>&) override {}
    [[nodiscard]] GlyphImage image(int32_t g) const {
        return {&images[static_cast<size_t>(g)], kGlyphW, kGlyphH, images[static_cast<size_t>(g)].data()};
    }
    // The glyph at a place of a line: every line of every object spells something else.
    static int32_t glyphAt(int32_t object, int32_t line, int32_t i) {
        const uint32_t id = static_cast<uint32_t>(object * kLinesPerObject + line);
        return static_cast<int32_t>((id * 2654435761u >> 7) + static_cast<uint32_t>(i) * (id % 89 + 1) * 13) % 96;
    }
};

void BM_TextFrameThroughGlyphAtlas(benchmark::State& state) {
    EffectsDevice device;
    if (!device.open()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    BenchGlyphs glyphs;
    GlyphAtlas atlas(*device.renderer, glyphs);
    GLTextureTarget target(*device.context, kEffectsWidth, kEffectsHeight);
    const SRECT whole{0, kEffectsWidth, 0, kEffectsHeight};
    auto frame = [&] {
        device.renderer->beginTargetClear(target, &whole, 1, 0xff000000);
        for (int32_t o = 0; o < kTextObjects; ++o) {
            for (int32_t l = 0; l < kLinesPerObject; ++l) {
                for (int32_t i = 0; i < kGlyphsPerLine; ++i) {
                    // Objects stand in 4 columns of 240 pixels. Glyphs are 7 wide but step by 6,
                    // so neighbours share one column of pixels.
                    const int32_t x = (o % 4) * 240 + i * 6;
                    // Six rows of objects at 106 pixels end at 636, within the frame's 640. Lines
                    // step by 4 while glyphs are 12 high, so they overlap; an object's last line
                    // runs from 92 to 104.
                    const int32_t y = (o / 4) * 106 + l * 4;
                    atlas.drawGlyph(glyphs.image(BenchGlyphs::glyphAt(o, l, i)), SRECT{x, x + kGlyphW, y, y + kGlyphH},
                                    0xffffffff);
                }
            }
            // One flush per object bounds a batch to 24 * 40 = 960 glyphs. The last one has to
            // precede endTarget, so that its glyphs land in this target.
            atlas.flush();
        }
        device.renderer->endTarget();
        atlas.endFrame();
        gl().Finish();
    };
    frame();
    gl().resetCounts();
    for (auto _ : state) frame();
    // Every glyph image is placed once, in the first frame: later frames upload nothing.
    const double frames = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(gl().calls(GLCall::DrawElements)) / frames;
    state.counters["uploads_per_frame"] =
        static_cast<double>(gl().calls(GLCall::TexSubImage2D) + gl().calls(GLCall::TexImage2D)) / frames;
    state.counters["first_frame_bytes"] = 96.0 * kGlyphW * kGlyphH;
}
BENCHMARK(BM_TextFrameThroughGlyphAtlas)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same lines through the text run cache: each line a run rasterised (its glyph images drawn
// into the 1024 x 1024 scratch surface) into a texture of its own and drawn as one quad.
class BenchRunSource final : public GPUTextRunSource {
public:
    explicit BenchRunSource(const BenchGlyphs& glyphs) : glyphs_(glyphs) {}
    int64_t rasterised = 0;
    [[nodiscard]] GPUFontKey currentFont() const override { return {"Bench", 0, 12, 0, 0}; }
    // Six per glyph plus the seventh column of the last one: 40 glyphs give 241.
    [[nodiscard]] int32_t advance(const GPUTextRun& run) override { return 6 * run.length + 1; }
    [[nodiscard]] int32_t ascent() const override { return kGlyphH; }
    [[nodiscard]] int32_t descent() const override { return 0; }
    // Draws a run with its left edge at x and its baseline at y. The surface must already be
    // locked and have 12 rows above y, and the text bytes are glyph indices below 96; none of this
    // is checked here.
    void rasterise(BitmapSurface& surface, int32_t x, int32_t y, const GPUTextRun& run) override {
        ++rasterised;
        for (int32_t i = 0; i < run.length; ++i) {
            const auto& g = glyphs_.images[run.text8[i]];
            for (int32_t r = 0; r < kGlyphH; ++r) {
                auto* row = reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(y - kGlyphH + r) * surface.rowBytes());
                for (int32_t c = 0; c < kGlyphW; ++c) {
                    // Image rows are read from the last to the first: r = 0 takes row 11, which
                    // starts at byte 77.
                    const uint32_t v = g[static_cast<size_t>((kGlyphH - 1 - r) * kGlyphW + c)];
                    uint32_t& p = row[x + i * 6 + c];
                    // Keeps the larger value where neighbours share a column, instead of letting
                    // the later glyph erase the earlier one. The value goes into all four
                    // channels, which is premultiplied white: 128 gives 0x80808080.
                    if (v > (p & 0xff)) p = v << 24 | v << 16 | v << 8 | v;
                }
            }
        }
    }

private:
    const BenchGlyphs& glyphs_;
};

void BM_TextFrameAsRunTextures(benchmark::State& state) {
    EffectsDevice device;
    if (!device.open()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    BenchGlyphs glyphs;
    BenchRunSource source(glyphs);
    GPUTextRunCache cache(source, *device.renderer);
    auto scratch = MemoryBitmapSurface::create(1024, 1024, static_cast<uint32_t>(SurfaceFormat::Argb32));
    GLTextureTarget target(*device.context, kEffectsWidth, kEffectsHeight);
    const SRECT whole{0, kEffectsWidth, 0, kEffectsHeight};
    // The lines are spelled out ahead of the timing. The runs point into these vectors, so the
    // list must not change once frames are drawn.
    std::vector<std::vector<uint8_t>> lines;
    for (int32_t o = 0; o < kTextObjects; ++o) {
        for (int32_t l = 0; l < kLinesPerObject; ++l) {
            std::vector<uint8_t> line;
            for (int32_t i = 0; i < kGlyphsPerLine; ++i) line.push_back(static_cast<uint8_t>(BenchGlyphs::glyphAt(o, l, i)));
            lines.push_back(std::move(line));
        }
    }
    auto frame = [&] {
        device.renderer->beginTargetClear(target, &whole, 1, 0xff000000);
        for (int32_t o = 0; o < kTextObjects; ++o) {
            for (int32_t l = 0; l < kLinesPerObject; ++l) {
                const auto& line = lines[static_cast<size_t>(o * kLinesPerObject + l)];
                // The text is given as 8-bit data, so the other pointer is null. The baseline
                // passed along is 12 below the line's top, which puts the glyphs where the atlas
                // benchmark has them.
                const GPUTextRun run{line.data(), nullptr, static_cast<int32_t>(line.size())};
                (void)cache.drawRun(*scratch, (o % 4) * 240, (o / 4) * 106 + l * 4 + kGlyphH, run, 0xffffffff, whole);
            }
        }
        device.renderer->endTarget();
        gl().Finish();
    };
    // A run's texture: its advance and a quarter of its height wide, its height and 8 rows high.
    const double runBytes = (6.0 * kGlyphsPerLine + 1 + kGlyphH / 4) * (kGlyphH + 8);
    frame();
    // Taken before the counter is cleared. A run takes (240 + 1 + 3) * 20 = 4880 bytes, so 576
    // runs rasterised once make 2810880.
    const double firstFrameBytes = static_cast<double>(source.rasterised) * runBytes;
    source.rasterised = 0;
    gl().resetCounts();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["draws_per_frame"] = static_cast<double>(gl().calls(GLCall::DrawElements)) / frames;
    state.counters["uploads_per_frame"] =
        static_cast<double>(gl().calls(GLCall::TexSubImage2D) + gl().calls(GLCall::TexImage2D)) / frames;
    // Stays 0 as long as the cache still holds each run from earlier frames; a run rasterised
    // again adds its 4880 bytes.
    state.counters["bytes_per_frame"] = static_cast<double>(source.rasterised) * runBytes / frames;
    state.counters["first_frame_bytes"] = firstFrameBytes;
}
BENCHMARK(BM_TextFrameAsRunTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(MOVIE_DRAWING)
// A frame of text fields: 4 columns of 24 fields of 16 glyphs of the drawing fixture's embedded font,
// 20 pixels high, each on a background inside a border, at the anti-aliasing factor of high quality.
constexpr int32_t kFieldColumns = 4;
constexpr int32_t kFieldRows = 24;
constexpr int32_t kFieldFactor = 4;
constexpr const char* kFieldText = "AVoT ToVA oTAV VAoT";

// Hangs 96 text fields under one root and runs the update walk once, so that the timed frames only
// draw. The order of the members matters: fonts is built from movie and root from tree, and tree,
// declared after fields, is destroyed before the fields its nodes point to.
struct FieldFrameTree {
    explicit FieldFrameTree(bool advanced) {
        testing::pushInChunks(movie, testing::readFileBytes(MOVIE_DRAWING), 4096);
        (void)testing::defineCharacters(movie);
        root->set(SObjectFlag::Visible);
        for (int32_t i = 0; i < kFieldColumns * kFieldRows; ++i) {
            SObject* n = tree.node("f" + std::to_string(i), false);
            n->set(SObjectFlag::Visible);
            n->depth = i + 1;
            // Positions are in twips, 20 to a pixel. Field 5 is in column 1, row 1: 4800 and 520
            // twips, or 240 and 26 pixels.
            n->matrix.tx = (i % kFieldColumns) * 240 * 20;
            n->matrix.ty = (i / kFieldColumns) * 26 * 20;
            fields.push_back(
                std::make_unique<test::EmbeddedFontField>(fonts, movie.lmvVersion(), kFieldText, advanced));
            fields.back()->engine().setFrameRect(SRECT{0, 230 * 20, 0, 25 * 20});
            // The node gets a plain pointer and the list keeps ownership. Growing the list moves
            // the unique_ptrs but not the fields, so the pointer stays valid.
            n->setTextContent(fields.back().get());
            ChildList::insertByDepth(*root, *n);
            n->invalidate(bits(SObjectFlag::Dirty));
        }
        stage.matrix.form = MATRIX::kFloatForm;
        // 4 / 20 = 0.2 maps twips to samples at four per pixel: the 4600 twips of a field's width
        // become 920 samples.
        stage.matrix.setValues(0, 0, kFieldFactor / 20.0, 0, 0, kFieldFactor / 20.0);
        UpdateWalk update(content, [](const SRECT&) {});
        update.updateTree(*root, stage.matrix);
    }
    [[nodiscard]] double glyphs() const { return static_cast<double>(fields.size()) * 16; }

    testing::RecordingMovieHost host;
    ScriptPlayer movie{host, "bench.lmv"};
    MovieFieldFonts fonts{movie};
    std::vector<std::unique_ptr<test::EmbeddedFontField>> fields;
    testing::TreeTestHost tree;
    MovieNodeContent content;
    SObject* root = tree.node("root", false);
    ClipContext stage;
};

// The walk draws every field's rectangles and its glyphs through the atlas (placed anti-aliased).
void BM_FieldFrameThroughTheWalk(benchmark::State& state) {
    EffectsDevice device;
    if (!device.open()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    FieldFrameTree scene(false);
    GLTextureTarget target(*device.context, kEffectsWidth, kEffectsHeight);
    GPUCharacterShapes shapes;
    const SRECT whole{0, kEffectsWidth, 0, kEffectsHeight};
    // Must match the factor in the stage matrix: the tree is placed in quarter pixels, while the
    // target and its bounds stay at 960 x 640.
    device.renderer->setRenderScale(kFieldFactor);
    auto frame = [&] {
        device.renderer->beginTargetClear(target, &whole, 1, 0xffffffff);
        GPURenderWalk walk(*device.renderer, shapes, whole, scene.content);
        walk.renderNode(*scene.root, scene.stage);
        device.renderer->endTarget();
        device.renderer->endGlyphFrame();
        gl().Finish();
    };
    frame();
    gl().resetCounts();
    for (auto _ : state) frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["glyphs"] = scene.glyphs();
    state.counters["draws_per_frame"] =
        static_cast<double>(gl().calls(GLCall::DrawElements) + gl().calls(GLCall::DrawArrays)) / frames;
    state.counters["uploads_per_frame"] =
        static_cast<double>(gl().calls(GLCall::TexSubImage2D) + gl().calls(GLCall::TexImage2D)) / frames;
}
BENCHMARK(BM_FieldFrameThroughTheWalk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same tree rasterised by the software walk: glyphs as edges (0) or as the anti-aliased glyph
// run (1).
void BM_FieldFrameRasterised(benchmark::State& state) {
    FieldFrameTree scene(state.range(0) != 0);
    auto surface = MemoryBitmapSurface::create(kEffectsWidth, kEffectsHeight, 2);
    for (auto _ : state) {
        // A new rasteriser for each frame, so its setup is part of the time. Target and background
        // are set before the walk hands over the tree, and paintAll comes last, once the whole
        // tree has been walked.
        Rasterizer raster;
        raster.setTarget(surface.get(), nullptr, kFieldFactor);
        raster.reset();
        const uint8_t white[3] = {255, 255, 255};
        raster.setBackground(white, false);
        // These bounds are in samples, not pixels: 3840 x 2560 at factor 4, the same units the
        // stage matrix produces.
        RenderWalk walk(scene.content, raster,
                        SRECT{0, kEffectsWidth * kFieldFactor, 0, kEffectsHeight * kFieldFactor});
        walk.renderNode(*scene.root, scene.stage, nullptr);
        raster.paintAll();
    }
    state.counters["glyphs"] = scene.glyphs();
}
BENCHMARK(BM_FieldFrameRasterised)->ArgName("glyph_run")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace
}  // namespace lumio
