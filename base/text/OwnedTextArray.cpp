/*
 * Releases the entries before the array holding their pointers, with one loop for counted and
 * null-ended arrays.
 */
#include "base/text/OwnedTextArray.h"

#include "platform/gc/SystemAlloc.h"

namespace lumio {

void freeTextArray(char** texts, int32_t count) {
    if (texts == nullptr) return;
    for (int32_t i = 0; count < 0 ? texts[i] != nullptr : i < count; ++i) pelgc::systemFree(texts[i]);
    pelgc::systemFree(texts);
}

}  // namespace lumio
