#pragma once

// The media suite replaces the process's operator new: while a refusal is in scope on a thread, the
// allocations of that thread it refuses throw std::bad_alloc, as they would when memory runs out.

#include <cstddef>

namespace lumio::media::testing {

// Whether an allocation of size bytes is refused.
using AllocationRefusal = bool (*)(std::size_t size);

class RefusedAllocations {
public:
    explicit RefusedAllocations(AllocationRefusal refuse);
    ~RefusedAllocations();
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;

private:
    AllocationRefusal previous_;
};

}  // namespace lumio::media::testing
