#include "tests/media/RefusedAllocations.h"

#include <cstdlib>
#include <new>

namespace lumio::media::testing {

// Per thread: the suite's other threads allocate as usual.
thread_local AllocationRefusal activeAllocationRefusal = nullptr;

RefusedAllocations::RefusedAllocations(AllocationRefusal refuse) : previous_(activeAllocationRefusal) {
    activeAllocationRefusal = refuse;
}

RefusedAllocations::~RefusedAllocations() { activeAllocationRefusal = previous_; }

}  // namespace lumio::media::testing

void* operator new(std::size_t size) {
    const lumio::media::testing::AllocationRefusal refuse = lumio::media::testing::activeAllocationRefusal;
    if (refuse != nullptr && refuse(size)) throw std::bad_alloc();
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
