// The windowed back end's frame pacing: a second of 60 Hz frames shown through the SDL window (each
// frame's picture handed to the window, then the wait for the next frame's time) against a bare SDL
// loop that clears and presents its renderer and waits for the same times. SDL's dummy video driver is
// paced like a window someone sees, without a display.
#include "platform/host/SdlWindow.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr uint32_t kPacedRate = 60;
constexpr int32_t kPacedWidth = 320;
constexpr int32_t kPacedHeight = 240;

void useDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

void BM_SdlWindowFrames(benchmark::State& state) {
    useDummyVideo();
    auto opened = host::SdlWindow::open({kPacedWidth, kPacedHeight});
    if (!opened.window) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    const std::vector<uint8_t> picture(static_cast<size_t>(kPacedWidth) * kPacedHeight * 4, 0x80);
    std::vector<host::InputEvent> events;
    for (auto _ : state) {
        for (uint64_t frame = 0; frame < kPacedRate; ++frame) {
            opened.window->waitForFrame(frame, kPacedRate);
            events.clear();
            opened.window->takeEvents(static_cast<int64_t>(frame), events);
            opened.window->writeFrame(frame, kPacedWidth, kPacedHeight, picture);
        }
    }
}
BENCHMARK(BM_SdlWindowFrames)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_BareSdlClearAndPresent(benchmark::State& state) {
    useDummyVideo();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kPacedWidth, kPacedHeight, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    const uint64_t ticksPerFrame = SDL_GetPerformanceFrequency() / kPacedRate;
    for (auto _ : state) {
        const uint64_t start = SDL_GetPerformanceCounter();
        for (uint64_t frame = 0; frame < kPacedRate; ++frame) {
            const uint64_t due = start + frame * ticksPerFrame;
            const uint64_t now = SDL_GetPerformanceCounter();
            if (due > now) SDL_Delay(static_cast<uint32_t>((due - now) * 1000 / SDL_GetPerformanceFrequency()));
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
            }
            SDL_SetRenderDrawColor(renderer, 0x80, 0x80, 0x80, 0x80);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
    }
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareSdlClearAndPresent)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
