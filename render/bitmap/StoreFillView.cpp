/*
 * Builds a view that the software fills can read straight from a store's pixels, without copying
 * them. The view owns a lock on the store, released with the view, and the chain of half-size
 * views is made by the same function calling itself. The lock refers to the store, so the store
 * must outlive its views.
 */
#include "render/bitmap/StoreFillView.h"

#include <algorithm>

#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

// Holds a store read-locked; the view's pixels stay valid while it lives.
class StoreFillViewLock {
public:
    explicit StoreFillViewLock(SBitmapCore& store) : store_(store) { store_.lockBits(false); }
    ~StoreFillViewLock() { store_.unlockBits(); }
    // A copy would unlock the store once more than it was locked.
    StoreFillViewLock(const StoreFillViewLock&) = delete;
    StoreFillViewLock& operator=(const StoreFillViewLock&) = delete;

private:
    SBitmapCore& store_;
};

bool fillSamplesFormat(uint32_t format) {
    return format == formatCode(SBitmapFormat::Indexed8) || format == formatCode(SBitmapFormat::Rgb555) ||
           format == formatCode(SBitmapFormat::Argb32);
}

}  // namespace

// The fills know the store's format codes by their own names.
static_assert(kBitmapIndexed8 == formatCode(SBitmapFormat::Indexed8));
static_assert(kBitmap555 == formatCode(SBitmapFormat::Rgb555));
static_assert(kBitmapArgb32 == formatCode(SBitmapFormat::Argb32));

std::shared_ptr<const BitmapStore> fillViewOfStore(SBitmapCore& store, ImageDecodeHost& player, int32_t halfLevels) {
    if (!fillSamplesFormat(store.format()) || store.width() <= 0 || store.height() <= 0) return nullptr;
    // Locked before the pixel pointer is read. If that pointer is null, the return drops the only
    // reference and so unlocks the store.
    auto lock = std::make_shared<StoreFillViewLock>(store);
    const uint8_t* pixels = store.lockedBits();
    if (pixels == nullptr) return nullptr;
    auto view = std::make_shared<BitmapStore>();
    view->width = store.width();
    view->height = store.height();
    view->format = store.format();
    view->rowBytes = store.rowBytes();
    view->transparent = store.flags.transparent;
    view->pixels = pixels;
    view->owner = std::move(lock);
    if (const BitmapColorTable* table = store.colorTablePointer();
        table != nullptr && store.format() == formatCode(SBitmapFormat::Indexed8)) {
        // The palette is copied, so later changes to the store's table do not reach this view.
        std::copy(std::begin(table->entries), std::end(table->entries), view->palette.begin());
    }
    // Each step passes one level less: 2 gives at most two smaller views. A missing level, or one
    // that yields no view, ends the chain early.
    if (halfLevels > 0) {
        if (SBitmapCore* level = store.reducedLevelFor(player)) view->halfSize = fillViewOfStore(*level, player, halfLevels - 1);
    }
    return view;
}

}  // namespace lumio
