/*
 * Expands the shared transition list into a constant table and hands out rows by the transition's
 * numeric value.
 */
#include "display/buttons/ButtonTransition.h"

namespace lumio {

namespace {

constexpr ButtonTransitionInfo kButtonTransitionTable[] = {
#define BUTTON_TRANSITION(name, number, newState, clipEvent, secondForm, label, sound) \
    {newState, clipEvent, secondForm, label, sound},
#include "display/buttons/ButtonTransitions.def"
};

// Each row expands to +1, so the sum is the row count at compile time.
constexpr int kButtonTransitionCount = 0
#define BUTTON_TRANSITION(name, number, newState, clipEvent, secondForm, label, sound) +1
#include "display/buttons/ButtonTransitions.def"
    ;
static_assert(kButtonTransitionCount == 9, "nine pointer transitions");
// The lookup indexes by enum value, so the last value must be 8 in a nine-row table.
static_assert(static_cast<int>(ButtonTransition::OverDownToIdle) == kButtonTransitionCount - 1,
              "the table rows are in transition order");

}  // namespace

const ButtonTransitionInfo& buttonTransitionInfo(ButtonTransition transition) {
    return kButtonTransitionTable[static_cast<uint8_t>(transition)];
}

}  // namespace lumio
