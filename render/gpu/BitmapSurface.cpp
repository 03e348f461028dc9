/*
 * Implements counted locking of pixel surfaces, with one kind that owns heap memory and one that
 * looks into another surface. The first lock clips the rectangle and asks lockBits() for the
 * pixels, nested locks just count, and the last unlock calls commit(). Both hooks run while the
 * shared spin lock is held, so an override that locked or unlocked any surface would try to take
 * that lock again. A window therefore locks its parent in its constructor and merely reads the
 * parent's pointer in lockBits().
 */
#include "render/gpu/BitmapSurface.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/os/SpinLock.h"

namespace lumio {

namespace {

// Every surface's lock count changes under this one lock, as do the commits of last unlocks.
platform::SpinLock& surfaceSpinLock() {
    static platform::SpinLock lock;
    return lock;
}

int32_t nextSerial() {
    // Relaxed order is enough because the number orders no other memory; the atomic add alone
    // keeps two threads from drawing the same one.
    static std::atomic<int32_t> counter{0};
    return counter.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

int32_t bitsPerPixel(uint32_t format) { return format == 0 ? 16 : 32; }

BitmapSurface::BitmapSurface(SurfaceOwner* owner, int32_t width, int32_t height, uint32_t format, int32_t flags)
    : serial_(nextSerial()),
      height_(height),
      width_(width),
      format_(format),
      owner_(owner),
      flags_(flags),
      pixels_(nullptr),
      rowBytes_(0),
      pixelEnd_(nullptr) {}

BitmapSurface::~BitmapSurface() = default;

size_t BitmapSurface::byteSize() const {
    // Negative values are raised to zero before the cast, which would otherwise turn them into
    // huge sizes. For a window the row length is the parent's stride, so the result counts more
    // than the window's own pixels.
    return static_cast<size_t>(std::max(height(), 0)) * static_cast<size_t>(std::max(rowBytes(), 0));
}

bool BitmapSurface::lockBits() { return pixels_.get() != nullptr; }

void BitmapSurface::setBacking(uint8_t* pixels, int32_t rowBytes, uint8_t* pixelEnd) {
    pixels_.set(pixels);
    rowBytes_.set(rowBytes);
    pixelEnd_.set(pixelEnd);
}

bool BitmapSurface::lock(const SRECT* rect, uint8_t flag) {
    platform::SpinLock::Guard guard(surfaceSpinLock());
    lockFlag_ = flag;
    // A nested lock ignores its rectangle: lockRect_ stays as the first lock set it, and so does
    // the area to be committed.
    if (lockCount_ > 0) {
        ++lockCount_;
        return true;
    }
    if (rect) {
        lockRect_ = *rect;
        // On a 100 by 50 surface, x from -10 to 120 and y from 10 to 60 are clipped to 0 to 100
        // and 10 to 50.
        lockRect_.xmin = std::max(lockRect_.xmin, 0);
        lockRect_.ymin = std::max(lockRect_.ymin, 0);
        lockRect_.xmax = std::min(lockRect_.xmax, width());
        lockRect_.ymax = std::min(lockRect_.ymax, height());
    } else {
        lockRect_ = SRECT{0, width(), 0, height()};
    }
    // An empty rectangle is turned away before lockBits() runs. On failure the count stays zero,
    // so lockedBits() remains null and the caller owes no unlock.
    if (lockRect_.xmin < lockRect_.xmax && lockRect_.ymin < lockRect_.ymax && lockBits()) {
        ++lockCount_;
        return true;
    }
    return false;
}

void BitmapSurface::unlock(uint32_t flags) {
    platform::SpinLock::Guard guard(surfaceSpinLock());
    // The commit comes before the count drops, so lockedBits() still answers inside it. Only the
    // flags of this last unlock reach the backing; those of nested unlocks are dropped.
    if (lockCount_ == 1) commit(flags);
    if (lockCount_ > 0) --lockCount_;
}

uint8_t* BitmapSurface::lockedBits() const { return lockCount_ > 0 ? pixels_.get() : nullptr; }

bool BitmapSurface::describePixels(SurfacePixelView& view) {
    if (!lock()) return false;
    view.formatCode = format() == 0 ? 4 : 5;
    // The pointer has to be taken before the unlock, after which lockedBits() may answer null.
    view.pixels = lockedBits();
    view.rowBytes = rowBytes();
    if (isFlipped() && view.pixels) {
        // Moves to the row stored last, which is the top one, and walks backwards: 10 rows of 400
        // bytes give an offset of 3600 and a stride of -400.
        view.pixels += static_cast<ptrdiff_t>(view.rowBytes) * (height() - 1);
        view.rowBytes = -view.rowBytes;
    }
    // Describing reads: a staging backing's unwritten buffer must not reach its texture.
    unlock(kUnlockReadOnly);
    return true;
}

void BitmapSurface::clearRect(const SRECT* rect) {
    if (!lock()) return;
    uint8_t* const bits = lockedBits();
    const int32_t bits_per_pixel = bitsPerPixel(format());
    if (bits && bits_per_pixel >= 8) {
        // Starting from lockRect_ matters when the surface is already locked: the clearing then
        // stays inside the outer lock's rectangle, the one that will be committed.
        SRECT area = lockRect_;
        if (rect) {
            area.xmin = std::max(area.xmin, rect->xmin);
            area.xmax = std::min(area.xmax, rect->xmax);
            area.ymin = std::max(area.ymin, rect->ymin);
            area.ymax = std::min(area.ymax, rect->ymax);
        }
        const size_t bytesPerPixel = static_cast<size_t>(bits_per_pixel / 8);
        // The test on xmin and xmax keeps an empty intersection from giving memset a negative
        // width, which would become a huge size.
        for (int32_t y = area.ymin; y < area.ymax && area.xmin < area.xmax; ++y) {
            const int32_t storedRow = isFlipped() ? height() - 1 - y : y;
            uint8_t* row = bits + static_cast<ptrdiff_t>(rowBytes()) * storedRow;
            std::memset(row + bytesPerPixel * area.xmin, 0, bytesPerPixel * (area.xmax - area.xmin));
        }
    }
    unlock();
}

MemoryBitmapSurface::MemoryBitmapSurface(SurfaceOwner* owner, int32_t width, int32_t height, uint32_t format)
    : BitmapSurface(owner, width, height, format, kSurfaceFlagCpuMemory) {}

// The memory comes from calloc, so it must go back through free and not delete.
void MemoryBitmapSurface::FreeStorage::operator()(uint8_t* bytes) const { std::free(bytes); }

std::unique_ptr<MemoryBitmapSurface> MemoryBitmapSurface::create(int32_t width, int32_t height, uint32_t format,
                                                                 SurfaceOwner* owner) {
    if (width <= 0 || height <= 0 || format > 2) return nullptr;
    // The sizes are computed in 64 bits so that the checks see the true values. A row must fit the
    // int32_t stride, and the whole is limited to 2^34 bytes. A 16-bit surface 3 pixels wide has
    // rows of 6 bytes.
    const int64_t rowBytes = static_cast<int64_t>(width) * (bitsPerPixel(format) / 8);
    const int64_t total = rowBytes * height;
    if (rowBytes > INT32_MAX || total > (int64_t{1} << 34)) return nullptr;
    std::unique_ptr<MemoryBitmapSurface> surface(new MemoryBitmapSurface(owner, width, height, format));
    surface->storage_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(total), 1)));
    if (!surface->storage_) return nullptr;
    uint8_t* pixels = surface->storage_.get();
    // The end pointer lies one byte past the last row.
    surface->setBacking(pixels, static_cast<int32_t>(rowBytes), pixels + total);
    return surface;
}

