/*
 * Manages the memory of one bitmap store: its pixel buffer, colour table, reduced levels, texture
 * and shared reference. Pixels are made on demand, so locking a store without a buffer asks its
 * cache item to build one, and releasing frees the buffer while the size and format stay. Nested
 * locks are counted, and the pixel pointer is withdrawn with the last unlock. While a decode is
 * running, releases and content changes are only noted in flags under the store's mutex. A store
 * can instead show the pixels of a surface, and then it allocates nothing and ignores lock counts.
 */
#include "render/bitmap/SBitmapCore.h"

#include <cstdlib>
#include <cstring>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// The largest pixel buffer a store allocates.
constexpr uint64_t kMaxStoreBufferBytes = 0x7fffffffu;

// Must stay paired with the calloc in initialize.
void freeStoreBuffer(uint8_t* buffer) { std::free(buffer); }

}  // namespace

SBitmapCore::SBitmapCore() : readPixelProc_(readPixelProcFor(0, 0, 0)) { reset(true); }

// The record is set after the delegated constructor has run, because reset clears it.
SBitmapCore::SBitmapCore(ImageRecord record) : SBitmapCore() { record_ = std::move(record); }

// The shared reference is released with detachOnly, as it would otherwise delete this store a
// second time. The bits go before the cache item, since releaseBits still calls remove on it.
SBitmapCore::~SBitmapCore() {
    if (sharedRef_ != nullptr) sharedRef_->release(true);
    releaseBits(true);
    dropTexture();
    cacheItem_.reset();
    record_ = {};
}

// renderer_ is cleared last because forgetStore is called through it.
void SBitmapCore::dropTexture() {
    if (texture_ != nullptr) texture_.reset();
    if (renderer_ != nullptr) renderer_->forgetStore(*this);
    renderer_ = nullptr;
}

void SBitmapCore::reset(bool clearSharedRef) {
    buffer_.set(nullptr);
    bits_.set(nullptr);
    rowBytes_.set(0);
    width_.set(0);
    height_.set(0);
    lockCount_ = 0;
    pinCount_ = 0;
    // The store owns its table, levels and item, so clearing them frees them.
    colorTable_.reset();
    flags = StoreFlags{};
    reducedLevel_.reset();
    parentLevel_ = nullptr;
    cacheItem_.reset();
    pixelSource_ = nullptr;
    dropTexture();
    record_ = {};
    videoRect[0] = videoRect[1] = videoRect[2] = videoRect[3] = 0;
    videoScale[0] = videoScale[1] = 1;
    // The pointer is only forgotten here; the reference's count does not change.
    if (clearSharedRef) sharedRef_ = nullptr;
}

// The pixel reader is chosen from format and size, so it is renewed whenever they are set.
void SBitmapCore::setFormatFields(uint32_t format, int32_t width, int32_t height) {
    format_.set(format);
    width_.set(width);
    height_.set(height);
    readPixelProc_ = readPixelProcFor(format, width, height);
}

void SBitmapCore::setFormat(SBitmapFormat format) {
    format_.set(formatCode(format));
    readPixelProc_ = readPixelProcFor(formatCode(format), 1, 1);
}

// Records the layout without allocating, so a level can be described before it has pixels.
void SBitmapCore::setGeometry(SBitmapFormat format, int32_t width, int32_t height, int32_t rowBytes) {
    setFormatFields(formatCode(format), width, height);
    rowBytes_.set(rowBytes);
}

