/*
 * Classifies numeric button transition codes and picks the frame label for some of them; codes 0
 * to 9 and 18 are valid but have no label.
 */
#include "player/core/ButtonTransitions.h"

namespace lumio {

bool isButtonTransition(int32_t code) { return (code >= 0 && code <= 16) || code == 18; }

const char* buttonStateLabel(int32_t transition, bool released) {
    switch (transition) {
    case 10:
    case 15: return "_down";
    case 11:
    case 13: return "_over";
    case 12:
    case 14: return "_up";
    case 16: return released ? "_up" : "_over";
    default: return nullptr;
    }
}

}  // namespace lumio
