/*
 * Grows and shrinks a chain of one-page segments for the marker's pending work. Only the newest
 * segment is described by the bottom, top and limit pointers; an older one keeps its top in
 * savedTop, and its entries are counted in olderEntries_. init must run before any other use,
 * since even clear reads the current segment.
 */
#include "platform/gc/MarkStack.h"

#include "platform/gc/GCHeap.h"

namespace pelgc {

MarkStack::~MarkStack() { destroy(); }

void MarkStack::init(GCHeap& heap) {
    heap_ = &heap;
    Segment* first = takeSegment(false);
    first->previous = nullptr;
    makeCurrent(first, first->entries);
}

// The null heap test makes a repeated call, or the destructor after an explicit destroy, do
// nothing.
void MarkStack::destroy() {
    if (heap_ == nullptr) return;
    clear();
    heap_->freePages(segment_);
    segment_ = nullptr;
    bottom_ = top_ = limit_ = nullptr;
    heap_ = nullptr;
}

MarkStack::Segment* MarkStack::takeSegment(bool mayFail) {
    if (Segment* spare = spare_) {
        spare_ = nullptr;
        return spare;
    }
    uint32_t flags = GCHeap::kExpand;
    if (mayFail) flags |= GCHeap::kCanFail;
    return static_cast<Segment*>(heap_->allocPages(1, flags));
}

// One emptied segment is kept, so pushes and pops that alternate across a segment boundary don't
// go to the heap each time.
void MarkStack::releaseSegment(Segment* segment) {
    if (spare_ == nullptr) {
        spare_ = segment;
    } else {
        heap_->freePages(segment);
    }
}

void MarkStack::makeCurrent(Segment* segment, uintptr_t* top) {
    segment_ = segment;
    bottom_ = segment->entries;
    top_ = top;
    limit_ = segment->entries + kEntriesPerSegment;
}

bool MarkStack::grow() {
    Segment* fresh = takeSegment(true);
    if (fresh == nullptr) return false;
    segment_->savedTop = top_;
    fresh->previous = segment_;
    olderEntries_ += static_cast<std::size_t>(top_ - bottom_);
    ++olderSegments_;
    makeCurrent(fresh, fresh->entries);
    return true;
}

void MarkStack::dropSegment() {
    // Read before the release, which may give the page back to the heap.
    Segment* older = segment_->previous;
    releaseSegment(segment_);
    --olderSegments_;
    olderEntries_ -= static_cast<std::size_t>(older->savedTop - older->entries);
    makeCurrent(older, older->savedTop);
}

// With 508 entries in use, a 4-word item leaves the last 2 slots unused and starts a new segment;
// savedTop then records 508. count must not exceed kEntriesPerSegment, as room is checked only
// once.
uintptr_t* MarkStack::pushItem(const uintptr_t* words, std::size_t count) {
    if (static_cast<std::size_t>(limit_ - top_) < count && !grow()) return nullptr;
    uintptr_t* item = top_;
    for (std::size_t i = 0; i < count; ++i) *top_++ = words[i];
    return item;
}

void MarkStack::clear() {
    while (segment_->previous != nullptr) {
        Segment* older = segment_->previous;
        heap_->freePages(segment_);
        segment_ = older;
    }
    makeCurrent(segment_, segment_->entries);
    olderEntries_ = 0;
    olderSegments_ = 0;
    if (spare_ != nullptr) {
        heap_->freePages(spare_);
        spare_ = nullptr;
    }
}

bool MarkStack::takeAllFrom(MarkStack& source) {
    if (source.empty()) return true;
    // Taken before anything is relinked, so a failure leaves both stacks as they were.
    Segment* fresh = source.takeSegment(true);
    if (fresh == nullptr) return false;
    // Source's chain, newest first, goes below the oldest segment of this stack.
    source.segment_->savedTop = source.top_;
    Segment* oldest = segment_;
    while (oldest->previous != nullptr) oldest = oldest->previous;
    oldest->previous = source.segment_;
    if (oldest == segment_) segment_->savedTop = top_;
    olderEntries_ += source.count();
    // The extra one is source's current segment, which becomes an older one here.
    olderSegments_ += source.olderSegments_ + 1;
    // An empty current segment gives way to the moved entries at once.
    if (top_ == bottom_) dropSegment();
    fresh->previous = nullptr;
    source.makeCurrent(fresh, fresh->entries);
    source.olderEntries_ = 0;
    source.olderSegments_ = 0;
    return true;
}

// The words keep their slots, so entries above them and the counts are undisturbed.
void MarkStack::cancel(uintptr_t* item, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) item[i] = filler_;
}

}  // namespace pelgc
