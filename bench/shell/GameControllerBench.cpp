// The per-frame step of four virtual game controllers whose sticks and buttons move every frame:
// through the game-input manager (reads, change marks, the changes answered) and through a plain SDL
// loop reading the same controls of the same controllers. Goal: the manager within 1.5x of the loop.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <array>
#include <string>
#include <vector>

#include "platform/host/GameControllers.h"
#include "platform/host/VirtualPads.h"

namespace {

constexpr size_t kBenchPads = 4;

// Counts the changes the manager answers.
struct ChangeCounter final : host::GameInputListener {
    void deviceAdded(host::GameInputDevice& device) override { device.setEnabled(true); }
    void deviceRemoved(host::GameInputDevice&) override {}
    void controlChanged(host::GameInputControl&) override { ++changes; }
    int64_t changes = 0;
};

// Moves every pad's left stick and A button, as a player's thumbs would between two frames.
void moveBenchPads(host::VirtualPads& pads, int64_t frame) {
    for (size_t pad = 0; pad < kBenchPads; ++pad) {
        pads.setAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, (frame % 2 == 0) ? 0.5 : -0.5);
        pads.setButton(pad, SDL_CONTROLLER_BUTTON_A, frame % 2 == 0);
    }
}

void BM_GameInputManagerFrame(benchmark::State& state) {
    host::GameInputManager manager;
    host::VirtualPads pads;
    ChangeCounter counter;
    manager.setListener(&counter);
    for (size_t pad = 0; pad < kBenchPads; ++pad) (void)pads.attach("Bench " + std::to_string(pad));
    manager.update();
    int64_t frame = 0;
    for (auto _ : state) {
        moveBenchPads(pads, ++frame);
        manager.update();
    }
    benchmark::DoNotOptimize(counter.changes);
}
BENCHMARK(BM_GameInputManagerFrame);

void BM_PlainSdlControllerFrame(benchmark::State& state) {
    (void)host::startGameControllers();
    host::VirtualPads pads;
    for (size_t pad = 0; pad < kBenchPads; ++pad) (void)pads.attach("Bench " + std::to_string(pad));
    std::vector<SDL_GameController*> controllers;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index) == SDL_TRUE) controllers.push_back(SDL_GameControllerOpen(index));
    }
    std::vector<std::array<double, 17>> last(controllers.size());
    int64_t frame = 0;
    int64_t changes = 0;
    for (auto _ : state) {
        moveBenchPads(pads, ++frame);
        SDL_GameControllerUpdate();
        for (size_t pad = 0; pad < controllers.size(); ++pad) {
            std::array<double, 17> now{};
            for (int button = SDL_CONTROLLER_BUTTON_DPAD_UP, row = 1; button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT; ++button, ++row) {
                now[row] = SDL_GameControllerGetButton(controllers[pad], static_cast<SDL_GameControllerButton>(button));
            }
            constexpr std::array<SDL_GameControllerButton, 6> kFaceButtons{
                SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_B,
                SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
            for (size_t k = 0; k < kFaceButtons.size(); ++k) now[5 + k] = SDL_GameControllerGetButton(controllers[pad], kFaceButtons[k]);
            for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
                now[11 + axis] = SDL_GameControllerGetAxis(controllers[pad], static_cast<SDL_GameControllerAxis>(axis)) / 32767.0;
            }
            for (size_t row = 0; row < now.size(); ++row) changes += now[row] != last[pad][row] ? 1 : 0;
            last[pad] = now;
        }
    }
    for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_PlainSdlControllerFrame);

}  // namespace
