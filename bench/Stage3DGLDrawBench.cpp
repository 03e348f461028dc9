// Draw-call throughput of the Stage3D GL back end on the headless host at 256x256: frames of
// 10,000 small draws, with and without a texture and a constant change per draw, beside the same GL
// call sequence issued straight through the dispatch table (the floor). Counters: draws per second of
// the drawing thread's CPU time ("cpu draws/s", the driver's raster threads left out) and GL calls per
// draw; the paired benchmark alternates both kinds of frame and reports that rate for each ("cpu
// draws/s", "cpu floor draws/s") and the back end's share of the floor's. Run it also with
// LP_NUM_THREADS=2 in the environment.
#include <benchmark/benchmark.h>

#include "platform/gl/EGLLibrary.h"
#include "render/gpu/gl/GLShaderProgram.h"
#include "render/stage3d/gles/BufferGL.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/FramebufferGL.h"
#include "render/stage3d/gles/OffscreenStage3DHost.h"
#include "render/stage3d/gles/ProgramGL.h"
#include "render/stage3d/gles/TextureGL.h"
#include "render/stage3d/Stage3DErrorTarget.h"
#include "platform/host/EglContext.h"
#include "tools/voreasm/VoreAssembler.h"

#include <array>
#include <ctime>
#include <initializer_list>
#include <span>
#include <string>
#include <memory>
#include <vector>

namespace lumio {
namespace {

constexpr int32_t kDrawBenchSize = 256;
constexpr int32_t kDrawsPerFrame = 10000;

class DrawBenchErrors final : public Stage3DErrorTarget {
public:
    void raiseError(ErrorClass, int32_t, std::span<const std::string>) override {}
};

// One context with a small quad, two textures and a textured program.
class DrawBenchScene {
public:
    DrawBenchScene()
        : display_(host::EglDisplay::openHeadless().display),
          glContext_(display_ != nullptr ? host::EglContext::createForEngine(*display_, 3) : nullptr),
          host_([this] { return glContext_ != nullptr && glContext_->makeCurrent(); },
                3) {
        context_ = std::make_unique<Context3DGL>(host_, context3d::kProfileStandard, 40);
        ready_ = context_->initialize() && context_->configureBackBuffer(kDrawBenchSize, kDrawBenchSize, 0, false, {});
        if (!ready_) return;
        const std::vector<float> corners{-0.01f, -0.01f, 0.5f, 0, 0, -0.01f, 0.01f, 0.5f, 0, 1,
                                         0.01f,  0.01f,  0.5f, 1, 1, 0.01f,  -0.01f, 0.5f, 1, 0};
        vertices_ = static_cast<VertexBufferGL*>(context_->createVertexBufferBackend(4, 5, BufferUsage::StaticDraw, 0));
        vertices_->tracker.reset(4);
        (void)vertices_->uploadBytes(reinterpret_cast<const uint8_t*>(corners.data()), 20, 0, 4);
        const std::array<uint16_t, 6> quad{0, 1, 2, 0, 2, 3};
        indices_ = static_cast<IndexBufferGL*>(context_->createIndexBufferBackend(6, BufferUsage::StaticDraw));
        indices_->tracker.reset(6);
        (void)indices_->uploadIndices16(quad.data(), 0, 6);
        for (TextureGL*& texture : textures_) {
            texture = static_cast<TextureGL*>(context_->createTextureBackend(4, 4, 1, false, 0));
            texture->resetLevels();
            std::array<uint8_t, 64> texels{};
            texels.fill(static_cast<uint8_t>(&texture - textures_.data() + 1) * 100);
            (void)texture->uploadFromMemory({texels.data(), 16, 1, 4, 4, false}, false);
        }
        program_ = static_cast<ProgramGL*>(context_->createProgramBackend());
        const auto vertex = voreasm::assembleVore("vertex", "add op, va0, vc0\nmov v0, va1", 1, true);
        const auto fragment = voreasm::assembleVore("fragment", "tex ft0, v0, fs0 <2d,nearest,mipnone,clamp>\nmul oc, ft0, fc0", 1, true);
        ready_ = uploadProgram(*program_, vertex.bytes.data(), vertex.bytes.size(), fragment.bytes.data(),
                               fragment.bytes.size(), nullptr) &&
                 context_->setProgram(program_) &&
                 context_->setVertexBufferAt(0, vertices_, 0, 48, nullptr) &&
                 context_->setVertexBufferAt(1, vertices_, 3, 32, nullptr) &&
                 context_->setTextureAt(0, textures_[0], nullptr);
    }
    ~DrawBenchScene() {
        context_.reset();
        for (Context3DResource* resource : std::initializer_list<Context3DResource*>{vertices_, indices_, program_, textures_[0], textures_[1]}) {
            if (resource != nullptr) resource->releaseReference();
        }
    }

    [[nodiscard]] bool ready() const { return ready_; }

    // One frame through the back end.
    void frame(bool changePerDraw) {
        (void)context_->clear(0, 7, false, 0, 0, 0, 1, 1);
        std::array<float, 4> offset{0, 0, 0, 0};
        std::array<float, 4> tint{1, 1, 1, 1};
        for (int32_t draw = 0; draw < kDrawsPerFrame; ++draw) {
            offset[0] = static_cast<float>(draw % 100) * 0.02f - 0.99f;
            offset[1] = static_cast<float>(draw / 100) * 0.02f - 0.99f;
            (void)context_->setProgramConstantsFromFloats(0, 0, offset.data(), 1, nullptr);
            if (changePerDraw) {
                tint[1] = static_cast<float>(draw & 1);
                (void)context_->setProgramConstantsFromFloats(1, 0, tint.data(), 1, nullptr);
                (void)context_->setTextureAt(0, textures_[draw & 1], nullptr);
            }
            (void)context_->drawTriangles(indices_, 2, 0, false, 0, false);
        }
        bool firstFrame = false;
        (void)context_->present(false, &errors_, firstFrame);
        gl().Finish();
    }

