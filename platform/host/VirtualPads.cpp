/*
 * Drives SDL virtual joysticks from script values. Attaching opens a joystick and appends its
 * handle, whose position is the pad number the other calls take; detaching closes the handle but
 * keeps its slot, so the numbers of later pads do not shift.
 */
#include "platform/host/VirtualPads.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>

#include "platform/host/GameControllers.h"

namespace host {

std::optional<int> padButtonNamed(std::string_view name) {
    // Copied into a string because SDL needs a terminating null, which a string_view does not
    // promise.
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(name).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID || button >= SDL_CONTROLLER_BUTTON_MAX) return std::nullopt;
    return static_cast<int>(button);
}

std::optional<int> padAxisNamed(std::string_view name) {
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(std::string(name).c_str());
    if (axis == SDL_CONTROLLER_AXIS_INVALID || axis >= SDL_CONTROLLER_AXIS_MAX) return std::nullopt;
    return static_cast<int>(axis);
}

VirtualPads::~VirtualPads() {
    for (size_t pad = 0; pad < pads_.size(); ++pad) detach(pad);
}

bool VirtualPads::attach(const std::string& name, bool withAxes) {
    if (!startGameControllers()) return false;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = withAxes ? SDL_CONTROLLER_AXIS_MAX : 0;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One set bit for each button, counted from bit 0; the axis mask is built the same way, so 6
    // axes give 0x3F.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = withAxes ? (1u << SDL_CONTROLLER_AXIS_MAX) - 1 : 0;
    desc.name = name.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    // The device is already attached here, so a failed open has to take it away again.
    if (joystick == nullptr) {
        (void)SDL_JoystickDetachVirtual(index);
        return false;
    }
    pads_.push_back(joystick);
    return true;
}

void VirtualPads::setButton(size_t pad, int button, bool down) {
    if (pad < pads_.size() && pads_[pad] != nullptr) (void)SDL_JoystickSetVirtualButton(pads_[pad], button, down ? 1 : 0);
}

void VirtualPads::setAxis(size_t pad, int axis, double value) {
    if (pad >= pads_.size() || pads_[pad] == nullptr) return;
    // A trigger's raw axis spans the whole range from released to fully pressed.
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    // Trigger: 0 gives -32768, 0.5 gives -0.5, rounded away from zero to -1, and 1 gives 32767.
    // Stick: -1 gives -32767 and 1 gives 32767, with 0 exactly at the centre. Clamping first keeps
    // the result within Sint16.
    const auto raw = static_cast<Sint16>(trigger ? std::lround(std::clamp(value, 0.0, 1.0) * 65535 - 32768)
                                                 : std::lround(std::clamp(value, -1.0, 1.0) * 32767));
    (void)SDL_JoystickSetVirtualAxis(pads_[pad], axis, raw);
}

void VirtualPads::detach(size_t pad) {
    if (pad >= pads_.size() || pads_[pad] == nullptr) return;
    // Read before the close, which ends the handle's use. Device indices shift as joysticks come
    // and go, so the loop below finds the current index by this id.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(pads_[pad]);
    SDL_JoystickClose(pads_[pad]);
    pads_[pad] = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            (void)SDL_JoystickDetachVirtual(index);
            return;
        }
    }
}

}  // namespace host
