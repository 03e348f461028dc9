// Stage3D driven from compiled script (bench/stage3d_script_bench/quads.ls) against the same work in
// C++ on the back end, on the headless host's llvmpipe context: a 256 x 256 frame of 1,000 textured
// quads with a vertex constant per quad (clear, 1,000 constant uploads and draws, present and the
// host's frame), and the upload of a 1024 x 1024 BitmapData into a texture beside glTexImage2D of the
// same pixels, each finished on the GPU. Goals: the script frame at most 2x the C++ frame, the
// BitmapData upload at most 1.5x glTexImage2D.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "api_glue.h"
#include "builtin_glue.h"
#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/gc/GCOwnerScope.h"
#include "api/display3D/Context3DObject.h"
#include "api/display3D/IndexBuffer3DObject.h"
#include "api/display/Stage3DObject.h"
#include "api/display3D/Stage3DViewPort.h"
#include "player/vm/PlayerToplevel.h"
#include "player/vm/PlayerVmCore.h"
#include "player/vm/PlayerVmOwner.h"
#include "platform/gl/EGLLibrary.h"
#include "platform/gl/GLDispatch.h"
#include "render/stage3d/Stage3DErrorTarget.h"
#include "render/stage3d/gles/Context3DGL.h"
#include "render/stage3d/gles/OffscreenStage3DHost.h"
#include "platform/host/EglContext.h"
#include "vm/aot/AotBlock.h"
#include "vm/core/ApiVersions.h"
#include "vm/core/ScriptEnv.h"
#include "vm/runtime/Toplevel.h"

namespace vexcore::aot {
// Times four steps of a Stage3D scene, two driven from script and two by direct C++ calls. Each
// benchmark passes its step to runSceneBenchmark, which enters the collector's heap, builds a
// scene on first use and repeats the step in the timed loop. A scene's start has to succeed before
// a step runs, because it fills in the pointers the steps use. Each step ends in finish, so the
// time includes the GL work it queued. The benchmarks share one heap, but each keeps a scene of
// its own.
const CompiledBlock& compiledBlock_builtin();
const CompiledBlock& compiledBlock_api();
const CompiledBlock& compiledBlock_stage3d_bench_quads();
}  // namespace vexcore::aot

namespace {

constexpr int32_t kQuads = 1000;
// At four bytes a pixel, a 1024-pixel side makes each directUpload 4 MiB.
constexpr int32_t kPictureSide = 1024;

// Fixed answers for the VM: trace output is dropped, and the script time limit is 15 seconds.
class BenchOwner final : public lumio::PlayerVmOwner {
public:
    void traceLine(std::string_view /*line*/) override {}
    [[nodiscard]] int32_t apiVersion() const override { return vexcore::ApiVersions::kHighestVersion; }
    [[nodiscard]] bool isMainPlayer() const override { return false; }
    [[nodiscard]] uint32_t scriptTimeLimitMillis() const override { return 15000; }
    [[nodiscard]] bool watchdogSuspended() const override { return false; }
};

class BenchErrors final : public lumio::Stage3DErrorTarget {
public:
    void raiseError(ErrorClass, int32_t, std::span<const std::string>) override {}
};

// The view of the benchmark: OpenGL ES contexts on the headless host, the frames read back by it.
class BenchViewPort final : public lumio::Stage3DViewPort {
public:
    // The host is kept by reference and must outlive the port; ScriptScene declares host_ before
    // port_ for this.
    explicit BenchViewPort(lumio::Stage3DHost& host) : host_(host) {}
    [[nodiscard]] int32_t renderMode() const override { return lumio::viewmode::kDirect; }
    [[nodiscard]] bool gpuAvailable() const override { return true; }
    [[nodiscard]] std::unique_ptr<lumio::Context3DCore> createContext3D(int32_t, int32_t profile, uint32_t profileMask,
                                                                         int32_t, bool& deferred) override {
        // The context is returned by this very call, so nothing is left for later.
        deferred = false;
        // The version ceiling comes from a default Stage3DPlayerVersions, the same default that
        // start gives the Stage3D object.
        return std::make_unique<lumio::Context3DGL>(host_, profile, lumio::Stage3DPlayerVersions{}.lmvVersionCeiling,
                                                    profileMask);
    }
    [[nodiscard]] lumio::SRECT deviceRect(const std::array<double, 4>&) const override { return lumio::SRECT{}; }
    [[nodiscard]] lumio::SRECT viewRect() const override { return lumio::SRECT{0, 256, 0, 256}; }
    void invalidateDeviceRect(const lumio::SRECT&) override {}
    void placePlane(int32_t, const lumio::SRECT&, int32_t, int32_t) override {}

private:
    lumio::Stage3DHost& host_;
};

// The player's VM with the benchmark's compiled block, a Stage3D and its context, made once.
class ScriptScene {
public:
    // The members are built in the order of their declaration, each from the one before: display,
    // GL context, host, port. Without a display the GL context is simply null, and start reports
    // it. The host's callback captures this, so a scene has to stay at one address.
    ScriptScene()
        : display_(host::EglDisplay::openHeadless().display),
          glContext_(display_ != nullptr ? host::EglContext::createForEngine(*display_, 3) : nullptr),
          host_([this] { return glContext_ != nullptr && glContext_->makeCurrent(); },
                3),
          port_(host_) {}