// Sets up format, size and row length and allocates a zeroed buffer. On failure the new geometry
// remains but there is no buffer, so callers test the result or the buffer. Lock count and
// transparency are reset too, and a caller that needs the old values restores them.
bool SBitmapCore::initialize(SBitmapFormat format, int32_t width, int32_t height, const BitmapColorTable* table,
                             bool alignRows32, bool noReducedLevels) {
    // Step 1: no pixels, no table, unlocked. A buffer still here is freed rather than leaked.
    if (uint8_t* old = buffer_.get(); old != nullptr) {
        // The item leaves the cache while the buffer still exists; releaseBits keeps the same
        // order.
        if (cacheItem_ != nullptr) cacheItem_->remove();
        freeStoreBuffer(old);
    }
    buffer_.set(nullptr);
    bits_.set(nullptr);
    colorTable_.reset();
    lockCount_ = 0;
    // Step 2: transparency from the colour table's used entries.
    flags.transparent = false;
    if (table != nullptr) {
        const uint32_t used = table->count < 256 ? table->count : 256;
        for (uint32_t i = 0; i < used; ++i) {
            // One used entry that is not opaque marks the whole store. Without a table the flag
            // stays false, even for a format with alpha.
            if ((table->entries[i] >> 24) != 0xff) flags.transparent = true;
        }
    }
    flags.surfaceBacked = false;
    flags.transparencyNeedsDecode = false;
    flags.noReducedLevels = noReducedLevels;
    const uint32_t code = formatCode(format);
    setFormatFields(code, width, height);
    int32_t rowBytes = bitmapRowBytes(code, width);
    // Rounds up to a multiple of 32: 100 becomes 131 & ~31 = 128.
    if (alignRows32) rowBytes = static_cast<int32_t>((static_cast<uint32_t>(rowBytes) + 31u) & ~31u);
    rowBytes_.set(rowBytes);
    // An External store gets no buffer here, and that counts as success.
    if (format == SBitmapFormat::External) return true;
    if (isIndexedFormat(code) && table != nullptr) {
        // The table is copied, so the caller's may go away afterwards.
        auto copy = std::make_unique<BitmapColorTable>();
        copy->count = table->count;
        const uint32_t used = table->count < 256 ? table->count : 256;
        std::memcpy(copy->entries, table->entries, used * sizeof(uint32_t));
        colorTable_ = std::move(copy);
    }
    // Zero-byte and oversized buffers are refused (the product minus one, unsigned, against 2^31 - 2).
    const uint64_t bytes = static_cast<uint64_t>(static_cast<uint32_t>(rowBytes)) * static_cast<uint32_t>(height);
    // The product is formed in 64 bits so that an oversized request is seen here rather than
    // wrapping to a small one.
    if (bytes == 0 || bytes > kMaxStoreBufferBytes || height < 0) return false;
    auto* buffer = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (buffer == nullptr) return false;
    buffer_.set(buffer);
    // Passing the store's own renderer drops the texture's old content but keeps the renderer
    // attached.
    contentChanged(renderer_, 0);
    return true;
}

bool SBitmapCore::initializeWithLogicalSize(SBitmapFormat format, int32_t logicalWidth, int32_t logicalHeight,
                                            int32_t allocWidth, int32_t allocHeight, const BitmapColorTable* table,
                                            bool alignRows32, bool noReducedLevels) {
    const bool allocated = initialize(format, allocWidth, allocHeight, table, alignRows32, noReducedLevels);
    // Only the reported size changes; row length and buffer keep the allocated one. A 100 x 50
    // image in a 128 x 64 buffer reports 100 x 50 but steps by rows of 128 pixels.
    setFormatFields(format_.get(), logicalWidth, logicalHeight);
    return allocated;
}

// Makes the pixel pointer available until the matching unlockBits. It may still be null afterwards
// if the build failed, and the lock counts all the same.
void SBitmapCore::lockBits(bool forWrite) {
    if (flags.surfaceBacked) {
        if (forWrite && texture_ != nullptr && renderer_ != nullptr) texture_->markDirty(*renderer_);
        return;
    }
    // Writing may change the edge pixels, so the border has to be examined again.
    if (forWrite) flags.borderAnalyzed = false;
    if (format_.get() == formatCode(SBitmapFormat::External)) return;
    // Counted before ensureBits, which sets bits_ only while a lock is held.
    const int32_t before = lockCount_++;
    if (before != 0 && bits_.get() != nullptr) return;
    if (forWrite) contentChanged(renderer_, 0);
    ensureBits();
    bits_.set(buffer_.get());
}

void SBitmapCore::unlockBits() {
    if (flags.surfaceBacked || format_.get() == formatCode(SBitmapFormat::External)) return;
    // Only the pointer is withdrawn; the buffer stays for the next lock.
    if (lockCount_-- == 1) bits_.set(nullptr);
}

uint8_t* SBitmapCore::bits() {
    if (format_.get() != formatCode(SBitmapFormat::External) && bits_.get() == nullptr) ensureBits();
    return bits_.get();
}

const BitmapColorTable* SBitmapCore::colorTable() {
    // releaseBits drops the table along with the pixels, so they are built first to give the build
    // a chance to bring it back.
    if (format_.get() != formatCode(SBitmapFormat::External) && bits_.get() == nullptr) ensureBits();
    return colorTable_.get();
}

