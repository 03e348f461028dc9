/*
 * A last-in, first-out list threaded through the kept pages themselves, so keeping a page
 * allocates nothing.
 */
#include "platform/gc/SpareBlockPages.h"

#include <algorithm>

namespace pelgc {

void SpareBlockPages::keep(void* page) {
    *static_cast<void**>(page) = first_;
    first_ = page;
    ++count_;
}

void* SpareBlockPages::take() {
    void* page = first_;
    if (page == nullptr) return nullptr;
    first_ = *static_cast<void**>(page);
    --count_;
    // Only take lowers the count, so the minimum needs no update in keep.
    fewestSinceSweep_ = std::min(fewestSinceSweep_, count_);
    return page;
}

}  // namespace pelgc