    // Inside the heap, with the collector's owner scope.
    [[nodiscard]] bool start(pelgc::GC& gc) {
        if (glContext_ == nullptr) return false;
        const lumio::EngineBlocks blocks{&vexcore::glue::builtinGlue(), &vexcore::glue::apiGlue(),
                                         &vexcore::aot::compiledBlock_builtin(), &vexcore::aot::compiledBlock_api()};
        lumio::PlayerVmCore::StartResult started = lumio::PlayerVmCore::create(owner_, &gc, blocks, {});
        if (started.core == nullptr) return false;
        core_ = std::move(started.core);
        // The compiled block is passed along with its own block bytes. Running it also fills in
        // global_, on which call and property look up the script's names, so it has to come before
        // the first call.
        const vexcore::aot::CompiledBlock& block = vexcore::aot::compiledBlock_stage3d_bench_quads();
        const std::span<const uint8_t> bytes(block.record->blockBytes, block.record->blockLength);
        if (core_->runBlock(bytes, &block, &global_) != nullptr) return false;
        stage3D_ = vexcore::Stage3DObject::create(*core_->engineToplevel(), 0, lumio::Stage3DPlayerVersions{});
        // The script gets the Stage3D before the pending request is processed, so its listener can
        // be in place when the context appears.
        if (!call("begin", stage3D_->toAtom())) return false;
        // The frame step makes the context; its listener sets the scene up.
        if (core_->runScriptEntry([&] { stage3D_->processPendingRequest(port_); }) != nullptr) return false;
        context_ = stage3D_->context();
        if (context_ == nullptr) return false;
        // The index buffer comes from the script's public "indices" variable, so nativeFrame draws
        // with the script's own buffer. An object of another type gives null from the cast, and
        // start then returns false at its end.
        auto* indices = dynamic_cast<vexcore::IndexBuffer3DObject*>(vexcore::atomObject(property("indices")));
        indices_ = indices != nullptr ? indices->resource() : nullptr;
        offsets_.resize(kQuads);
        for (int32_t quad = 0; quad < kQuads; ++quad) {
            // Lays the quads out in 40 columns, with integer division giving the row. Quad 41 is
            // in column 1, row 1, at (-0.94, -0.94); the last, 999, is in column 39, row 24, at
            // (0.96, 0.21).
            offsets_[static_cast<size_t>(quad)] = {static_cast<float>((quad % 40) * 0.05 - 0.99),
                                                   static_cast<float>((quad / 40) * 0.05 - 0.99), 0, 0};
        }
        // On a little-endian host, GL_RGBA with unsigned bytes reads this value as red 0x99, green
        // 0x66, blue 0x33 and alpha 0x80.
        picture_.assign(static_cast<size_t>(kPictureSide) * kPictureSide, 0x80336699u);
        return indices_ != nullptr;
    }

    // Calls a public function of the script by name, and returns false if the name holds no object
    // or the entry reports an exception. An undefined argument stands for no argument:
    // call("frame") passes a count of 0, call("begin", stage) a count of 1. The receiver in
    // argv[0] is not counted.
    [[nodiscard]] bool call(const char* name, vexcore::Atom argument = vexcore::kUndefinedAtom) {
        const vexcore::Atom function = property(name);
        if (!vexcore::isObjectAtom(function)) return false;
        vexcore::Atom argv[2] = {global_->toAtom(), argument};
        const int32_t count = argument == vexcore::kUndefinedAtom ? 0 : 1;
        return core_->runScriptEntry([&] { (void)vexcore::atomObject(function)->call(count, argv); }) == nullptr;
    }

    // The script's frame, and the same frame through the context core.
    [[nodiscard]] bool scriptFrame() { return call("frame") && finish(); }
    // Issues the frame directly on the context core, without entering the VM. It sets no program,
    // vertex stream or texture, so it relies on the state the script's set-up left in the context.
    [[nodiscard]] bool nativeFrame() {
        lumio::Context3DCore& core = context_->context3DCore();
        (void)core.clear(0, 7, false, 0, 0, 0, 1, 1);
        // One constant upload and one draw of two triangles per quad, from the same four-float
        // layout each time.
        for (const std::array<float, 4>& offset : offsets_) {
            (void)core.setProgramConstantsFromFloats(0, 0, offset.data(), 1, nullptr);
            (void)core.drawTriangles(indices_, 2, 0, false, 0, false);
        }
        bool firstFrame = false;
        (void)core.present(false, &errors_, firstFrame);
        (void)core.hostOperation(0);
        // GL may still be working on queued commands here; without the wait the time could leave
        // out part of the drawing.
        return finish();
    }