// Tries to build missing pixels up to twice. The second attempt comes after waiting for a pending
// decode and purging the cache by the item's size, and if it fails too the buffer stays null.
void SBitmapCore::ensureBits() {
    if (buffer_.get() == nullptr && cacheItem_ != nullptr) {
        BitmapCacheItem& item = *cacheItem_;
        item.build();
        if (buffer_.get() == nullptr) {
            // A background decode of this store may still run: wait for it before trying again.
            {
                // The wait gives up one level of the recursive mutex, so a caller that already
                // holds it would keep other threads out while waiting.
                std::unique_lock<std::recursive_mutex> guard(lock);
                decodeDone.wait(guard, [this] { return !flags.decodePending; });
            }
            item.cache().purgeBytes(item.byteSize());
            item.build();
        }
    }
    if (!flags.surfaceBacked && lockCount_ != 0) bits_.set(buffer_.get());
}

void SBitmapCore::releaseBits(bool alsoReducedLevels) {
    {
        // The mutex covers only the test and the flags; it is let go before the texture and pixel
        // source are called.
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (flags.decodeRunning) {
            // The decode finisher carries the release out.
            flags.releasePending = true;
            flags.releasePendingLevels = alsoReducedLevels;
            return;
        }
    }
    if (texture_ != nullptr && renderer_ != nullptr) texture_->release(*renderer_, 0);
    if (pixelSource_ != nullptr) {
        PixelSource* source = pixelSource_;
        // Cleared before detach, so a call back into the store finds no source to detach again.
        pixelSource_ = nullptr;
        source->detach(*this);
    }
    colorTable_.reset();
    if (flags.surfaceBacked) return;
    if (uint8_t* buffer = buffer_.get(); buffer != nullptr) {
        if (cacheItem_ != nullptr) cacheItem_->remove();
        bits_.set(nullptr);
        // Width, height and format are kept, which lets the store be built again.
        rowBytes_.set(0);
        freeStoreBuffer(buffer);
        buffer_.set(nullptr);
    }
    if (alsoReducedLevels) reducedLevel_.reset();
}

// Releases the texture's content after a change. A renderer other than the current one, or null,
// also detaches the current one, but the new one is not stored here.
void SBitmapCore::contentChanged(BitmapTextureRenderer* renderer, int32_t flag) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (flags.decodeRunning) {
            flags.changePending = true;
            return;
        }
    }
    if (texture_ != nullptr && renderer_ != nullptr) texture_->release(*renderer_, flag);
    if (renderer_ != renderer && renderer_ != nullptr) {
        renderer_->forgetStore(*this);
        renderer_ = nullptr;
    }
}

void SBitmapCore::attachSurface(BitmapSurface* surface, int32_t width, int32_t height) {
    // Step 1: a surface-backed store owns neither buffer nor table and has no levels.
    flags.noReducedLevels = true;
    reducedLevel_.reset();
    parentLevel_ = nullptr;
    buffer_.set(nullptr);
    colorTable_.reset();
    width_.set(width);
    height_.set(height);
    // bits_ stays set for as long as the surface is attached, and lockBits and unlockBits leave
    // this count alone.
    lockCount_ = 1;
    pinCount_ = 0;
    flags.surfaceBacked = true;
    // Step 2: the texture goes, and with it the renderer's knowledge of the store.
    if (renderer_ != nullptr && texture_ != nullptr) {
        texture_->release(*renderer_, 0);
        texture_.reset();
        renderer_->forgetStore(*this);
        cacheItem_.reset();
        renderer_ = nullptr;
    }
    // Steps 3 and 4: the surface's pixels, or an empty 32-bit view.
    SurfacePixelView view;
    // The surface stays locked after success because bits_ points into its pixels.
    if (surface != nullptr && surface->lock() && surface->describePixels(view)) {
        flags.transparent = surface->format() == static_cast<uint32_t>(SurfaceFormat::Argb32);
        format_.set(static_cast<uint32_t>(view.formatCode));
        bits_.set(view.pixels);
        rowBytes_.set(view.rowBytes);
    } else {
        format_.set(formatCode(SBitmapFormat::Argb32));
        flags.transparent = false;
        bits_.set(nullptr);
        rowBytes_.set(0);
    }
    readPixelProc_ = readPixelProcFor(format_.get(), width, height);
}

