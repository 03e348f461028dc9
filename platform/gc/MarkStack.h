#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GCHeap;

// A stack of 8-byte mark entries held in one-page segments, newest segment first. An entry whose low
// two bits are 0 is an object to mark (null is skipped); other work is a multi-word item whose top word
// is a tag with the low bits 10 and whose lower words have a low bit set, so that no word of an item
// reads as an object. An item never straddles two segments, so its address names all its words for as
// long as it is on the stack.
//
// The first segment is taken from the heap with a request that may not fail; every later one may fail,
// so that a full heap shows as a failed push and the marker falls back on its overflow rescan.
class MarkStack {
public:
    static constexpr std::size_t kEntriesPerSegment = 510;

    MarkStack() = default;
    MarkStack(const MarkStack&) = delete;
    MarkStack& operator=(const MarkStack&) = delete;
    ~MarkStack();

    // Takes the first segment (out-of-memory abort when the heap cannot give it).
    void init(GCHeap& heap);
    // Gives every segment back.
    void destroy();

    // Cancelled items are overwritten with this value: an object that is harmless to mark again.
    void setFiller(uintptr_t filler) { filler_ = filler; }
    [[nodiscard]] uintptr_t filler() const { return filler_; }

    [[nodiscard]] bool push(uintptr_t entry) {
        if (top_ == limit_ && !grow()) return false;
        *top_++ = entry;
        return true;
    }
    // Pushes the words bottom first, all in one segment; answers the address of the lowest word, or
    // null when the stack could not grow.
    [[nodiscard]] uintptr_t* pushItem(const uintptr_t* words, std::size_t count);

    [[nodiscard]] bool empty() const { return top_ == bottom_; }
    [[nodiscard]] uintptr_t peek() const { return top_[-1]; }
    // Pops one word; a segment emptied this way gives way to the older one.
    uintptr_t pop() {
        const uintptr_t entry = *--top_;
        if (top_ == bottom_ && segment_->previous != nullptr) dropSegment();
        return entry;
    }

    [[nodiscard]] std::size_t count() const { return olderEntries_ + static_cast<std::size_t>(top_ - bottom_); }

    // Pops down to the first segment, empties it and frees the spare.
    void clear();

    // Moves every entry of `source` below the entries of this stack; source is left empty with a fresh
    // segment. False, moving nothing, when no segment could be had to leave behind in source.
    [[nodiscard]] bool takeAllFrom(MarkStack& source);

    // Overwrites `count` words at `item` with the filler.
    void cancel(uintptr_t* item, std::size_t count);
    // Walks the words from the top down to (not including) `stop`, calling visit(word address); stops
    // early when visit answers true.
    template <typename Visit>
    void walkDownTo(const uintptr_t* stop, Visit&& visit);

private:
    struct Segment {
        uintptr_t* savedTop;  // top of this segment while a newer one is current
        Segment* previous;    // older segment
        uintptr_t entries[kEntriesPerSegment];
    };
    static_assert(sizeof(Segment) == 4096);

    [[nodiscard]] bool grow();
    [[nodiscard]] Segment* takeSegment(bool mayFail);
    void releaseSegment(Segment* segment);
    void dropSegment();
    void makeCurrent(Segment* segment, uintptr_t* top);

    GCHeap* heap_ = nullptr;
    uintptr_t* bottom_ = nullptr;
    uintptr_t* top_ = nullptr;
    uintptr_t* limit_ = nullptr;
    Segment* segment_ = nullptr;
    std::size_t olderEntries_ = 0;
    uint32_t olderSegments_ = 0;
    Segment* spare_ = nullptr;
    uintptr_t filler_ = 0;
};

template <typename Visit>
void MarkStack::walkDownTo(const uintptr_t* stop, Visit&& visit) {
    Segment* segment = segment_;
    uintptr_t* top = top_;
    while (segment != nullptr) {
        for (uintptr_t* word = top; word != segment->entries;) {
            --word;
            if (word == stop) return;
            if (visit(word)) return;
        }
        segment = segment->previous;
        if (segment != nullptr) top = segment->savedTop;
    }
}

}  // namespace pelgc
