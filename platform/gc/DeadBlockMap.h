#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gc/GCHeap.h"

namespace pelgc {

// The small blocks of counted objects in which the running sweep frees every item, one bit per page of
// the collector's address range. The dead objects of a sweep mostly point at other dead objects, in
// blocks of their own kind that die whole; a drop of a count from such a referent changes nothing, and
// the bit says so without the referent's page header, which is seldom in the cache (the header's test,
// GC::dropIsMootWhileSweeping, decides the rest).
// The sweep fills the map before its first destructor (after the presweep's marks) and empties it once
// the destructors' drops are made. An object made in a block while the sweep runs takes the block out.
// While the map is empty (or its memory could not be had) it holds no block.
class DeadBlockMap {
public:
    DeadBlockMap() = default;
    DeadBlockMap(const DeadBlockMap&) = delete;
    DeadBlockMap& operator=(const DeadBlockMap&) = delete;
    ~DeadBlockMap();

    // What a run of drops keeps in registers: whether an object lies in a block of the map.
    class View {
    public:
        [[nodiscard]] bool holds(const void* object) const {
            const uintptr_t page = pageOf(object);
            return page < pages_ && ((words_[page / kBitsPerWord] >> (page % kBitsPerWord)) & 1) != 0;
        }

    private:
        friend class DeadBlockMap;
        [[nodiscard]] uintptr_t pageOf(const void* object) const {
            return (reinterpret_cast<uintptr_t>(object) - base_) >> GCHeap::kPageShift;
        }

        uint64_t* words_ = nullptr;
        uintptr_t base_ = 0;
        uintptr_t pages_ = 0;
    };

    // Covers the pages of [lowest, highest), none of them held yet; empty when the memory cannot be had.
    void begin(uintptr_t lowest, uintptr_t highest);
    // The block at page, every item of which is dead or free.
    void add(const void* page) {
        const uintptr_t at = view_.pageOf(page);
        if (at < view_.pages_) view_.words_[at / kBitsPerWord] |= uint64_t{1} << (at % kBitsPerWord);
    }
    // The block of object gains a survivor.
    void remove(const void* object) {
        const uintptr_t at = view_.pageOf(object);
        if (at < view_.pages_) view_.words_[at / kBitsPerWord] &= ~(uint64_t{1} << (at % kBitsPerWord));
    }
    // Holds no block any more.
    void clear() { view_.pages_ = 0; }

    [[nodiscard]] const View& view() const { return view_; }
    [[nodiscard]] bool holds(const void* object) const { return view_.holds(object); }

private:
    static constexpr uintptr_t kBitsPerWord = 64;

    View view_;
    std::size_t capacityWords_ = 0;
};

}  // namespace pelgc
