#pragma once

#include <cstdint>

namespace lumio {

enum class ButtonTransition : uint8_t {
#define BUTTON_TRANSITION(name, number, newState, clipEvent, secondForm, label, sound) name = number,
#include "display/buttons/ButtonTransitions.def"
};

// The tracking states of a pointer channel (and the visual states of a button).
inline constexpr int32_t kButtonIdle = 1;
inline constexpr int32_t kButtonOver = 2;
inline constexpr int32_t kButtonDown = 3;
inline constexpr int32_t kButtonOutDown = 4;

// What a transition does, from the transition table.
struct ButtonTransitionInfo {
    int32_t newState;
    uint32_t clipEventBit;
    bool secondForm;
    const char* frameLabel;
    int32_t soundEntry;
};

[[nodiscard]] const ButtonTransitionInfo& buttonTransitionInfo(ButtonTransition transition);

}  // namespace lumio
