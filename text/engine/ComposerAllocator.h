#pragma once

#include <cstddef>

#include "text/fonts/FontAllocator.h"

namespace lumio::text {

// The memory and the option switches the composer is handed. Memory goes to the allocator given at
// construction (the heap's FixedMalloc in the player, a counting allocator in tests); options 0 to 3
// are switches the composer reads (alternate line bands, further justifier and atom switches, a block
// analysed as one paragraph), any other option answers 0.
class ComposerAllocator final : public fonts::FontAllocator {
public:
    static constexpr int kOptionCount = 4;

    explicit ComposerAllocator(fonts::FontAllocator& memory) : memory_(memory) {}

    [[nodiscard]] void* allocate(size_t size) override { return memory_.allocate(size); }
    [[nodiscard]] void* reallocate(void* block, size_t newSize) override { return memory_.reallocate(block, newSize); }
    void release(void* block) override { memory_.release(block); }

    [[nodiscard]] fonts::FontAllocator& memory() { return memory_; }
    [[nodiscard]] int option(int n) const { return n >= 0 && n < kOptionCount ? options_[n] : 0; }
    void setOption(int n, int value) {
        if (n >= 0 && n < kOptionCount) options_[n] = value;
    }

private:
    fonts::FontAllocator& memory_;
    int options_[kOptionCount] = {};
};

}  // namespace lumio::text