    // The same GL calls straight through the dispatch table.
    void directFrame(bool changePerDraw) {
        GLDispatch& api = gl();
        (void)glContext_->makeCurrent();
        const Stage3DConstantTable& table = *program_->glProgram()->constantTable();
        const GLint offsetAt = table.locations[Stage3DConstantTable::kFirstVertex];
        const GLint tintAt = table.locations[Stage3DConstantTable::kFirstFragment];
        api.BindFramebuffer(GL_FRAMEBUFFER, context_->backBuffer().framebufferName());
        api.ClearColor(0, 0, 0, 1);
        api.Clear(GL_COLOR_BUFFER_BIT);
        std::array<float, 4> offset{0, 0, 0, 0};
        std::array<float, 4> tint{1, 1, 1, 1};
        for (int32_t draw = 0; draw < kDrawsPerFrame; ++draw) {
            offset[0] = static_cast<float>(draw % 100) * 0.02f - 0.99f;
            offset[1] = static_cast<float>(draw / 100) * 0.02f - 0.99f;
            api.Uniform4fv(offsetAt, 1, offset.data());
            if (changePerDraw) {
                tint[1] = static_cast<float>(draw & 1);
                api.Uniform4fv(tintAt, 1, tint.data());
                api.BindTexture(GL_TEXTURE_2D, textures_[draw & 1]->name());
            }
            api.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        api.BindFramebuffer(GL_FRAMEBUFFER, 0);
        api.Finish();
    }

private:
    std::unique_ptr<host::EglDisplay> display_;
    std::unique_ptr<host::EglContext> glContext_;
    OffscreenStage3DHost host_;
    std::unique_ptr<Context3DGL> context_;
    DrawBenchErrors errors_;
    VertexBufferGL* vertices_ = nullptr;
    IndexBufferGL* indices_ = nullptr;
    std::array<TextureGL*, 2> textures_{};
    ProgramGL* program_ = nullptr;
    bool ready_ = false;
};

DrawBenchScene& drawBenchScene() {
    static DrawBenchScene scene;
    return scene;
}

// The scene after one frame of the benchmark's kind (which leaves the program, buffers and attributes
// bound for the direct frames), or none after skipping the benchmark.
DrawBenchScene* preparedScene(benchmark::State& state) {
    DrawBenchScene& scene = drawBenchScene();
    if (!scene.ready()) {
        state.SkipWithError("no Stage3D context on the headless host");
        return nullptr;
    }
    scene.frame(state.range(0) != 0);
    return &scene;
}

void reportDrawBench(benchmark::State& state, uint64_t callsBefore) {
    const double draws = static_cast<double>(state.iterations()) * kDrawsPerFrame;
    // A rate over the benchmark's CPU time, which is the drawing thread's.
    state.counters["cpu draws/s"] = benchmark::Counter(draws, benchmark::Counter::kIsRate);
    state.counters["GL calls/draw"] = static_cast<double>(gl().totalCalls() - callsBefore) / draws;
}

void BM_Context3DGLDraws(benchmark::State& state) {
    DrawBenchScene* const scene = preparedScene(state);
    if (scene == nullptr) return;
    const bool changePerDraw = state.range(0) != 0;
    const uint64_t before = gl().totalCalls();
    for (auto _ : state) scene->frame(changePerDraw);
    reportDrawBench(state, before);
}
BENCHMARK(BM_Context3DGLDraws)->ArgName("textureAndConstantPerDraw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DirectGLDraws(benchmark::State& state) {
    DrawBenchScene* const scene = preparedScene(state);
    if (scene == nullptr) return;
    const bool changePerDraw = state.range(0) != 0;
    const uint64_t before = gl().totalCalls();
    for (auto _ : state) scene->directFrame(changePerDraw);
    reportDrawBench(state, before);
}
BENCHMARK(BM_DirectGLDraws)->ArgName("textureAndConstantPerDraw")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Thread CPU time in seconds: the draws' own cost, without the driver's raster threads.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The back end's frames and the floor's alternating, so that both see the same load and the same
// process state. Both rates are over thread CPU time, as in the benchmarks above; "floor share" is the
// back end's rate as a share of the floor's (goal 0.7).
void BM_Context3DGLDrawsAgainstFloor(benchmark::State& state) {
    DrawBenchScene* const scene = preparedScene(state);
    if (scene == nullptr) return;
    const bool changePerDraw = state.range(0) != 0;
    scene->directFrame(changePerDraw);
    double ownSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        scene->frame(changePerDraw);
        const double middle = threadSeconds();
        scene->directFrame(changePerDraw);
        ownSeconds += middle - start;
        floorSeconds += threadSeconds() - middle;
    }
    const double draws = static_cast<double>(state.iterations()) * kDrawsPerFrame;
    state.counters["cpu draws/s"] = draws / ownSeconds;
    state.counters["cpu floor draws/s"] = draws / floorSeconds;
    state.counters["floor share"] = floorSeconds / ownSeconds;
}
BENCHMARK(BM_Context3DGLDrawsAgainstFloor)
    ->ArgName("textureAndConstantPerDraw")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lumio
