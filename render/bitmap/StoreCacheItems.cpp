/*
 * Lets a bitmap cache drop the pixels of a store and make them again later, for decoded images and
 * for reduced levels. canPurge says whether the pixels may go, purge releases them while the store
 * object stays, and build decodes or rebuilds them into that same store. The items hold their
 * stores by reference, so a store must outlive its item.
 */
#include "render/bitmap/StoreCacheItems.h"

#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageDecodeContext.h"

namespace lumio {

namespace {

uint32_t storeByteSize(const SBitmapCore& store) {
    return static_cast<uint32_t>(store.rowBytes()) * static_cast<uint32_t>(store.height());
}

// Whether a store's pixels may go now: unlocked on a multiprocessor; otherwise whenever it has pixels.
bool storeCanPurge(const SBitmapCore& store, int32_t processorCount) {
    // With several processors the lock count alone decides, so a store without pixels also passes.
    // With one, a surface-backed store passes even when its buffer is null.
    if (processorCount > 1) return store.lockCount() == 0;
    if (store.flags.surfaceBacked) return true;
    return store.buffer() != nullptr;
}

}  // namespace

DecodedImageItem::DecodedImageItem(ImageDecodeHost& player, SBitmapCore& store, ImageMovie* movie)
    : BitmapCacheItem(player.bitmapCache(), kCacheKindDecodedImage), player_(player), store_(store), movie_(movie) {}

uint32_t DecodedImageItem::byteSize() const { return storeByteSize(store_); }

bool DecodedImageItem::canPurge() const {
    // Pixels decoded through the movie's shared tables stay while anything holds them.
    if (store_.flags.decodedWithSharedTables &&
        (store_.pinCount() != 0 || store_.lockCount() != 0 || store_.texture() != nullptr ||
         store_.reducedLevel() != nullptr)) {
        return false;
    }
    return storeCanPurge(store_, cache().processorCount());
}

void DecodedImageItem::purge() { store_.releaseBits(false); }

void DecodedImageItem::build() {
    // A build that is asked for again while the decode below is running returns at once instead of
    // decoding a second time.
    if (building_) return;
    building_ = true;
    decodeOnDemand(store_, player_, movie_, false);
    building_ = false;
}

ReducedLevelItem::ReducedLevelItem(BitmapCache& cache, SBitmapCore& level)
    : BitmapCacheItem(cache, kCacheKindReducedLevel), level_(level) {}

uint32_t ReducedLevelItem::byteSize() const { return storeByteSize(level_); }

bool ReducedLevelItem::canPurge() const { return storeCanPurge(level_, cache().processorCount()); }

void ReducedLevelItem::purge() { level_.releaseBits(false); }

void ReducedLevelItem::build() {
    // The same guard against nested calls as in the decoded image's build.
    if (building_) return;
    building_ = true;
    level_.buildReducedLevel(nullptr);
    building_ = false;
}

}  // namespace lumio
