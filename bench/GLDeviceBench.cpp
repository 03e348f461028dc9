// A "direct" frame at 960 x 640: a 240 x 160 dirty rectangle is painted, its rows uploaded into the
// stage texture and composited into the layer, which is read back as the host's present does. The
// floor beside it is a minimal OpenGL ES program doing the same upload, quad and read-back with no
// device around it. Counters report the GL calls of one device frame.
#include <benchmark/benchmark.h>

#include "render/gpu/gl/GLShaderCompile.h"
#include "render/gpu/gl/LayerGPUContext.h"
#include "render/gpu/gl/OpenGLDirectDisplayContext.h"
#include "platform/host/EglContext.h"

#include <array>
#include <memory>
#include <vector>

namespace {

using namespace lumio;

constexpr int32_t kWidth = 960;
constexpr int32_t kHeight = 640;
// Bounds run xmin, xmax, ymin, ymax, with the maxima exclusive: 600 - 360 gives 240 columns and
// 400 - 240 gives 160 rows.
constexpr SRECT kDirty{360, 600, 240, 400};

// A display or context that could not be made leaves a null pointer behind rather than an error,
// and makeCurrent turns either into false, so a benchmark has to test it before it issues GL
// calls.
class BenchHost final : public GLLayerHost {
public:
    BenchHost() {
        display_ = host::EglDisplay::openHeadless().display;
        if (display_ != nullptr) context_ = host::EglContext::createForEngine(*display_, 3);
        description_.width = kWidth;
        description_.height = kHeight;
        description_.hasWindowSurface = true;
        description_.redBits = description_.greenBits = description_.blueBits = description_.alphaBits = 8;
        description_.retainedAllowed = true;
    }
    [[nodiscard]] bool makeCurrent() override { return context_ != nullptr && context_->makeCurrent(); }
    [[nodiscard]] bool describeSurface(SurfaceDescription& out) override {
        out = description_;
        return true;
    }
    void showFrame(int32_t, int32_t, std::span<const uint8_t> rgba) override { benchmark::DoNotOptimize(rgba.data()); }

private:
    // Members are destroyed in reverse order, so the context goes before the display it was
    // created on; keep this order.
    std::unique_ptr<host::EglDisplay> display_;
    std::unique_ptr<host::EglContext> context_;
    SurfaceDescription description_;
};

class BenchView final : public GLDisplayView {
public:
    [[nodiscard]] std::optional<uint32_t> backgroundColour() const override { return 0x000000; }
    [[nodiscard]] SRECT contentRect() const override { return {0, kWidth, 0, kHeight}; }
    [[nodiscard]] SRECT viewRect() const override { return {0, kWidth, 0, kHeight}; }
    [[nodiscard]] std::span<const SRECT> dirtyRects() const override { return dirty_; }
    void reportGPUOutOfMemory() override {}

private:
    std::array<SRECT, 1> dirty_{kDirty};
};

// Fills kDirty with one colour through the locked bits, finding each row at y * rowBytes from the
// surface base, so rows may carry padding. A refused lock returns with nothing painted and without
// an unlock.
void paintDirty(BitmapSurface& surface, uint32_t colour) {
    if (!surface.lock(&kDirty)) return;
    for (int32_t y = kDirty.ymin; y < kDirty.ymax; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(surface.lockedBits() + static_cast<ptrdiff_t>(surface.rowBytes()) * y);
        std::fill(row + kDirty.xmin, row + kDirty.xmax, colour);
    }
    surface.unlock();
}

void BM_DirectFrame(benchmark::State& state) {
    BenchHost host;
    BenchView view;
    if (!host.makeCurrent()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    // The host and view are declared earlier so that they outlive this context, which is handed
    // references to both.
    OpenGLDirectDisplayContext context(view, std::make_unique<LayerGPUContext>(host), kWidth, kHeight);
    if (!context.initialize()) {
        state.SkipWithError("the display context did not initialise");
        return;
    }
    uint32_t colour = 0xff000000u;
    uint64_t frames = 0;
    // Resetting after initialize keeps the set-up calls out of the per-frame figure.
    gl().resetCounts();
    for (auto _ : state) {
        paintDirty(*context.stageSurface(), colour++);
        context.present();
        ++frames;
    }
    // Read while the context still exists, so its teardown is not counted. The floor of 1 avoids
    // dividing by zero when no frame ran; 3000 calls over 100 frames would give 30.
    state.counters["gl_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(gl().totalCalls()) / static_cast<double>(std::max<uint64_t>(frames, 1)));
}
BENCHMARK(BM_DirectFrame)->Unit(benchmark::kMillisecond);

// The same work with bare OpenGL ES calls: rows of the dirty rectangle into a texture, one quad of
// it into a renderbuffer, the read-back.
void BM_PlainGlesFloor(benchmark::State& state) {
    BenchHost host;
    if (!host.makeCurrent()) {
        state.SkipWithError("no headless OpenGL ES");
        return;
    }
    GLDispatch& api = gl();
    std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight, 0xff000000u);
    std::vector<uint8_t> readBack(static_cast<size_t>(kWidth) * kHeight * 4);
    GLuint texture = 0;
    api.GenTextures(1, &texture);
    api.BindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter wants mipmaps, and a texture with level 0 alone would then be
    // incomplete and sample as black.
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    api.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLuint renderbuffer = 0;
    GLuint framebuffer = 0;
    api.GenRenderbuffers(1, &renderbuffer);
    api.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    api.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    api.GenFramebuffers(1, &framebuffer);
    api.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    api.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    const GLuint vs = compileShaderChecked(GL_VERTEX_SHADER,
                                           "attribute vec4 p;\nvarying vec2 t;\nvoid main() {\n"
                                           "  gl_Position = vec4(p.xy, 0.0, 1.0);\n  t = p.zw;\n}\n");
    // A pixel word 0xAARRGGBB lies in little-endian memory as B, G, R, A but is uploaded as RGBA,
    // so the swizzle puts red and blue back in place. The sampler uniform is not set and so reads
    // unit 0, where the texture is bound.
    const GLuint fs = compileShaderChecked(GL_FRAGMENT_SHADER,
                                           "precision mediump float;\nvarying vec2 t;\nuniform sampler2D s;\n"
                                           "void main() { gl_FragColor = texture2D(s, t).bgra; }\n");
    // Attribute locations take effect at link time, and the vertex pointer below relies on p being
    // at 0.
    const GLuint program = linkProgramChecked(vs, fs, [](GLuint p) { gl().BindAttribLocation(p, 0, "p"); });
    api.UseProgram(program);
    api.Viewport(0, 0, kWidth, kHeight);
    // Pixel edges become clip coordinates: x 360 and 600 give -0.25 and 0.25, while y is flipped
    // so that row 0 is at the top, 240 and 400 giving 0.25 and -0.25. The float factor comes
    // first, so nothing is divided in integers.
    const float x0 = 2.0f * kDirty.xmin / kWidth - 1.0f;
    const float x1 = 2.0f * kDirty.xmax / kWidth - 1.0f;
    const float y0 = 1.0f - 2.0f * kDirty.ymin / kHeight;
    const float y1 = 1.0f - 2.0f * kDirty.ymax / kHeight;
    const float u0 = static_cast<float>(kDirty.xmin) / kWidth;
    const float u1 = static_cast<float>(kDirty.xmax) / kWidth;
    const float v0 = static_cast<float>(kDirty.ymin) / kHeight;
    const float v1 = static_cast<float>(kDirty.ymax) / kHeight;
    const std::array<float, 16> quad{x0, y0, u0, v0, x1, y0, u1, v0, x0, y1, u0, v1, x1, y1, u1, v1};
    // No vertex buffer is bound, so GL reads this client array at each draw; quad must stay alive
    // and in place throughout the loop.
    api.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, quad.data());
    api.EnableVertexAttribArray(0);
    uint32_t colour = 0xff000000u;
    for (auto _ : state) {
        for (int32_t y = kDirty.ymin; y < kDirty.ymax; ++y) {
            std::fill(pixels.begin() + y * kWidth + kDirty.xmin, pixels.begin() + y * kWidth + kDirty.xmax, colour);
        }
        ++colour;
        // Whole rows are sent, 960 x 160 pixels or 614400 bytes, though only 240 columns changed:
        // the source is then contiguous and needs no unpack row length.
        api.TexSubImage2D(GL_TEXTURE_2D, 0, 0, kDirty.ymin, kWidth, kDirty.ymax - kDirty.ymin, GL_RGBA,
                          GL_UNSIGNED_BYTE, pixels.data() + static_cast<size_t>(kDirty.ymin) * kWidth);
        api.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // Reading into client memory makes GL finish the draw first, so its cost falls within the
        // iteration.
        api.ReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data());
        benchmark::DoNotOptimize(readBack.data());
    }
    api.DeleteProgram(program);
    api.DeleteShader(vs);
    api.DeleteShader(fs);
    api.DeleteFramebuffers(1, &framebuffer);
    api.DeleteRenderbuffers(1, &renderbuffer);
    api.DeleteTextures(1, &texture);
}
BENCHMARK(BM_PlainGlesFloor)->Unit(benchmark::kMillisecond);

}  // namespace
