#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "text/classic/GlyphBitmap.h"
#include "text/classic/NormalizedOutline.h"

namespace lumio::classic {

// A hash table of glyph outlines or glyph bitmaps under a byte budget, with a use list from the
// most to the least recently used entry. The table never grows or rehashes. An outline cache owns
// its outlines; a bitmap cache shares its bitmaps with the placed glyphs that draw them, and an
// entry whose bitmap is still drawn stays, whatever its age.
class GlyphCache {
public:
    enum class Sharing : uint32_t { Owned = 0, SharedBitmaps = 1 };
    static constexpr uint32_t kMostKeyWords = 11;

    // Null when a count is 0 or the key is longer than kMostKeyWords.
    [[nodiscard]] static std::unique_ptr<GlyphCache> create(uint32_t budget, uint32_t mostEntries, Sharing sharing,
                                                            uint32_t log2Buckets, uint32_t keyWords);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    struct Found {
        NormalizedOutline* outline = nullptr;  // an outline cache's hit
        GlyphBitmap* bitmap = nullptr;          // a bitmap cache's hit
        uint32_t bucket = 0;                    // where a miss is inserted
        [[nodiscard]] bool hit() const { return outline || bitmap; }
    };
    // With `touch`, a hit becomes the most recently used entry, used at `stamp`.
    [[nodiscard]] Found lookup(std::span<const uint32_t> key, bool touch, int32_t stamp);
    // False when the cache does not take the value: a null one, one larger than the whole budget
    // or no memory. The least recently used entries that can go then make room.
    [[nodiscard]] bool insertOutline(uint32_t bucket, std::span<const uint32_t> key,
                                     std::unique_ptr<NormalizedOutline> outline, int32_t stamp);
    [[nodiscard]] bool insertBitmap(uint32_t bucket, std::span<const uint32_t> key, GlyphBitmapRef bitmap,
                                    int32_t stamp);
    // Removes the entries last used at or before `stamp` that can go.
    void purgeOlderThan(int32_t stamp);

    [[nodiscard]] uint32_t bytesInUse() const { return bytesInUse_; }
    [[nodiscard]] uint32_t entryCount() const { return entryCount_; }
    [[nodiscard]] uint32_t keyWords() const { return keyWords_; }
    [[nodiscard]] uint32_t nodeSize() const { return 48 + 4 * keyWords_; }

private:
    struct Node;
    GlyphCache(uint32_t budget, uint32_t mostEntries, Sharing sharing, uint32_t log2Buckets, uint32_t keyWords);
    [[nodiscard]] bool insertNode(uint32_t bucket, std::span<const uint32_t> key, std::unique_ptr<Node> node,
                                  int32_t stamp);
    [[nodiscard]] bool removable(const Node& node) const;
    void unlinkUse(Node& node);
    void linkMostRecent(Node& node);
    void remove(Node* node);
    // Removes, from the least recently used end, the entries that can go and for which `more`
    // holds, never `keep`.
    template <typename More>
    void removeLeastRecent(const Node* keep, More more);

    uint32_t budget_, mostEntries_;
    Sharing sharing_;
    uint32_t keyWords_, bucketMask_;
    uint32_t bytesInUse_ = 0, entryCount_ = 0;
    std::vector<Node*> buckets_;
    Node* mostRecent_ = nullptr;
    Node* leastRecent_ = nullptr;
};

// The bucket hash of a cache key: lookup2's word variant, seeded 0x12311998.
[[nodiscard]] uint32_t glyphKeyHash(std::span<const uint32_t> key);

// The 11-word bitmap key of an embedded-font glyph: whole-pixel moves of the origin share a key,
// fractional ones do not.
struct GlyphBitmapKeyInput {
    int32_t gridFit = 0;
    uint32_t fontHash = 0;
    uint32_t glyphCode = 0;
    float x = 0, y = 0;  // origin, device pixels
    float pixelSize = 0, xScale = 1, yScale = 1;
    float insideCutoff = 0, outsideCutoff = 0;
    uint16_t contentVersion = 0, movieVersion = 0;
    float angle = 0;
};
[[nodiscard]] std::array<uint32_t, 11> glyphBitmapKey(const GlyphBitmapKeyInput& input);

}  // namespace lumio::classic
