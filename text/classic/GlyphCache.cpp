/*
 * Keeps glyph outlines or glyph bitmaps under keys of 32-bit words, within a byte budget and an
 * entry limit. Each entry sits in two lists at once: a hash bucket chain for finding it and a use
 * list for choosing what to drop. A caller looks a key up first and, on a miss, passes the
 * returned bucket back when inserting. Insertion links the new entry and then evicts from the
 * least recently used end. A cache holds one kind of content, set by its sharing mode, and bitmaps
 * still in use elsewhere are not evicted.
 */
#include "text/classic/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace lumio::classic {

struct GlyphCache::Node {
    Node* nextInBucket = nullptr;
    // Is either the bucket slot or the previous node's nextInBucket, so removal needs no walk
    // along the chain. It points into buckets_, whose storage must therefore not move.
    Node** holder = nullptr;  // the link that points at this node in its bucket chain
    Node* moreRecent = nullptr;
    Node* lessRecent = nullptr;
    std::unique_ptr<NormalizedOutline> outline;
    GlyphBitmapRef bitmap;
    uint32_t size = 0;  // bytes counted against the budget
    int32_t stamp = 0;
    std::array<uint32_t, kMostKeyWords> key{};
};

namespace {

// One mixing round of lookup2.
void mixGlyphKey(uint32_t& a, uint32_t& b, uint32_t& c) {
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
}

// A float of the key, in 1/65536 units, rounded to the nearest (ties to even).
uint32_t keyFixed(float value) { return static_cast<uint32_t>(std::lrint(static_cast<double>(value) * 65536.0)); }

}  // namespace

uint32_t glyphKeyHash(std::span<const uint32_t> key) {
    uint32_t a = 0x9e3779b9, b = 0x9e3779b9, c = 0x12311998;
    size_t left = key.size();
    const uint32_t* word = key.data();
    for (; left >= 3; left -= 3, word += 3) {
        a += word[0];
        b += word[1];
        c += word[2];
        mixGlyphKey(a, b, c);
    }
    // The key's length goes into c, which the leftover words do not touch. An 11-word key takes
    // three full rounds and leaves two words for a and b.
    c += static_cast<uint32_t>(key.size());
    if (left == 2) b += word[1];
    if (left >= 1) a += word[0];
    mixGlyphKey(a, b, c);
    return c;
}

std::array<uint32_t, 11> glyphBitmapKey(const GlyphBitmapKeyInput& input) {
    // The shift and the mask keep only the fractions, so positions a whole pixel apart share a
    // bitmap: x 1.25 is 0x14000 and y 0.5 is 0x8000, which gives 0x40008000.
    const uint32_t phase = keyFixed(input.x) << 16 | (keyFixed(input.y) & 0xFFFF);
    return {static_cast<uint32_t>(input.gridFit) & 0xFF,
            input.fontHash,
            input.glyphCode,
            phase,
            keyFixed(input.pixelSize),
            keyFixed(input.xScale),
            keyFixed(input.yScale),
            keyFixed(input.insideCutoff),
            keyFixed(input.outsideCutoff),
            uint32_t{input.contentVersion} << 16 | input.movieVersion,
            keyFixed(input.angle)};
}

GlyphCache::GlyphCache(uint32_t budget, uint32_t mostEntries, Sharing sharing, uint32_t log2Buckets,
                       uint32_t keyWords)
    : budget_(budget),
      mostEntries_(mostEntries),
      sharing_(sharing),
      keyWords_(keyWords),
      bucketMask_((1u << log2Buckets) - 1),
      buckets_(size_t{1} << log2Buckets, nullptr) {}

std::unique_ptr<GlyphCache> GlyphCache::create(uint32_t budget, uint32_t mostEntries, Sharing sharing,
                                               uint32_t log2Buckets, uint32_t keyWords) {
    if (budget == 0 || mostEntries == 0 || log2Buckets == 0 || log2Buckets > 24 || keyWords == 0 ||
        keyWords > kMostKeyWords) {
        return nullptr;
    }
    return std::unique_ptr<GlyphCache>(new (std::nothrow)
                                           GlyphCache(budget, mostEntries, sharing, log2Buckets, keyWords));
}

GlyphCache::~GlyphCache() {
    // The use list reaches every node. A bitmap that is also held elsewhere outlives its node.
    for (Node* node = mostRecent_; node;) delete std::exchange(node, node->lessRecent);
}

GlyphCache::Found GlyphCache::lookup(std::span<const uint32_t> key, bool touch, int32_t stamp) {
    Found found;
    // Filled in before any return, so that a miss still tells the caller where to insert.
    found.bucket = glyphKeyHash(key) & bucketMask_;
    if (key.size() != keyWords_) return found;
    for (Node* node = buckets_[found.bucket]; node; node = node->nextInBucket) {
        if (!std::equal(key.begin(), key.end(), node->key.begin())) continue;
        if (touch) {
            unlinkUse(*node);
            linkMostRecent(*node);
            node->stamp = stamp;
        }
        // Borrowed pointers: they hold no use of their own, and an outline dies with its entry.
        found.outline = node->outline.get();
        found.bitmap = node->bitmap.get();
        return found;
    }
    return found;
}

