#pragma once

#include <cstdint>

namespace lumio {

// Whether a code names a button transition (0 to 16, and 18).
[[nodiscard]] bool isButtonTransition(int32_t code);

// The frame label a movie clip used as a button shows after a transition: "_down", "_over" or "_up";
// null for codes without a label. Transition 16 shows "_up" once released, "_over" otherwise.
[[nodiscard]] const char* buttonStateLabel(int32_t transition, bool released);

}  // namespace lumio
