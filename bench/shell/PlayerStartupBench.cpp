// Start-up of the player to its first frame, as a user starts it (a process), beside its parts:
// - the demo program (the player with the demo's code compiled in) playing its first frame headless,
//   on the CPU engine and on the GPU engine;
// - lsrun running the demo's first frame as a plain script (the VM's own start-up);
// - the EGL floor, BM_EglFloorContextAndReadback of HeadlessHostBench.cpp, linked into this binary
//   (the driver already loaded), and as a process of its own followed by lsrun's run (the sum the
//   GPU engine's start-up is held to).
// Goals: the player's start-up to its first frame takes at most 1.5 times lsrun's on the CPU engine,
// and at most 1.5 times the floor process and lsrun together on the GPU engine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

void runProcess(benchmark::State& state, const std::string& command) {
    const std::string quiet = command + " > /dev/null 2>&1";
    for (auto _ : state) {
        if (std::system(quiet.c_str()) != 0) return state.SkipWithError(("failed: " + command).c_str());
    }
}

void BM_DemoStartupToFirstFrame(benchmark::State& state, const char* render) {
    // Two ticks: the load at the first, the movie's first frame at the second.
    runProcess(state, std::string("'") + LUMIO_DEMO_COMMAND + "' --headless --frames 2 --render " + render);
}
// The CPU engine opens no OpenGL ES display; the GPU engine loads the driver first.
BENCHMARK_CAPTURE(BM_DemoStartupToFirstFrame, cpu, "cpu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DemoStartupToFirstFrame, gpu, "gpu")->Unit(benchmark::kMillisecond);

void BM_LsrunSameFirstFrame(benchmark::State& state) {
    runProcess(state, std::string("'") + LSRUN_COMMAND + "' '" + STARTUP_SCRIPT_BLOCK + "'");
}
BENCHMARK(BM_LsrunSameFirstFrame)->Unit(benchmark::kMillisecond);

// The driver's load, a context and one frame read back (a process), then lsrun's first frame.
void BM_EglFloorProcessThenLsrun(benchmark::State& state) {
    runProcess(state, std::string("('") + EGL_FLOOR_COMMAND + "' && '" + LSRUN_COMMAND + "' '" + STARTUP_SCRIPT_BLOCK + "')");
}
BENCHMARK(BM_EglFloorProcessThenLsrun)->Unit(benchmark::kMillisecond);

}  // namespace