void SBitmapCore::setPixelSource(PixelSource* source) {
    if (source == pixelSource_) return;
    // The old source is detached first, and the new one is stored before attach, so attach already
    // finds it in place. Setting the same source again does nothing.
    if (pixelSource_ != nullptr) pixelSource_->detach(*this);
    pixelSource_ = source;
    if (source != nullptr) source->attach(*this);
}

void SBitmapCore::markReleaseWhenUnshared() {
    for (SBitmapCore* level = this; level != nullptr; level = level->reducedLevel_.get()) {
        level->flags.releaseWhenUnshared = true;
    }
}

// Finds out whether all edge pixels have alpha 0 and remembers the answer until the next write
// lock. Only Argb32 stores of up to 0x40000 pixels, such as 512 x 512, are examined; others report
// false.
void SBitmapCore::analyzeTransparentBorder() {
    if (flags.borderAnalyzed) return;
    flags.transparentBorder = false;
    const int32_t w = width_.get();
    const int32_t h = height_.get();
    if (format_.get() != formatCode(SBitmapFormat::Argb32) || int64_t{w} * h > 0x40000) return;
    lockBits(false);
    const uint8_t* pixels = bits_.get();
    if (pixels == nullptr) {
        // borderAnalyzed stays false here, so a later call tries again once there are pixels.
        unlockBits();
        return;
    }
    const int32_t stride = rowBytes_.get();
    const auto alphaAt = [&](int32_t x, int32_t y) { return pixels[static_cast<ptrdiff_t>(y) * stride + x * 4 + 3]; };
    bool clear = true;
    for (int32_t x = 0; clear && x < w; ++x) clear = alphaAt(x, 0) == 0 && alphaAt(x, h - 1) == 0;
    for (int32_t y = 0; clear && y < h; ++y) clear = alphaAt(0, y) == 0 && alphaAt(w - 1, y) == 0;
    flags.transparentBorder = clear;
    flags.borderAnalyzed = true;
    unlockBits();
}

bool SBitmapCore::isTransparent(ImageDecodeHost& player, ImageMovie* movie) {
    if (flags.surfaceBacked) return flags.transparent;
    // Some images reveal their transparency only when decoded, so the flag is read after the
    // decode.
    if (buffer_.get() == nullptr && flags.transparencyNeedsDecode) decodeOnDemand(*this, player, movie, false);
    return flags.transparent;
}

void SBitmapCore::setCacheItem(std::unique_ptr<BitmapCacheItem> item) { cacheItem_ = std::move(item); }

void SBitmapCore::setReducedLevel(std::unique_ptr<SBitmapCore> level) { reducedLevel_ = std::move(level); }

void SBitmapCore::destroyReducedLevels() { reducedLevel_.reset(); }

void SBitmapCore::notifyLevelsChanged() {
    for (SBitmapCore* level = this; level != nullptr; level = level->reducedLevel_.get()) {
        // Each level passes its own renderer and so stays attached to it.
        level->contentChanged(level->renderer_, 0);
    }
}

void SBitmapCore::invalidateTextures() {
    for (SBitmapCore* level = this; level != nullptr; level = level->reducedLevel_.get()) {
        // A level without a texture is skipped, but smaller levels may have one, so the walk goes
        // on.
        if (level->renderer_ == nullptr || level->texture_ == nullptr) continue;
        if (level->texture_->acceptsDirty()) {
            level->texture_->markDirty(*level->renderer_);
        } else {
            level->texture_->invalidate(*level->renderer_);
        }
    }
}

void SBitmapCore::forwardToTexture(int32_t a, int32_t b) {
    if (texture_ != nullptr) texture_->forward(a, b);
}

// Drops one reference. When a single holder remains and the store is marked for it, the pixels are
// freed but the reduced levels stay. The last release deletes this object and, unless detachOnly
// is set, the store as well.
void SharedImageRef::release(bool detachOnly) {
    count -= 1;
    SBitmapCore* target = store;
    if (count >= 1) {
        if (count == 1 && target != nullptr && target->flags.releaseWhenUnshared) target->releaseBits(false);
        if (detachOnly) store = nullptr;
        return;
    }
    // The store's pointer back is cleared first, because its destructor would otherwise release
    // this deleted object.
    if (target != nullptr) target->setSharedRef(nullptr);
    delete this;
    // Uses the local copy, as the member store is gone after delete this.
    if (!detachOnly) delete target;
}

}  // namespace lumio
