/*
 * Keeps a two-bit PageKind per 4 KB page and tells what an arbitrary address belongs to. Marking
 * goes through regionMapFor, which finds or creates the map of a 128 MB region, and then setKind,
 * which writes the bits; lookups take the same path without creating anything. Tables and maps
 * come from the GCHeap as zeroed pages, so a null entry means no map and zero bits mean kNone. A
 * region's map stays at its address until the destructor, which is what lets lookupUnbounded cache
 * the last one found.
 */
#include "platform/gc/PageMap.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/gc/GCHeap.h"

namespace pelgc {

namespace {

constexpr uintptr_t kPageSize = 4096;

uintptr_t regionBaseOf(uintptr_t address) { return address & ~(PageMap::kRegionSize - 1); }

}  // namespace

PageMap::PageMap(GCHeap& heap) : heap_(heap) {}

PageMap::~PageMap() {
    if (!threeLevel_) {
        if (singleMap_ != nullptr) heap_.freePages(singleMap_);
        return;
    }
    for (MiddleTable* middle : top_) {
        if (middle == nullptr) continue;
        for (RegionTable* table : middle->tables) {
            if (table == nullptr) continue;
            for (uint8_t* map : table->maps) {
                if (map != nullptr) heap_.freePages(map);
            }
            heap_.freePages(table);
        }
        heap_.freePages(middle);
    }
}

bool PageMap::markSmallBlock(const void* page, bool mayFail) {
    return markRun(reinterpret_cast<uintptr_t>(page), 1, PageKind::kSmallBlock, PageKind::kSmallBlock, mayFail);
}

bool PageMap::markLargeObject(const void* firstPage, std::size_t pages, bool mayFail) {
    return markRun(reinterpret_cast<uintptr_t>(firstPage), pages, PageKind::kLargeFirst,
                   PageKind::kLargeContinuation, mayFail);
}

bool PageMap::markRun(uintptr_t first, std::size_t pages, PageKind firstKind, PageKind restKind, bool mayFail) {
    const uintptr_t end = first + pages * kPageSize;
    // Make sure every region the run touches has a map before writing anything, so that a failure
    // leaves the map as it was.
    for (uintptr_t region = regionBaseOf(first); region < end; region += kRegionSize) {
        if (regionMapFor(region, true, mayFail) == nullptr) return false;
    }
    for (uintptr_t page = first; page < end; page += kPageSize) {
        // The pass above created the maps, so the lookup finds one here. It has to be the
        // unbounded lookup, because lowest_ and highest_ do not cover a new run until the loop is
        // done.
        setKind(lookupUnbounded(page), page, page == first ? firstKind : restKind);
    }
    // The bounds only widen, and clear does not narrow them, so an address inside them may still
    // have no map or be kNone.
    lowest_ = std::min(lowest_, first);
    highest_ = std::max(highest_, end);
    return true;
}

void PageMap::clear(const void* firstPage, std::size_t pages) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(firstPage);
    for (uintptr_t page = first; page < first + pages * kPageSize; page += kPageSize) {
        if (uint8_t* map = lookupUnbounded(page)) setKind(map, page, PageKind::kNone);
    }
}

PageKind PageMap::kindOfUncached(const void* address) {
    const uint8_t* map = lookup(address);
    if (map == nullptr) return PageKind::kNone;
    return kindIn(map, reinterpret_cast<uintptr_t>(address));
}

uint8_t* PageMap::lookup(const void* address) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(address);
    if (at < lowest_ || at >= highest_) return nullptr;
    return lookupUnbounded(at);
}

uint8_t* PageMap::lookupUnbounded(uintptr_t address) {
    const uintptr_t region = regionBaseOf(address);
    if (cacheMap_ != nullptr && region == cacheBase_) return cacheMap_;
    uint8_t* map = regionMapFor(region, false, true);
    // A miss is not cached: the region may get its map later, and a remembered null would hide it.
    if (map != nullptr) {
        cacheBase_ = region;
        cacheMap_ = map;
    }
    return map;
}

uintptr_t PageMap::largeObjectFirstPage(const void* address) {
    // The loop steps page by page, so it starts from a page boundary. From page 7 of an object
    // that begins at page 5 it passes the continuation pages 7 and 6 and stops at 5, which is
    // kLargeFirst.
    uintptr_t page = reinterpret_cast<uintptr_t>(address) & ~(kPageSize - 1);
    while (kindOf(reinterpret_cast<const void*>(page)) == PageKind::kLargeContinuation) page -= kPageSize;
    return page;
}

void PageMap::forEachPageOf(PageKind kind, PageVisitor visit, void* context) const {
    if (!threeLevel_) {
        if (singleMap_ != nullptr) forEachPageIn(singleMap_, singleBase_, kind, visit, context);
        return;
    }
    for (std::size_t top = 0; top < kTopEntries; ++top) {
        const MiddleTable* middle = top_[top];
        if (middle == nullptr) continue;
        for (std::size_t mid = 0; mid < kTableEntries; ++mid) {
            const RegionTable* table = middle->tables[mid];
            if (table == nullptr) continue;
            for (std::size_t region = 0; region < kTableEntries; ++region) {
                const uint8_t* map = table->maps[region];
                if (map == nullptr) continue;
                const uintptr_t base = (uintptr_t{top} << kTopShift) | (uintptr_t{mid} << kMiddleShift) |
                                       (uintptr_t{region} << kRegionShift);
                forEachPageIn(map, base, kind, visit, context);
            }
        }
    }
}

