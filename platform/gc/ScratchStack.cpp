/*
 * Bump allocation over a chain of segments. push saves the current top in the guard and then moves
 * it up, adding a segment when the request does not fit; release and popTo move it back and free
 * the segments above it. init has to run before push, which reads current_ without a null test.
 */
#include "platform/gc/ScratchStack.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "platform/gc/GCHeap.h"
#include "platform/gc/SystemAlloc.h"

namespace pelgc {

void ScratchGuard::release() { gc->scratchStack().release(savedTop); }

void ScratchStack::init() {
    pushSegment(kMinimumSegment);
    current_->previous = nullptr;
}

// A second call, such as the destructor's after an explicit destroy, finds no segments and only
// clears the top again.
void ScratchStack::destroy() {
    while (current_ != nullptr) popSegment();
    top_ = nullptr;
}

void* ScratchStack::push(std::size_t size, ScratchGuard& guard) {
    guard.gc = &gc_;
    guard.savedTop = top_;
    if (size > GC::kLargestAllocation) GCHeap::abortObjectTooLarge();
    // Rounds up to whole 8-byte units: 13 becomes 16, while 16 stays 16.
    size = (size + 7) & ~std::size_t{7};
    if (reinterpret_cast<uintptr_t>(top_) + size < reinterpret_cast<uintptr_t>(top_)) GCHeap::abortObjectTooLarge();
    // With 200 bytes left, a request of 304 opens a segment of 1000 bytes and one of 3000 a
    // segment of exactly 3000. The 200 bytes stay unused until the newer segment is popped.
    if (size > static_cast<std::size_t>(current_->limit - top_)) pushSegment(std::max(size, kMinimumSegment));
    char* memory = top_;
    top_ += size;
    return memory;
}

void ScratchStack::release(char* savedTop) {
    if (savedTop == nullptr) return;
    // The limit counts as inside, because a segment filled to its last byte has its top there.
    if (current_->start <= savedTop && savedTop <= current_->limit) {
        top_ = savedTop;
        return;
    }
    popTo(savedTop);
}

void ScratchStack::popTo(char* savedTop) {
    while (current_->previous != nullptr && !(current_->start <= savedTop && savedTop <= current_->limit)) popSegment();
    top_ = savedTop;
}

void ScratchStack::pushSegment(std::size_t size) {
    // One allocation: the record, then the zero-filled usable bytes.
    auto* segment = static_cast<Segment*>(systemAlloc(sizeof(Segment) + size, kSystemAllocZero));
    segment->start = reinterpret_cast<char*>(segment) + sizeof(Segment);
    segment->limit = segment->start + size;
    segment->savedTop = nullptr;
    segment->previous = current_;
    // Has to happen before top_ moves to the new segment: popSegment restores this value, and
    // forEachRootRange takes it as the end of the older segment's allocated part.
    if (current_ != nullptr) current_->savedTop = top_;
    current_ = segment;
    top_ = segment->start;
}

void ScratchStack::popSegment() {
    Segment* segment = current_;
    current_ = segment->previous;
    top_ = current_ != nullptr ? current_->savedTop : nullptr;
    systemFree(segment);
}

std::size_t ScratchStack::segmentCount() const {
    std::size_t count = 0;
    for (const Segment* segment = current_; segment != nullptr; segment = segment->previous) ++count;
    return count;
}

std::size_t ScratchStack::currentSegmentSize() const {
    return static_cast<std::size_t>(current_->limit - current_->start);
}

}  // namespace pelgc
