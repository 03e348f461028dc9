#pragma once

#include <SDL2/SDL_joystick.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// SDL's button and axis numbers of the names input scripts use ("a", "dpup", "start", "leftx",
// "righttrigger", ...: SDL's own names for a game controller's elements).
[[nodiscard]] std::optional<int> padButtonNamed(std::string_view name);
[[nodiscard]] std::optional<int> padAxisNamed(std::string_view name);

// The game controllers an input script plugs in: SDL virtual joysticks, which SDL opens as game
// controllers with every button and axis. Pads are numbered from 0 in the order they attach; a number
// no attached pad has is ignored.
class VirtualPads {
public:
    VirtualPads() = default;
    ~VirtualPads();
    VirtualPads(const VirtualPads&) = delete;
    VirtualPads& operator=(const VirtualPads&) = delete;

    // False when SDL cannot make the joystick. Without axes the pad has only buttons.
    bool attach(const std::string& name, bool withAxes = true);
    void setButton(size_t pad, int button, bool down);
    // VALUE from -1 to 1 (triggers from 0, released, to 1; below 0 is released).
    void setAxis(size_t pad, int axis, double value);
    void detach(size_t pad);

private:
    // Null once the pad is detached.
    std::vector<SDL_Joystick*> pads_;
};

}  // namespace host
