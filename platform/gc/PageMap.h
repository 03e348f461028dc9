#pragma once

#include <cstddef>
#include <cstdint>

namespace pelgc {

class GCHeap;

// What a 4 KB page is to one collector.
enum class PageKind : uint8_t {
    kNone = 0,               // not a page of this collector
    kSmallBlock = 1,         // a block of equal small items
    kLargeContinuation = 2,  // a later page of a large object
    kLargeFirst = 3,         // the first page of a large object, holding its header
};

// Classifies every page a collector owns, two bits per page, so that an arbitrary address can be
// mapped to its block. An address splits into a top index (bits 45 and up), a middle index (bits 36-44),
// a region index (bits 27-35) and the page within its 128 MB region (bits 12-26); each region has a byte
// map of 8 KB. While the collector has only used one region, that region's map is kept on its own
// without any directory; the first run of pages outside it switches to the three-level form. The last
// region looked up is cached. Directory and region-map pages come from the page heap.
class PageMap {
public:
    static constexpr unsigned kRegionShift = 27;
    static constexpr uintptr_t kRegionSize = uintptr_t{1} << kRegionShift;
    static constexpr std::size_t kRegionMapBytes = kRegionSize >> 14;

    explicit PageMap(GCHeap& heap);
    PageMap(const PageMap&) = delete;
    PageMap& operator=(const PageMap&) = delete;
    // Returns every directory and region-map page.
    ~PageMap();

    // Records the page as a small block. False when a table page could not be had (only with mayFail).
    [[nodiscard]] bool markSmallBlock(const void* page, bool mayFail);
    // Records a run of pages as one large object: the first page, then its continuation pages.
    [[nodiscard]] bool markLargeObject(const void* firstPage, std::size_t pages, bool mayFail);
    // Forgets a run of pages; regions without a map are skipped.
    void clear(const void* firstPage, std::size_t pages);

    // Inline for the region looked up last, which is where marking's candidate words mostly land.
    [[nodiscard]] PageKind kindOf(const void* address) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(address);
        return at >= lowest_ && at < highest_ ? kindOfInBounds(address) : PageKind::kNone;
    }
    // kindOf for an address already known to lie in [lowest, highest), as marking's candidates are. Only
    // a hit of the last region looked up skips the second bounds test; any other address takes the
    // bounded lookup.
    [[nodiscard]] PageKind kindOfInBounds(const void* address) {
        const uintptr_t at = reinterpret_cast<uintptr_t>(address);
        if (cacheMap_ != nullptr && (at & ~(kRegionSize - 1)) == cacheBase_) return kindIn(cacheMap_, at);
        return kindOfUncached(address);
    }
    // The byte map of the address's region, or null for an address no run ever covered.
    [[nodiscard]] uint8_t* lookup(const void* address);
    // First page of the large object that covers the address, which must be on a large-object page:
    // walks back over continuation pages, across region boundaries where the object spans them.
    [[nodiscard]] uintptr_t largeObjectFirstPage(const void* address);
    // visit(context, page) for every page recorded as `kind` (a kind other than kNone), in address
    // order. The walk reads only the maps, so a caller may prefetch the pages it is about to visit.
    using PageVisitor = void (*)(void* context, uintptr_t page);
    void forEachPageOf(PageKind kind, PageVisitor visit, void* context) const;

    // Lowest and highest address ever recorded: [lowest, highest) bounds every lookup.
    [[nodiscard]] uintptr_t lowest() const { return lowest_; }
    [[nodiscard]] uintptr_t highest() const { return highest_; }
    [[nodiscard]] bool isThreeLevel() const { return threeLevel_; }

private:
    static constexpr unsigned kTableShift = 9;
    static constexpr std::size_t kTableEntries = std::size_t{1} << kTableShift;
    static constexpr unsigned kMiddleShift = kRegionShift + kTableShift;  // 36
    static constexpr unsigned kTopShift = kMiddleShift + kTableShift;     // 45
    // User-space addresses on our targets stay below 2^48.
    static constexpr std::size_t kTopEntries = std::size_t{1} << (48 - kTopShift);

    struct RegionTable {
        uint8_t* maps[kTableEntries];
    };
    struct MiddleTable {
        RegionTable* tables[kTableEntries];
    };

    // Two bits per page: a region map byte covers four pages.
    [[nodiscard]] static std::size_t mapByteIndex(uintptr_t address) { return (address >> 14) & 0x1FFF; }
    [[nodiscard]] static unsigned mapBitShift(uintptr_t address) { return static_cast<unsigned>((address >> 12) & 3) * 2; }
    [[nodiscard]] static PageKind kindIn(const uint8_t* map, uintptr_t address) {
        return static_cast<PageKind>((map[mapByteIndex(address)] >> mapBitShift(address)) & 3);
    }
    // visit(context, page) for every page of `kind` in one region's map.
    static void forEachPageIn(const uint8_t* map, uintptr_t regionBase, PageKind kind, PageVisitor visit,
                              void* context);
    [[nodiscard]] PageKind kindOfUncached(const void* address);
    [[nodiscard]] bool markRun(uintptr_t first, std::size_t pages, PageKind firstKind, PageKind restKind,
                               bool mayFail);
    // The region map of any address, without the [lowest, highest) bound.
    [[nodiscard]] uint8_t* lookupUnbounded(uintptr_t address);
    [[nodiscard]] uint8_t* regionMapFor(uintptr_t regionBase, bool create, bool mayFail);
    [[nodiscard]] uint8_t** regionSlot(uintptr_t regionBase, bool create, bool mayFail);
    [[nodiscard]] void* takeTablePages(std::size_t pages, bool mayFail);
    static void setKind(uint8_t* map, uintptr_t address, PageKind kind);

    GCHeap& heap_;
    uintptr_t lowest_ = UINTPTR_MAX;
    uintptr_t highest_ = 0;
    // Single-region form: the one region and its map (no region yet while the map is null).
    bool threeLevel_ = false;
    uintptr_t singleBase_ = 0;
    uint8_t* singleMap_ = nullptr;
    // Three-level form.
    MiddleTable* top_[kTopEntries] = {};
    // The last region found.
    uintptr_t cacheBase_ = 0;
    uint8_t* cacheMap_ = nullptr;
};

}  // namespace pelgc
