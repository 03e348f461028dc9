#include "base/containers/UTF16Buffer.h"

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

#include <cstring>

namespace lumio {

void UTF16Buffer::set(const char16_t* chars, uint64_t n) {
    if (n > UINT32_MAX - 1) pelgc::GCHeap::abortObjectTooLarge();
    // Copied before the old units go: chars may lie inside them.
    char16_t* copy = nullptr;
    if (n != 0) {
        copy = static_cast<char16_t*>(pelgc::systemAlloc((n + 1) * sizeof(char16_t)));
        std::memcpy(copy, chars, n * sizeof(char16_t));
        copy[n] = 0;
    }
    clear();
    characters_ = copy;
    count_ = static_cast<uint32_t>(n);
}

void UTF16Buffer::clear() {
    pelgc::systemFree(characters_);
    characters_ = nullptr;
    count_ = 0;
}

}  // namespace lumio
