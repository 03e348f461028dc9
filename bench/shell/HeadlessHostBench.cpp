// The headless host's costs before the player exists:
// - the EGL floor: a context made current, the stage's layer cleared and read back once;
// - an idle frame: one run-loop frame of the host (input, layer bound, background drawn) with no output,
//   against the same clear without the host. Goal: an idle frame costs at most 0.1 ms more than the floor's
//   clear.
#include "bench/shell/EglFloor.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/LayerStorage.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace {

using lumio::bench::clearLayer;

void BM_EglFloorContextAndReadback(benchmark::State& state) {
    auto opened = host::EglDisplay::openHeadless();
    if (!opened.display) return state.SkipWithError(opened.error.c_str());
    for (auto _ : state) {
        if (!lumio::bench::drawEglFloorFrame(*opened.display)) return state.SkipWithError("no context");
    }
}
BENCHMARK(BM_EglFloorContextAndReadback)->Unit(benchmark::kMillisecond);

void BM_FloorClearOnly(benchmark::State& state) {
    auto opened = host::EglDisplay::openHeadless();
    if (!opened.display) return state.SkipWithError(opened.error.c_str());
    auto context = host::EglContext::createForEngine(*opened.display, 3);
    if (!context || !context->makeCurrent()) return state.SkipWithError("no context");
    auto layer = host::LayerStorage::create(1024, 768);
    layer->bind();
    for (auto _ : state) clearLayer();
}
BENCHMARK(BM_FloorClearOnly)->Unit(benchmark::kMicrosecond);

class ClearingApplication final : public host::HeadlessApplication {
public:
    void applyInput(const host::InputEvent&, host::RunLoop&) override {}
    void drawFrame(uint64_t) override { clearLayer(); }
};

void BM_IdleHostFrame(benchmark::State& state) {
    host::HeadlessSettings settings;
    settings.frames = 1;
    settings.renderingEngineType = 3;  // an OpenGL ES layer, as the floor has
    auto created = host::HeadlessHost::create(std::move(settings));
    if (!created.host) return state.SkipWithError(created.error.c_str());
    ClearingApplication application;
    for (auto _ : state) created.host->run(application);
}
BENCHMARK(BM_IdleHostFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