    // The script's upload of its BitmapData, and glTexImage2D of the same pixels.
    [[nodiscard]] bool scriptUpload() { return call("upload") && finish(); }
    [[nodiscard]] bool directUpload() {
        // GL calls act on the current context, so it is made current before the dispatch table is
        // used.
        if (!glContext_->makeCurrent()) return false;
        lumio::GLDispatch& api = lumio::gl();
        // The texture name is made once per scene. Later uploads specify the same texture again,
        // so creating names stays out of the repeated work.
        if (directTexture_ == 0) api.GenTextures(1, &directTexture_);
        api.BindTexture(GL_TEXTURE_2D, directTexture_);
        // Rows are 1024 * 4 = 4096 bytes, a multiple of 4, so this alignment adds no padding and
        // picture_ can be read as one tight block.
        api.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        api.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureSide, kPictureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       picture_.data());
        api.BindTexture(GL_TEXTURE_2D, 0);
        return finish();
    }

private:
    // Needs core_ and global_, so it works only after start has run the block.
    [[nodiscard]] vexcore::Atom property(const char* name) {
        return core_->engineToplevel()->getPublicProperty(global_->toAtom(), core_->internConstantStringLatin1(name));
    }
    // Blocks until the GL commands issued so far are complete. It returns false only when the
    // context cannot be made current.
    [[nodiscard]] bool finish() {
        if (!glContext_->makeCurrent()) return false;
        lumio::gl().Finish();
        return true;
    }

    std::unique_ptr<host::EglDisplay> display_;
    std::unique_ptr<host::EglContext> glContext_;
    lumio::OffscreenStage3DHost host_;
    BenchViewPort port_;
    BenchOwner owner_;
    BenchErrors errors_;
    std::unique_ptr<lumio::PlayerVmCore> core_;
    // These raw pointers are null until start fills them in.
    vexcore::ScriptObject* global_ = nullptr;
    vexcore::Stage3DObject* stage3D_ = nullptr;
    vexcore::Context3DObject* context_ = nullptr;
    lumio::IndexBufferResource* indices_ = nullptr;
    std::vector<std::array<float, 4>> offsets_;
    std::vector<uint32_t> picture_;
    // Zero means that directUpload has not made its texture yet.
    GLuint directTexture_ = 0;
};

// Makes the heap and its collector on the first call and returns the same one afterwards. The
// instance lock is initialised before the heap, and the collector is never deleted, so it outlasts
// the static scenes.
pelgc::GC& benchHeap() {
    static pelgc::GC* gc = [] {
        pelgc::GCHeap::initInstanceLock();
        return new pelgc::GC(*pelgc::GCHeap::init(pelgc::GCHeapSettings{}), pelgc::GCConfig{});
    }();
    return *gc;
}

// Runs the benchmark's loop over one step of the scene inside the heap.
template <typename Step>
void runSceneBenchmark(benchmark::State& state, Step step) {
    pelgc::GC& gc = benchHeap();
    const bool ran = pelgc::runInsideHeap([&] {
        const pelgc::GCOwnerScope scope(&gc);
        // The library may call a benchmark several times to settle its iteration count, and these
        // statics keep the set-up from being repeated. Each lambda has its own type, so each
        // benchmark instantiates this template, and with it these statics, separately.
        static ScriptScene* scene = nullptr;
        static bool started = false;
        if (scene == nullptr) {
            scene = new ScriptScene();
            started = scene->start(gc);
        }
        // A failed start is remembered, not tried again: later calls of the same benchmark skip
        // here too.
        if (!started) {
            state.SkipWithError("no scripted Stage3D scene on the headless host");
            return;
        }
        // One step runs before the timed loop, so first-use work such as making directTexture_ is
        // not measured.
        if (!step(*scene)) {
            state.SkipWithError("the step failed");
            return;
        }
        for (auto _ : state) {
            if (!step(*scene)) state.SkipWithError("the step failed");
        }
    });
    if (!ran) state.SkipWithError("the heap could not be entered");
}

void BM_ScriptQuadFrame(benchmark::State& state) {
    runSceneBenchmark(state, [](ScriptScene& scene) { return scene.scriptFrame(); });
}
BENCHMARK(BM_ScriptQuadFrame)->Unit(benchmark::kMillisecond);

void BM_NativeQuadFrame(benchmark::State& state) {
    runSceneBenchmark(state, [](ScriptScene& scene) { return scene.nativeFrame(); });
}
BENCHMARK(BM_NativeQuadFrame)->Unit(benchmark::kMillisecond);

void BM_BitmapDataUpload1024(benchmark::State& state) {
    runSceneBenchmark(state, [](ScriptScene& scene) { return scene.scriptUpload(); });
}
BENCHMARK(BM_BitmapDataUpload1024)->Unit(benchmark::kMillisecond);

void BM_GlTexImage2D1024(benchmark::State& state) {
    runSceneBenchmark(state, [](ScriptScene& scene) { return scene.directUpload(); });
}
BENCHMARK(BM_GlTexImage2D1024)->Unit(benchmark::kMillisecond);

}  // namespace
