#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GC;

// A range of non-collected memory that the marker treats as live and scans: conservatively (every
// aligned word is a candidate pointer) or, for an exact root, through its trace hook. Many engine
// objects derive from GCRoot so that their own fields keep what they point to alive.
//
// Roots link themselves into their collector's root list under its root-list lock, so any thread may
// make and drop them. A root whose collector is gone (or null) is not linked.
class GCRoot {
public:
    // A conservative root over the FixedMalloc allocation that holds this object: the object must live
    // in one (allocate it with the operator new below, or embed it in such an allocation).
    explicit GCRoot(GC* gc);
    // The same range, traced through trace() when exact is true.
    GCRoot(GC* gc, bool exact);
    // An explicit range, for roots that live elsewhere (globals, stack objects).
    GCRoot(GC* gc, const void* start, std::size_t size, bool exact = false);
    // Clears the range and unlinks the root.
    virtual ~GCRoot();
    GCRoot(const GCRoot&) = delete;
    GCRoot& operator=(const GCRoot&) = delete;

    // Roots allocated on their own live in FixedMalloc; the allocation is recorded as the last one made
    // so that the constructor finds it at once.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* memory);

    // Exact roots report their pointers to the collector; true while parts remain. The base has none.
    virtual bool trace(GC* gc, std::size_t cursor);

    [[nodiscard]] GC* gc() const { return gc_; }
    [[nodiscard]] const void* start() const { return start_; }
    [[nodiscard]] std::size_t size() const { return size_; }
    [[nodiscard]] bool isExact() const { return exact_; }
    // Called by a collector that is destroyed before its roots.
    void detach() { gc_ = nullptr; }

protected:
    // Replaces the range, cancelling what marking still has pending for the old one.
    void setRange(const void* start, std::size_t size);
    // Roots over scratch memory (StackMemory) are scanned with the final mark's second pass.
    void markSizeFromOwner() { sizeFromVirtual_ = true; }

private:
    friend class GC;
    friend class Marker;

    void coverContainingAllocation();

    GC* gc_;
    GCRoot* next_ = nullptr;
    GCRoot* prev_ = nullptr;
    const void* start_ = nullptr;
    std::size_t size_ = 0;
    bool exact_ = false;
    bool sizeFromVirtual_ = false;
    // The root-done item that marking has pending for this root's range, or null.
    uintptr_t* pendingDone_ = nullptr;
};

}  // namespace pelgc
