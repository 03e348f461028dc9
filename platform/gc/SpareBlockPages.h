#pragma once

#include <cstdint>

namespace pelgc {

// The pages of a collector's small blocks that died, kept for its next blocks instead of going back to
// the page heap: a steady load that frees and makes blocks at the same rate takes them again without the
// heap's lock, its free lists or the page map's bookkeeping. A page is kept as it was left (dirty); it
// is linked through its first word.
//
// At most `limit` pages are kept. The pages that no block needed over a whole collection cycle (the
// fewest kept at any time since the last sweep ended) go back at the end of the next sweep, so memory is
// returned once the heap has stayed smaller for a cycle, not at every sweep that happens to free blocks.
class SpareBlockPages {
public:
    explicit SpareBlockPages(uint32_t limit) : limit_(limit) {}
    SpareBlockPages(const SpareBlockPages&) = delete;
    SpareBlockPages& operator=(const SpareBlockPages&) = delete;

    [[nodiscard]] bool hasRoom() const { return count_ < limit_; }
    // Keeps a page; the caller has checked hasRoom().
    void keep(void* page);
    // The page kept last, or null when none is kept.
    [[nodiscard]] void* take();
    // The end of a sweep: hands the pages that stayed unused since the last sweep ended to
    // giveBack(page) and forgets them.
    template <typename GiveBack>
    void endSweep(GiveBack&& giveBack) {
        for (uint32_t unused = fewestSinceSweep_; unused != 0; --unused) giveBack(take());
        fewestSinceSweep_ = count_;
    }
    // Hands every kept page to giveBack(page): memory is short, or the collector goes.
    template <typename GiveBack>
    void releaseAll(GiveBack&& giveBack) {
        while (void* page = take()) giveBack(page);
    }

    [[nodiscard]] uint32_t count() const { return count_; }
    [[nodiscard]] uint32_t limit() const { return limit_; }

private:
    void* first_ = nullptr;
    uint32_t count_ = 0;
    // The fewest pages kept at any time since the last sweep ended.
    uint32_t fewestSinceSweep_ = 0;
    const uint32_t limit_;
};

}  // namespace pelgc
