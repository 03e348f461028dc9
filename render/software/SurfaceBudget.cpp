/*
 * Keeps purgeable surfaces in a doubly linked list, most recently used first, with byte and item
 * totals. Registering, touching, destroying and purging an item go through link and unlink, which
 * change the pointers and the totals together. purgeDownTo uses that order to drop the surfaces
 * that have gone unused longest.
 */
#include "render/software/SurfaceBudget.h"

namespace lumio {

namespace {
// An item of a kind outside the range still counts in the overall totals, just not in the per-kind
// ones.
bool bitmapCacheKindInRange(int32_t kind) { return kind >= 0 && kind < kSurfaceBudgetKindCount; }
}  // namespace

SurfaceBudgetItem::~SurfaceBudgetItem() {
    if (cache_) cache_->unlink(*this);
}

void SurfaceBudgetItem::registerWith(SurfaceBudget& cache) {
    // Leaving the old list first, even when it is the same budget, keeps the item listed and
    // counted once.
    if (cache_) cache_->unlink(*this);
    cache.link(*this);
}

void SurfaceBudgetItem::touch() {
    touched_ = true;
    // An item already at the head keeps its booked size; relinking any other item reads byteSize()
    // afresh.
    if (!cache_ || cache_->head_ == this) return;
    SurfaceBudget& cache = *cache_;
    cache.unlink(*this);
    cache.link(*this);
    cache.reordered = true;
}

SurfaceBudget::~SurfaceBudget() {
    // Items outlive the budget only in tests; they forget it.
    for (SurfaceBudgetItem* item = head_; item;) {
        SurfaceBudgetItem* following = item->next_;
        // With this cleared, the item's destructor will not call into the destroyed budget.
        item->cache_ = nullptr;
        item->previous_ = item->next_ = nullptr;
        item = following;
    }
}

size_t SurfaceBudget::bytesOfKind(int32_t kind) const {
    return bitmapCacheKindInRange(kind) ? kindBytes_[static_cast<size_t>(kind)] : 0;
}

int32_t SurfaceBudget::countOfKind(int32_t kind) const {
    return bitmapCacheKindInRange(kind) ? kindCounts_[static_cast<size_t>(kind)] : 0;
}

void SurfaceBudget::link(SurfaceBudgetItem& item) {
    item.cache_ = this;
    item.previous_ = nullptr;
    item.next_ = head_;
    if (head_) head_->previous_ = &item;
    head_ = &item;
    // Remembered so that unlink subtracts exactly what was added: booked at 4096 bytes and since
    // grown to 8192, an item still takes off 4096.
    item.registeredBytes_ = item.byteSize();
    totalBytes_ += item.registeredBytes_;
    ++itemCount_;
    if (bitmapCacheKindInRange(item.kind())) {
        kindBytes_[static_cast<size_t>(item.kind())] += item.registeredBytes_;
        ++kindCounts_[static_cast<size_t>(item.kind())];
    }
}

void SurfaceBudget::unlink(SurfaceBudgetItem& item) {
    if (item.previous_) {
        item.previous_->next_ = item.next_;
    } else {
        // No previous item is taken to mean the head, so the item must really be in this list.
        head_ = item.next_;
    }
    if (item.next_) item.next_->previous_ = item.previous_;
    totalBytes_ -= item.registeredBytes_;
    --itemCount_;
    if (bitmapCacheKindInRange(item.kind())) {
        kindBytes_[static_cast<size_t>(item.kind())] -= item.registeredBytes_;
        --kindCounts_[static_cast<size_t>(item.kind())];
    }
    item.registeredBytes_ = 0;
    item.previous_ = item.next_ = nullptr;
    item.cache_ = nullptr;
}

int32_t SurfaceBudget::purgeDownTo(size_t budget) {
    // One purge at a time from the least recently used end: purging an item may drop others of the
    // same owner, so the walk starts again after each.
    int32_t purged = 0;
    while (totalBytes_ > budget) {
        SurfaceBudgetItem* tail = head_;
        while (tail && tail->next_) tail = tail->next_;
        SurfaceBudgetItem* victim = tail;
        while (victim && !victim->canPurge()) victim = victim->previous_;
        // When every remaining item refuses, the total stays above the budget.
        if (!victim) break;
        // purge may destroy the item, which then finds it unlinked.
        unlink(*victim);
        victim->purge();
        ++purged;
    }
    return purged;
}

}  // namespace lumio