bool GlyphCache::insertOutline(uint32_t bucket, std::span<const uint32_t> key,
                               std::unique_ptr<NormalizedOutline> outline, int32_t stamp) {
    if (!outline || sharing_ != Sharing::Owned) return false;
    std::unique_ptr<Node> node(new (std::nothrow) Node);
    if (!node) return false;
    node->size = outline->header.totalSize + nodeSize();
    node->outline = std::move(outline);
    return insertNode(bucket, key, std::move(node), stamp);
}

bool GlyphCache::insertBitmap(uint32_t bucket, std::span<const uint32_t> key, GlyphBitmapRef bitmap,
                              int32_t stamp) {
    if (!bitmap || sharing_ != Sharing::SharedBitmaps) return false;
    std::unique_ptr<Node> node(new (std::nothrow) Node);
    if (!node) return false;
    const uint64_t size = 32 + 4 * bitmap->metrics.size() + bitmap->byteSize() + nodeSize();
    // Clamped so that a huge size fails the budget check instead of wrapping to a small number.
    node->size = static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX));
    node->bitmap = std::move(bitmap);
    return insertNode(bucket, key, std::move(node), stamp);
}

bool GlyphCache::insertNode(uint32_t bucket, std::span<const uint32_t> key, std::unique_ptr<Node> owned,
                            int32_t stamp) {
    // On refusal the node is destroyed along with the outline or bitmap use handed in. The bucket
    // is only range-checked; one that does not belong to the key would hide the entry from lookup.
    if (owned->size > budget_ || key.size() != keyWords_ || bucket > bucketMask_) return false;
    Node* node = owned.release();
    std::copy(key.begin(), key.end(), node->key.begin());
    node->stamp = stamp;
    node->nextInBucket = buckets_[bucket];
    if (node->nextInBucket) node->nextInBucket->holder = &node->nextInBucket;
    node->holder = &buckets_[bucket];
    buckets_[bucket] = node;
    linkMostRecent(*node);
    bytesInUse_ += node->size;
    ++entryCount_;
    // Make room: one entry at the entry limit, then as many as the budget needs. Entries still
    // drawn are passed over, not waited for, so that one busy glyph cannot hold the budget open.
    if (entryCount_ >= mostEntries_) {
        bool removedOne = false;
        // The exchange makes the test true once and false from then on, so at most one entry goes.
        removeLeastRecent(node, [&removedOne](const Node&) { return !std::exchange(removedOne, true); });
    }
    removeLeastRecent(node, [this](const Node&) { return bytesInUse_ > budget_; });
    return true;
}

void GlyphCache::purgeOlderThan(int32_t stamp) {
    // Stops at the first removable entry with a newer stamp, so it relies on stamps rising along
    // the use list.
    removeLeastRecent(nullptr, [stamp](const Node& node) { return node.stamp <= stamp; });
}

bool GlyphCache::removable(const Node& node) const {
    // The cache's own reference counts as one use, so a count above one means that something else
    // holds the bitmap.
    return sharing_ == Sharing::Owned || !node.bitmap || node.bitmap->useCount() <= 1;
}

// Walks from the least recent entry towards keep, skipping those in use, and ends as soon as more
// says no. A new entry is passed as keep, so it cannot evict itself.
template <typename More>
void GlyphCache::removeLeastRecent(const Node* keep, More more) {
    for (Node* node = leastRecent_; node && node != keep;) {
        // Read before the removal, which deletes the node.
        Node* next = node->moreRecent;
        if (removable(*node)) {
            if (!more(*node)) return;
            remove(node);
        }
        node = next;
    }
}

void GlyphCache::unlinkUse(Node& node) {
    (node.moreRecent ? node.moreRecent->lessRecent : mostRecent_) = node.lessRecent;
    (node.lessRecent ? node.lessRecent->moreRecent : leastRecent_) = node.moreRecent;
    node.moreRecent = node.lessRecent = nullptr;
}

void GlyphCache::linkMostRecent(Node& node) {
    node.lessRecent = mostRecent_;
    node.moreRecent = nullptr;
    (mostRecent_ ? mostRecent_->moreRecent : leastRecent_) = &node;
    mostRecent_ = &node;
}

void GlyphCache::remove(Node* node) {
    unlinkUse(*node);
    *node->holder = node->nextInBucket;
    if (node->nextInBucket) node->nextInBucket->holder = node->holder;
    bytesInUse_ -= node->size;
    --entryCount_;
    delete node;
}

}  // namespace lumio::classic
