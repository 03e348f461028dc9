#pragma once

#include <cstddef>

namespace pelgc {

// One reserved address range of the heap. Records are carved 102 to a heap page.
struct RegionRecord {
    static constexpr size_t kNoTableIndex = ~size_t{0};  // a separately mapped allocation

    RegionRecord* next;      // region list, newest first
    char* baseAddr;
    char* reserveTop;        // end of the reserved range
    char* commitTop;         // end of the committed part (committed from the base upwards)
    size_t firstTableIndex;  // descriptor index of the base page, or kNoTableIndex

    [[nodiscard]] bool isSeparatelyMapped() const { return firstTableIndex == kNoTableIndex; }
    [[nodiscard]] bool contains(const void* address) const {
        return address >= baseAddr && address < reserveTop;
    }
};

static_assert(sizeof(RegionRecord) == 40, "records are carved 40 bytes apart");

}  // namespace pelgc
