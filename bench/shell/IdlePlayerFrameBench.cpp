// The host's cost of an idle player frame: one headless-host frame whose display-link tick runs the
// platform player's frame on a movie with nothing to do, against the host frame with a bare clear
// (BM_IdleHostFrame of HeadlessHostBench.cpp, linked into this binary). Goal: at most 0.1 ms more than the bare host frame.
#include <benchmark/benchmark.h>

#include "platform/gl/GLDispatch.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>

#include "platform/gc/EnterFrame.h"
#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/GCHeapSettings.h"
#include "platform/host/HeadlessHost.h"
#include "shell/ios/CTAppDescriptor.h"
#include "shell/ios/CTPlayer.h"
#include "shell/ios/CTStageView.h"
#include "shell/ios/NimbraRuntime.h"

namespace {

// The smallest playable movie: a file header, an empty frame rectangle, 24 fps, one empty frame.
constexpr char kIdleMovie[] = {'F', 'W', 'S', 33, 23, 0, 0, 0, 0x00, 0, 24, 1, 0,
                               0x44, 0x11, 0x08, 0, 0, 0, 0x40, 0x00, 0x00, 0x00};

class TickingApplication final : public host::HeadlessApplication {
public:
    explicit TickingApplication(ios::CTStageView& view) : view_(view) {}
    void applyInput(const host::InputEvent&, host::RunLoop&) override {}
    void drawFrame(uint64_t) override {
        lumio::gl().ClearColor(1, 1, 1, 1);
        lumio::gl().Clear(GL_COLOR_BUFFER_BIT);
        lumio::gl().Finish();
        view_.displayLinkFired();
    }

private:
    ios::CTStageView& view_;
};

// Runs the host frames on the idle movie with the runtime making its player on the collector; answers
// why they could not run, or null.
const char* runIdleFrames(benchmark::State& state, host::HeadlessHost& host, pelgc::GC& gc) {
    ios::NimbraRuntime::instance().setPlayerFactory(
        [&gc](lumio::ProcessGlobals& globals) { return std::make_unique<ios::CTPlayer>(globals, gc, nullptr); });
    ios::CTStageView view({1024, 768}, host.loop());
    TickingApplication application(view);
    host.run(application);
    if (!view.loadMovieWithUrl("app:/Idle.lmv")) return "the idle movie did not load";
    for (auto _ : state) host.run(application);
    return nullptr;
}

void BM_IdlePlayerFrame(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lumio-idle-frame-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Idle.lmv", std::ios::binary).write(kIdleMovie, sizeof kIdleMovie);
    ios::CTAppDescriptor::installBundle(ios::AppBundle{{}, folder, folder / "Idle", {}, {}});
    pelgc::GCHeap::initInstanceLock();
    (void)pelgc::GCHeap::init(pelgc::GCHeapSettings{});
    host::HeadlessSettings settings;
    settings.frames = 1;
    settings.renderingEngineType = 3;  // an OpenGL ES layer, as the floor has
    settings.framesPerSecond = 24;
    auto created = host::HeadlessHost::create(std::move(settings));
    const char* failure = created.host ? nullptr : created.error.c_str();
    if (created.host) {
        pelgc::GC* gc = nullptr;
        (void)pelgc::runInsideHeap([&] { gc = new pelgc::GC(*pelgc::GCHeap::instance(), pelgc::GCConfig{}); });
        failure = runIdleFrames(state, *created.host, *gc);
        // The runtime goes first: its player host and the factory it keeps refer to the collector.
        ios::NimbraRuntime::destroyInstance();
        (void)pelgc::runInsideHeap([&] { delete gc; });
    }
    std::filesystem::remove_all(folder);
    if (failure != nullptr) state.SkipWithError(failure);
}
BENCHMARK(BM_IdlePlayerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