void PageMap::forEachPageIn(const uint8_t* map, uintptr_t regionBase, PageKind kind, PageVisitor visit,
                            void* context) {
    // Eight map bytes are read as one word, which puts the first byte's four pages in the low bits only
    // on a little-endian machine: a word then covers 32 pages, two bits each from the low end, and the
    // pages of `kind` are the pairs whose low and high bits both equal the kind's.
    static_assert(std::endian::native == std::endian::little, "the walk reads map words little-endian");
    constexpr uint64_t kLowOfPair = 0x5555555555555555;
    // Each wanted bit is spread over a whole word, so one xor compares 32 pages. For
    // kLargeContinuation (binary 10) wantLow is all zeros and wantHigh all ones.
    const uint64_t wantLow = (static_cast<unsigned>(kind) & 1) != 0 ? ~uint64_t{0} : 0;
    const uint64_t wantHigh = (static_cast<unsigned>(kind) & 2) != 0 ? ~uint64_t{0} : 0;
    for (std::size_t at = 0; at < kRegionMapBytes; at += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, map + at, sizeof word);
        // A zero word is 32 pages of kNone, which is why the walk cannot report that kind.
        if (word == 0) continue;
        // The shift moves each pair's high bit onto its low position, so a matching page leaves a
        // single bit at an even position, and the mask drops the odd ones.
        uint64_t matches = ~(word ^ wantLow) & ~((word >> 1) ^ wantHigh) & kLowOfPair;
        while (matches != 0) {
            const unsigned pair = static_cast<unsigned>(std::countr_zero(matches)) / 2;
            matches &= matches - 1;
            // Map byte `at` starts at page at * 4: with at = 8 and pair 3 this is page 35 of the
            // region, at regionBase + 0x23000.
            visit(context, regionBase + ((at * 4 + pair) << 12));
        }
    }
}

uint8_t* PageMap::regionMapFor(uintptr_t regionBase, bool create, bool mayFail) {
    if (!threeLevel_) {
        if (singleMap_ != nullptr && regionBase == singleBase_) return singleMap_;
        if (!create) return nullptr;
        if (singleMap_ == nullptr) {
            // The first region this collector uses.
            singleMap_ = static_cast<uint8_t*>(takeTablePages(2, mayFail));
            singleBase_ = regionBase;
            // If the pages could not be had, the map is still null and singleBase_ has no meaning
            // yet, so the next call starts over here.
            return singleMap_;
        }
        // A run outside the one region so far: everything recorded lies in that region, so building
        // the directory path to it covers [lowest, highest); its map then becomes that region's map.
        uint8_t** slot = regionSlot(singleBase_, true, mayFail);
        if (slot == nullptr) return nullptr;
        *slot = singleMap_;
        // The map changes hands but not its address, so a cacheMap_ set earlier stays valid.
        singleMap_ = nullptr;
        threeLevel_ = true;
    }
    uint8_t** slot = regionSlot(regionBase, create, mayFail);
    if (slot == nullptr) return nullptr;
    if (*slot == nullptr && create) *slot = static_cast<uint8_t*>(takeTablePages(2, mayFail));
    return *slot;
}

// Returns the place of the map pointer, not the map, so that regionMapFor can install a map there.
// Null means an address at or above 2^48, a missing table when `create` is false, or a table page
// that could not be had.
uint8_t** PageMap::regionSlot(uintptr_t regionBase, bool create, bool mayFail) {
    const std::size_t topIndex = regionBase >> kTopShift;
    if (topIndex >= kTopEntries) return nullptr;
    MiddleTable*& middle = top_[topIndex];
    if (middle == nullptr) {
        if (!create) return nullptr;
        middle = static_cast<MiddleTable*>(takeTablePages(1, mayFail));
        if (middle == nullptr) return nullptr;
    }
    RegionTable*& table = middle->tables[(regionBase >> kMiddleShift) & (kTableEntries - 1)];
    if (table == nullptr) {
        if (!create) return nullptr;
        table = static_cast<RegionTable*>(takeTablePages(1, mayFail));
        if (table == nullptr) return nullptr;
    }
    return &table->maps[(regionBase >> kRegionShift) & (kTableEntries - 1)];
}

void* PageMap::takeTablePages(std::size_t pages, bool mayFail) {
    uint32_t flags = GCHeap::kExpand | GCHeap::kZero;
    if (mayFail) flags |= GCHeap::kCanFail;
    return heap_.allocPages(pages, flags);
}

void PageMap::setKind(uint8_t* map, uintptr_t address, PageKind kind) {
    uint8_t& byte = map[mapByteIndex(address)];
    const unsigned shift = mapBitShift(address);
    // Page 5 (address 0x5000) has byte 1 and shift 2: bits 2 and 3 are cleared and then set, and
    // the three other pages of the byte keep theirs.
    byte = static_cast<uint8_t>((byte & ~(3u << shift)) | (static_cast<unsigned>(kind) << shift));
}

static_assert(sizeof(uint8_t*) * 512 == kPageSize, "a directory table is one page");
static_assert(PageMap::kRegionMapBytes == 2 * kPageSize, "a region map is two pages");

}  // namespace pelgc
