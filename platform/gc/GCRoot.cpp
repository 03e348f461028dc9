/*
 * Sets a root's memory range before linking the root to its collector, and clears it only after
 * unlinking. Roots made without an explicit range take the whole FixedMalloc allocation around
 * them, so fields of derived or enclosing objects are covered too.
 */
#include "platform/gc/GCRoot.h"

#include "platform/gc/FixedMalloc.h"
#include "platform/gc/GC.h"

namespace pelgc {

GCRoot::GCRoot(GC* gc) : GCRoot(gc, false) {}

GCRoot::GCRoot(GC* gc, bool exact) : gc_(gc), exact_(exact) {
    coverContainingAllocation();
    if (gc_ != nullptr) gc_->addRoot(this);
}

GCRoot::GCRoot(GC* gc, const void* start, std::size_t size, bool exact)
    : gc_(gc), start_(start), size_(size), exact_(exact) {
    if (gc_ != nullptr) gc_->addRoot(this);
}

GCRoot::~GCRoot() {
    // Unlinking also cancels the marking work still pending for the range.
    if (gc_ != nullptr) gc_->removeRoot(this);
    start_ = nullptr;
    size_ = 0;
}

void* GCRoot::operator new(std::size_t bytes) {
    FixedMalloc* fixed = FixedMalloc::instance();
    // The base constructor links the root before derived constructors run, so marking may see
    // fields not yet built; zeroed memory holds no stale pointers.
    void* memory = fixed->alloc(bytes, FixedMalloc::kZero);
    fixed->setLastAllocationHint(memory, bytes);
    return memory;
}

void GCRoot::operator delete(void* memory) {
    FixedMalloc* fixed = FixedMalloc::instance();
    fixed->clearLastAllocationHint(memory);
    fixed->free(memory);
}

bool GCRoot::trace(GC*, std::size_t) { return false; }

void GCRoot::setRange(const void* start, std::size_t size) {
    // Must come first, while start_ and size_ still describe the old range.
    if (gc_ != nullptr) gc_->rootRangeChanging(this);
    start_ = start;
    size_ = size;
}

void GCRoot::coverContainingAllocation() {
    FixedMalloc* fixed = FixedMalloc::instance();
    const auto allocation = fixed != nullptr ? fixed->findAllocation(this) : std::nullopt;
    // A null FixedMalloc instance ends here too, like a failed lookup.
    if (!allocation) {
        GC::consistencyAbort("a root made over its containing allocation lives outside FixedMalloc");
    }
    start_ = allocation->start;
    size_ = allocation->size;
}

}  // namespace pelgc
