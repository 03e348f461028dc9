/*
 * Tracks cached bitmaps in a doubly linked list threaded through the items, the most recently
 * registered or touched at the head, with running byte and item totals. Registering and touching
 * go through link and unlink, which keep list and totals in step. Purging starts at the tail, with
 * the item longest untouched. The list owns nothing: whichever of item and cache is destroyed
 * first detaches itself from the other.
 */
#include "render/software/BitmapCache.h"

namespace lumio {

namespace {
// Kinds outside the range still count in the overall totals, but have no entry of their own.
bool bitmapCacheKindInRange(int32_t kind) { return kind >= 0 && kind < kBitmapCacheKindCount; }
}  // namespace

BitmapCacheItem::~BitmapCacheItem() {
    if (cache_) cache_->unlink(*this);
}

void BitmapCacheItem::registerWith(BitmapCache& cache) {
    if (cache_) cache_->unlink(*this);
    cache.link(*this);
}

void BitmapCacheItem::touch() {
    touched_ = true;
    // The flag above is set even for an unregistered item. One already at the head needs no move,
    // so its recorded size isn't refreshed either.
    if (!cache_ || cache_->head_ == this) return;
    BitmapCache& cache = *cache_;
    cache.unlink(*this);
    cache.link(*this);
    cache.reordered = true;
}

BitmapCache::~BitmapCache() {
    // Items outlive the budget only in tests; they forget it.
    for (BitmapCacheItem* item = head_; item;) {
        BitmapCacheItem* following = item->next_;
        item->cache_ = nullptr;
        item->previous_ = item->next_ = nullptr;
        item = following;
    }
}

size_t BitmapCache::bytesOfKind(int32_t kind) const {
    return bitmapCacheKindInRange(kind) ? kindBytes_[static_cast<size_t>(kind)] : 0;
}

int32_t BitmapCache::countOfKind(int32_t kind) const {
    return bitmapCacheKindInRange(kind) ? kindCounts_[static_cast<size_t>(kind)] : 0;
}

void BitmapCache::link(BitmapCacheItem& item) {
    item.cache_ = this;
    item.previous_ = nullptr;
    item.next_ = head_;
    if (head_) head_->previous_ = &item;
    head_ = &item;
    // Remembers the size as counted now, so unlink takes off the same amount even if byteSize has
    // changed since.
    item.registeredBytes_ = item.byteSize();
    totalBytes_ += item.registeredBytes_;
    ++itemCount_;
    if (bitmapCacheKindInRange(item.kind())) {
        kindBytes_[static_cast<size_t>(item.kind())] += item.registeredBytes_;
        ++kindCounts_[static_cast<size_t>(item.kind())];
    }
}

void BitmapCache::unlink(BitmapCacheItem& item) {
    if (item.previous_) {
        item.previous_->next_ = item.next_;
    } else {
        head_ = item.next_;
    }
    if (item.next_) item.next_->previous_ = item.previous_;
    totalBytes_ -= item.registeredBytes_;
    --itemCount_;
    // kind() must give the same answer here as it did in link, or the totals of two kinds drift.
    if (bitmapCacheKindInRange(item.kind())) {
        kindBytes_[static_cast<size_t>(item.kind())] -= item.registeredBytes_;
        --kindCounts_[static_cast<size_t>(item.kind())];
    }
    item.registeredBytes_ = 0;
    item.previous_ = item.next_ = nullptr;
    item.cache_ = nullptr;
}

int32_t BitmapCache::purgeDownTo(size_t budget) {
    BitmapCacheItem* tail = head_;
    while (tail && tail->next_) tail = tail->next_;
    int32_t purged = 0;
    for (BitmapCacheItem* item = tail; item && totalBytes_ > budget;) {
        // Read first, since the item may be gone after its purge. Items that refuse are passed
        // over, so the total can still exceed the budget at the end.
        BitmapCacheItem* before = item->previous_;
        if (item->canPurge()) {
            // purge may destroy the item, which unlinks it.
            if (item->cache_ == this) unlink(*item);
            item->purge();
            ++purged;
        }
        item = before;
    }
    return purged;
}

}  // namespace lumio
