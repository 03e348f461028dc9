#pragma once

#include <cstddef>

namespace pelgc {

// Descriptor of one page covered by the heap's block table. The descriptor of a run's first page
// describes the whole run; the other pages of the run have zeroed continuation descriptors. The
// last descriptor of the table (and of each non-contiguous stretch) is a terminator of size 0.
struct PageBlock {
    char* baseAddr;        // first page of the run; null in a continuation or terminator
    size_t size;           // pages; 0 in a continuation and a terminator
    size_t sizePrevious;   // pages of the run before this one
    PageBlock* prev;       // free-list links; both null while the run is handed out
    PageBlock* next;
    bool committed;
    bool dirty;            // the pages may hold non-zero bytes (kept for free runs only)
    void* allocTrace;      // always null

    [[nodiscard]] bool inFreeList() const { return prev != nullptr; }
    [[nodiscard]] bool isRun() const { return size != 0; }
    [[nodiscard]] char* endAddr() const { return baseAddr + (size << 12); }
};

static_assert(sizeof(PageBlock) == 56, "descriptor size is part of the table arithmetic");

}  // namespace pelgc
