#pragma once

#include "player/legacy/natives/NativeCallRecord.h"

namespace lumio {

// "Key" (class 800): 0 the last key's character code, 1 its key code, 2 whether a key is down, 3
// whether it is toggled, 4 accessibility (true). The key of 2 and 3 is the first argument as a 32-bit
// integer. A key that content of another security context received answers 0 or false to a caller
// that may not access that context (or runs in none).
void legacyKeyNative(NativeCallRecord* call);

// The mouse pointer (class 5): 0 shows the cursor, 1 hides it; the result is 1 when the cursor was
// shown before, else 0.
void legacyMouseNative(NativeCallRecord* call);

}  // namespace lumio
