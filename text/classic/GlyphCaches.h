#pragma once

#include <cstdint>
#include <memory>

#include "text/classic/GlyphCache.h"

namespace lumio::classic {

// The process's two glyph caches: outlines by (font hash, glyph code, engine size) and bitmaps by
// the 11-word bitmap key. Entries not used for 30 seconds go at the next frame.
struct GlyphCaches {
    static constexpr uint32_t kOutlineBudget = 3145728;
    static constexpr uint32_t kBitmapBudget = 10480000;
    static constexpr uint32_t kMostEntries = 13631488;
    static constexpr uint32_t kLog2Buckets = 13;
    static constexpr uint32_t kOutlineKeyWords = 3;
    static constexpr uint32_t kBitmapKeyWords = 11;
    static constexpr int32_t kExpiryMilliseconds = 30000;

    std::unique_ptr<GlyphCache> outlines = GlyphCache::create(kOutlineBudget, kMostEntries, GlyphCache::Sharing::Owned,
                                                              kLog2Buckets, kOutlineKeyWords);
    std::unique_ptr<GlyphCache> bitmaps = GlyphCache::create(kBitmapBudget, kMostEntries,
                                                             GlyphCache::Sharing::SharedBitmaps, kLog2Buckets,
                                                             kBitmapKeyWords);
    // The stamp lookups and insertions of this frame use: the player's time in milliseconds.
    int32_t stamp = 0;

    // At each frame: the stamp becomes the player's time and entries last used 30 seconds or more
    // before it go (bitmaps still drawn stay).
    void expire(int32_t nowMilliseconds);
};

}  // namespace lumio::classic
