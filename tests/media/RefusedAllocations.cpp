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

// Every unaligned form is replaced, so that each block is made and freed by the same pair (malloc and
// free) whichever form made it: a sanitizer's own forms left in place would meet ours in between.
namespace {

void* refusableAllocation(std::size_t size) {
    const lumio::media::testing::AllocationRefusal refuse = lumio::media::testing::activeAllocationRefusal;
    if (refuse != nullptr && refuse(size)) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = refusableAllocation(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return refusableAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return refusableAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
