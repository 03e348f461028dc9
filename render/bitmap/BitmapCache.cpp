/*
 * Keeps rebuildable bitmap memory in a doubly linked list ordered by last use, with byte and item
 * counters per kind. insert() and touch() put an item at the head and stamp it with the frame
 * clock, so the tail is the first candidate when tick() ages items out or purgeBytes() needs room.
 * Both purges run through purgeWalk(), which shares cursor_ with remove() so that the list may
 * change while it is walked.
 */
#include "render/bitmap/BitmapCache.h"

#include <thread>

#include "render/bitmap/CurrentMemorySampler.h"

namespace lumio {

namespace {

int32_t machineProcessorCount() {
    // hardware_concurrency() may answer 0 when the count is unknown, hence the floor of 1.
    static const int32_t count = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
    return count;
}

}  // namespace

std::string_view bitmapCacheKindName(int32_t kind) {
    switch (kind) {
        case 1:
        case 2:
        case 4: return ".mem.bitmap.image";
        case 3: return ".mem.bitmap.data";
        case 5:
        case 6:
        case 10: return ".mem.bitmap.filter";
        case 11: return ".mem.bitmap.display";
        case 12: return ".mem.bitmap.cache";
        case 15: return ".mem.script";
        case 17: return ".mem.bitmap.source";
        default: return "";
    }
}

BitmapCacheItem::~BitmapCacheItem() { cache_->remove(*this); }
void BitmapCacheItem::insert() { cache_->insert(*this); }
void BitmapCacheItem::remove() { cache_->remove(*this); }
void BitmapCacheItem::touch() { cache_->touch(*this); }

BitmapCache::BitmapCache(int32_t processorCount)
    : processorCount_(processorCount > 0 ? processorCount : machineProcessorCount()) {}

BitmapCache::~BitmapCache() {
    // Items outliving the cache are unlinked so their destructors find an empty list.
    while (head_ != nullptr) remove(*head_);
}

bool BitmapCache::isListed(const BitmapCacheItem& item) const {
    return item.newer_ != nullptr || item.older_ != nullptr || head_ == &item;
}

bool BitmapCache::contains(const BitmapCache& cache, const BitmapCacheItem& item) { return cache.isListed(item); }

void BitmapCache::insert(BitmapCacheItem& item) {
    // A listed item is moved: its counters come off without a report and go back on below.
    if (isListed(item)) {
        // While the flag is set remove() stays silent, and so does the report below: a relink is
        // neither a release nor a new allocation. It is cleared at the end so that the next insert
        // reports again.
        quietRelink_ = true;
        item.remove();
    }
    item.older_ = head_;
    item.newer_ = nullptr;
    if (head_ != nullptr) head_->newer_ = &item;
    head_ = &item;
    if (tail_ == nullptr) tail_ = &item;
    item.lastUse_ = clock_;
    const uint32_t size = item.byteSize();
    const int32_t kind = item.kind();
    item.countedSize_ = size;
    item.countedKind_ = kind;
    bytesByKind_[0] += size;
    // Slot 0 holds the total over all kinds, so a kind of 0 or one past the table adds to the
    // total only.
    if (kind > 0 && kind < kKindSlots) {
        bytesByKind_[kind] += size;
        countByKind_[kind] += 1;
    }
    if (!quietRelink_) reportToMemorySampler(&BitmapMemorySampler::allocated, bitmapCacheKindName(kind), size, item);
    quietRelink_ = false;
}

void BitmapCache::remove(BitmapCacheItem& item) {
    if (!isListed(item)) return;
    // Must run before the links are cleared: a purge walk standing on this item continues with its
    // newer neighbour.
    if (cursor_ == &item) cursor_ = item.newer_;
    if (head_ == &item) head_ = item.older_;
    if (tail_ == &item) tail_ = item.newer_;
    if (item.newer_ != nullptr) item.newer_->older_ = item.older_;
    if (item.older_ != nullptr) item.older_->newer_ = item.newer_;
    item.newer_ = nullptr;
    item.older_ = nullptr;
    const uint32_t size = item.countedSize_;
    const int32_t kind = item.countedKind_;
    if (size != 0) {
        bytesByKind_[0] -= size;
        if (kind > 0 && kind < kKindSlots) {
            bytesByKind_[kind] -= size;
            countByKind_[kind] -= 1;
        }
    }
    if (!quietRelink_) reportToMemorySampler(&BitmapMemorySampler::released, bitmapCacheKindName(kind), size, item);
}

void BitmapCache::touch(BitmapCacheItem& item) {
    // The head needs no move. Any other listed item has a newer neighbour, so head_ and the new
    // tail_ are not null below; an unlisted item only gets the time stamp.
    if (isListed(item) && head_ != &item) {
        // Unlink and relink at the front; the counters stay as they are.
        if (tail_ == &item) tail_ = item.newer_;
        if (item.newer_ != nullptr) item.newer_->older_ = item.older_;
        if (item.older_ != nullptr) item.older_->newer_ = item.newer_;
        item.newer_ = nullptr;
        item.older_ = head_;
        head_->newer_ = &item;
        head_ = &item;
    }
    item.lastUse_ = clock_;
}

void BitmapCache::tick() {
    clock_ += 1;
    // The clock wrapped, so earlier stamps now look newer than the present. Everything purgeable
    // stamped below the largest value goes.
    if (clock_ == 0) {
        purgeOlderThan(0xFFFFFFFFu);
        return;
    }
    // The tail is the longest unused, so checking it alone is enough. At clock 400 with maxAge
    // 300, a tail last used at 99 is 301 frames old and the limit becomes 100: stamp 99 goes,
    // stamp 100 stays.
    if (tail_ != nullptr && clock_ - tail_->lastUse_ > maxAge_) purgeOlderThan(clock_ - maxAge_);
}

uint32_t BitmapCache::purgeWalk(bool ageLimited, uint32_t limit, uint32_t needed) {
    uint32_t freed = 0;
    BitmapCacheItem* item = tail_;
    // An age-limited walk ends at the first item used at or after limit, relying on the list
    // order.
    while (item != nullptr && (!ageLimited || item->lastUse_ < limit)) {
        // Whole items are freed, so the answer may exceed the request: needing 1000 with items of
        // 600, 300 and 500 bytes frees all three, 1400 in total.
        if (needed != 0 && freed >= needed) break;
        // The purge unlinks the item; remove() keeps the cursor on the next one.
        cursor_ = item->newer_;
        // An item that refuses is skipped and stays listed. The size is added before purge() so
        // that it counts what the item held until then.
        if (item->canPurge()) {
            freed += item->byteSize();
            item->purge();
        }
        item = cursor_;
    }
    cursor_ = nullptr;
    return freed;
}

uint32_t BitmapCache::purgeOlderThan(uint32_t limit) {
    // The mutex is recursive, so a purge() that comes back here on the same thread does not
    // deadlock.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    return purgeWalk(true, limit, 0);
}

uint32_t BitmapCache::purgeBytes(uint32_t needed) {
    if (needed == 0) return 0;
    return purgeWalk(false, 0, needed);
}

}  // namespace lumio
