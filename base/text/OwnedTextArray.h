#pragma once

#include <cstdint>

namespace lumio {

// Frees an array of C texts allocated with systemAlloc, text by text, then the array itself. The
// array ends at its count, or at its first null entry when count is negative. Null is ignored.
void freeTextArray(char** texts, int32_t count);

}  // namespace lumio
