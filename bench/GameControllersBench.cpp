// A frame's update of four game controllers (SDL virtual joysticks, one button and one stick moving on
// each every frame) through the game-input manager, which finds new controllers, reads the control
// table of each and tells its listener of every change, against a plain SDL loop reading the same
// buttons and axes of the same controllers and calling back for each change.
#include "platform/host/GameControllers.h"
#include "platform/host/VirtualPads.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr size_t kPads = 4;
// The bench pads' names begin so; a controller plugged into the machine is not one of them.
constexpr std::string_view kPadName = "Bench pad ";

struct CountingListener final : host::GameInputListener {
    void deviceAdded(host::GameInputDevice& device) override { device.setEnabled(true); }
    void deviceRemoved(host::GameInputDevice&) override {}
    void controlChanged(host::GameInputControl& control) override { sum += control.value(); }
    double sum = 0;
};

// Four attached pads, moved the same way in both loops: button A and the left stick's x toggle.
struct FourPads {
    FourPads() {
        for (size_t pad = 0; pad < kPads; ++pad) {
            attached = pads.attach(std::string(kPadName) + std::to_string(pad)) && attached;
        }
    }
    void move(uint64_t frame) {
        const bool down = (frame & 1) != 0;
        for (size_t pad = 0; pad < kPads; ++pad) {
            pads.setButton(pad, SDL_CONTROLLER_BUTTON_A, down);
            pads.setAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, down ? 0.5 : -0.5);
        }
    }
    host::VirtualPads pads;
    bool attached = true;
};

void BM_GameInputManagerFourPads(benchmark::State& state) {
    if (!host::startGameControllers()) {
        state.SkipWithError("no game controllers");
        return;
    }
    auto manager = std::make_unique<host::GameInputManager>();
    CountingListener listener;
    manager->setListener(&listener);
    // Controllers plugged into the machine are counted before the pads attach.
    manager->update();
    const int32_t plugged = manager->numDevices();
    FourPads pads;
    manager->update();
    if (!pads.attached || manager->numDevices() != plugged + static_cast<int32_t>(kPads)) {
        state.SkipWithError("the pads did not attach");
        return;
    }
    uint64_t frame = 0;
    for (auto _ : state) {
        pads.move(frame++);
        manager->update();
    }
    benchmark::DoNotOptimize(listener.sum);
    manager.reset();
}
BENCHMARK(BM_GameInputManagerFourPads);

void BM_PlainSdlFourPads(benchmark::State& state) {
    if (!host::startGameControllers()) {
        state.SkipWithError("no game controllers");
        return;
    }
    FourPads pads;
    std::vector<SDL_GameController*> controllers;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const char* name = SDL_JoystickNameForIndex(index);
        if (SDL_IsGameController(index) == SDL_TRUE && name != nullptr &&
            std::string_view(name).starts_with(kPadName)) {
            if (SDL_GameController* controller = SDL_GameControllerOpen(index)) controllers.push_back(controller);
        }
    }
    auto closeAll = [&] {
        for (SDL_GameController* controller : controllers) SDL_GameControllerClose(controller);
    };
    if (!pads.attached || controllers.size() != kPads) {
        closeAll();
        state.SkipWithError("the pads did not open");
        return;
    }
    constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;
    std::vector<std::array<double, kButtons + kAxes>> last(controllers.size());
    double sum = 0;
    auto changed = [&](double value) { sum += value; };
    uint64_t frame = 0;
    for (auto _ : state) {
        pads.move(frame++);
        SDL_GameControllerUpdate();
        for (size_t pad = 0; pad < controllers.size(); ++pad) {
            for (int button = 0; button < kButtons; ++button) {
                const double value =
                    SDL_GameControllerGetButton(controllers[pad], static_cast<SDL_GameControllerButton>(button));
                if (value != last[pad][button]) changed(last[pad][button] = value);
            }
            for (int axis = 0; axis < kAxes; ++axis) {
                const double value =
                    SDL_GameControllerGetAxis(controllers[pad], static_cast<SDL_GameControllerAxis>(axis)) / 32767.0;
                if (value != last[pad][kButtons + axis]) changed(last[pad][kButtons + axis] = value);
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    closeAll();
}
BENCHMARK(BM_PlainSdlFourPads);

}  // namespace
