#include "vm/core/BlockBuffer.h"

#include <cstdlib>
#include <cstring>

#include "platform/gc/GCHeap.h"

namespace vexcore {

BlockBuffer* BlockBuffer::copyOf(pelgc::GC* gc, const uint8_t* bytes, std::size_t length) {
    // The copy lives in system memory: a block may be large and holds no collected pointers.
    auto* copy = static_cast<uint8_t*>(std::malloc(length != 0 ? length : 1));
    if (copy == nullptr) pelgc::GCHeap::abortOutOfMemory();
    if (length != 0) std::memcpy(copy, bytes, length);
    return new (gc) BlockBuffer(copy, length, true);
}

BlockBuffer* BlockBuffer::over(pelgc::GC* gc, const uint8_t* bytes, std::size_t length) {
    return new (gc) BlockBuffer(bytes, length, false);
}

BlockBuffer::~BlockBuffer() {
    if (owned_) std::free(const_cast<uint8_t*>(bytes_));
}

}  // namespace vexcore
