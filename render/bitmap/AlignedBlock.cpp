/*
 * Aligned blocks that remember where their allocation began, so that freeing needs only the
 * aligned pointer.
 */
#include "render/bitmap/AlignedBlock.h"

#include <cstdint>
#include <cstring>

#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace lumio {

void* alignedAlloc(size_t alignment, size_t size) {
    const uint64_t total = uint64_t{alignment} + size + 8;
    // The separate size and alignment tests catch sums that wrap round in 64 bits.
    if (total >= 0xffffffffu || size > 0xffffffffu || alignment > 0xffffffffu) pelgc::GCHeap::abortObjectTooLarge();
    auto* block = static_cast<uint8_t*>(pelgc::systemAlloc(static_cast<size_t>(total), pelgc::kSystemAllocCanFail));
    if (block == nullptr) return nullptr;
    // At least 8 bytes in, room for the allocation's address; size bytes still fit after it.
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    // With alignment 16 and start 0x1008, 0x101F rounds down to 0x1010, 8 bytes in; the offset
    // runs from 8 to alignment + 7.
    const uintptr_t aligned = (start + alignment + 7) & ~(uintptr_t{alignment} - 1);
    uint8_t* result = block + (aligned - start);
    std::memcpy(result - 8, &block, sizeof block);
    return result;
}

void alignedFree(void* pointer) {
    if (pointer == nullptr) return;
    void* block = nullptr;
    std::memcpy(&block, static_cast<uint8_t*>(pointer) - 8, sizeof block);
    if (block != nullptr) pelgc::systemFree(block);
}

}  // namespace lumio