SRECT BitmapSubSurface::wholeOf(const BitmapSurface& parent) { return {0, parent.width(), 0, parent.height()}; }

BitmapSubSurface::BitmapSubSurface(BitmapSurface& parent, const SRECT* rect)
    : BitmapSubSurface(parent, rect ? *rect : wholeOf(parent)) {}

// The rectangle is taken unclipped, so it must lie inside the parent. The parent is held by
// reference and has to outlive the window.
BitmapSubSurface::BitmapSubSurface(BitmapSurface& parent, const SRECT& rect)
    : BitmapSurface(parent.owner(), rect.xmax - rect.xmin, rect.ymax - rect.ymin, parent.format(),
                    kSurfaceFlagCpuMemory),
      parent_(parent),
      rect_(rect) {
    // This lock keeps the parent's pixels reachable for as long as the window exists. Writes
    // through the window are published when the parent's last lock goes, since the window has no
    // commit of its own.
    parentLocked_ = parent_.lock();
}

BitmapSubSurface::~BitmapSubSurface() {
    // Unlocking after a failed lock could release a lock that someone else has taken on the parent
    // since.
    if (parentLocked_) parent_.unlock();
}

bool BitmapSubSurface::lockBits() {
    const int32_t stride = parent_.rowBytes();
    uint8_t* base = parent_.lockedBits();
    if (base) {
        // With a stride of 400, ymin 2 and xmin 5 at 32 bits per pixel, the window starts 800 + 20
        // = 820 bytes into the parent.
        const int64_t offset = static_cast<int64_t>(stride) * rect_.ymin +
                               static_cast<int64_t>(rect_.xmin) * bitsPerPixel(format()) / 8;
        base += offset;
    }
    // The parent's stride is kept, so stepping one row down stays in the same column. The answer
    // is true even when the parent has no pixels, so users of a window must check lockedBits() for
    // null, as clearRect() does.
    setBacking(base, stride, nullptr);
    return true;
}

}  // namespace lumio
