/*
 * Holds one 32-bit pixel store and fills it by converting YUV rows, copying RGB rows or giving out
 * a pointer to write through. Without a store the pixel calls do nothing, so a resize to a
 * positive size comes first. setFrameTime opens the surface for convertRows and lockForWriting
 * closes it again. A conversion leaves needsFinish_ set, which storeForPresentation turns into a
 * content change on the store.
 */
#include "render/bitmap/SoftwareVideoSurface.h"

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/VideoPlaneRows.h"

#include <algorithm>
#include <cstring>

namespace lumio {

namespace {

// Multiplied in 64 bits: 7680 row bytes and 1080 rows give 8294400. The same sum is added when a
// store is made and subtracted when it goes, so the account balances.
int64_t videoStoreBytes(const SBitmapCore& store) { return static_cast<int64_t>(store.rowBytes()) * store.height(); }

}  // namespace

SoftwareVideoSurface::SoftwareVideoSurface(SoftwareVideoPlaneOwner& owner) : owner_(owner) {}

SoftwareVideoSurface::~SoftwareVideoSurface() { releaseStore(); }

void SoftwareVideoSurface::releaseStore() {
    if (!store_) return;
    // Given back before the handover, so a store the plane keeps on show is no longer counted.
    owner_.accountExternalMemory(-videoStoreBytes(*store_));
    if (owner_.presents(*store_)) {
        // The picture on show stays valid until the plane presents the next one.
        owner_.takePresentedStore(std::move(store_));
        return;
    }
    store_->unlockBits();
    store_->releaseBits(true);
    store_.reset();
}

void SoftwareVideoSurface::resize(int32_t width, int32_t height) {
    // An equal size without a store goes on, so a store that failed to initialize is tried again
    // at the next call.
    if (width == width_ && height == height_ && (store_ || width == 0 || height == 0)) return;
    releaseStore();
    if (width > 0 && height > 0) {
        auto store = std::make_unique<SBitmapCore>();
        if (store->initialize(SBitmapFormat::Argb32, width, height, nullptr, false, false)) {
            frameReady_ = false;
            // Locked for the surface's life. Not marked as a surface's store: such a store never frees
            // its buffer, and this one owns it.
            store->lockBits(true);
            owner_.accountExternalMemory(videoStoreBytes(*store));
            store_ = std::move(store);
        }
        markersDrawn_ = false;
        needsFinish_ = false;
    }
    width_ = width;
    height_ = height;
}

void SoftwareVideoSurface::setFrameTime(int32_t time) {
    frameTime_ = time;
    frameReady_ = true;
}

void SoftwareVideoSurface::convertRows(const YuvPlanes& frame, int32_t firstRow, int32_t rowCount) {
    if (!store_ || !frameReady_ || store_->lockedBits() == nullptr) return;
    YuvPlanes rows = frame;
    // Limits the conversion to the pixels the store has: a 1920 x 1088 frame on a 1920 x 1080
    // surface is converted as 1080 rows.
    rows.width = std::min(frame.width, width_);
    rows.height = std::min(frame.height, height_);
    (void)VideoPlaneRows::convert(owner_.conversionWorkers(), rows, owner_.coefficients(),
                                  {store_->lockedBits(), store_->rowBytes()}, firstRow, rowCount);
    needsFinish_ = true;
}

uint8_t* SoftwareVideoSurface::lockForWriting(int32_t x, int32_t y, int32_t& rowBytes) {
    rowBytes = 0;
    if (!store_ || store_->lockedBits() == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    // Direct writing shuts out convertRows until the next setFrameTime.
    frameReady_ = false;
    store_->flags.contentReplaced = true;
    rowBytes = store_->rowBytes();
    // With 400 row bytes, the pixel at x 3, y 2 lies at byte 2 * 400 + 3 * 4 = 812.
    return store_->lockedBits() + static_cast<std::ptrdiff_t>(y) * rowBytes + static_cast<std::ptrdiff_t>(x) * 4;
}

void SoftwareVideoSurface::copyRows(const uint8_t* source, int32_t sourceRowBytes, bool twentyFourBit) {
    if (!store_ || store_->lockedBits() == nullptr || source == nullptr) return;
    for (int32_t row = 0; row < height_; ++row) {
        const uint8_t* from = source + static_cast<std::ptrdiff_t>(row) * sourceRowBytes;
        uint8_t* to = store_->lockedBits() + static_cast<std::ptrdiff_t>(row) * store_->rowBytes();
        if (!twentyFourBit) {
            std::memcpy(to, from, static_cast<size_t>(width_) * 4);
            continue;
        }
        // Four bytes per pixel but the last, whose fourth byte the store's format ignores: reading it
        // would run past the source row.
        for (int32_t x = 0; x < width_; ++x) {
            // In a row three pixels wide, the copies read source bytes 0 to 3, 3 to 6 and 6 to 8,
            // which ends exactly at the row's ninth byte.
            std::memcpy(to + x * 4, from + x * 3, x + 1 < width_ ? 4 : 3);
        }
    }
}

void SoftwareVideoSurface::drawMarkers() {
    if (!owner_.hardwarePlanesDisabled() || !store_ || store_->lockedBits() == nullptr) return;
    constexpr uint8_t marker[4] = {0xFF, 0x00, 0x00, 0xFF};
    for (int32_t row = 1; row <= 4 && row < height_; ++row) {
        uint8_t* line = store_->lockedBits() + static_cast<std::ptrdiff_t>(row) * store_->rowBytes();
        // At width 100 the blocks cover columns 1 to 4 and 95 to 98. At width 3 the second starts
        // at -2, so the column test below is needed.
        for (const int32_t first : {1, width_ - 5}) {
            for (int32_t x = first; x < first + 4; ++x) {
                if (x >= 0 && x < width_) std::memcpy(line + x * 4, marker, 4);
            }
        }
    }
    markersDrawn_ = true;
    frameTime_ = 0;
}

SBitmapCore* SoftwareVideoSurface::storeForPresentation() {
    // The flag is cleared here, so presenting again without new rows does not announce a change
    // twice.
    if (needsFinish_ && store_) {
        needsFinish_ = false;
        store_->contentChanged(nullptr, 0);
    }
    return store_.get();
}

}  // namespace lumio
