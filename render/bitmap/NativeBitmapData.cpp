/*
 * Holds a bitmap's pixels as a pending background decode, a shared decoded image or a private
 * 32-bit surface. settleDecoding turns the first into the second and refresh copies the second
 * into the third, whose permanent lock lets pixel access go through a cached address of row 0. The
 * pixel setters and invalidateRect mark the scaled copy stale and count the change for the fill
 * views. When a surface is made or dropped, updateMemoryCharge brings the heap's external memory
 * and the cache items back in line with it.
 */
#include "render/bitmap/NativeBitmapData.h"

#include <algorithm>

#include "platform/gc/GC.h"
#include "render/bitmap/BitmapPixelAccess.h"
#include "render/bitmap/CopyRect.h"
#include "render/bitmap/LockedSurfaceWords.h"
#include "render/bitmap/SurfaceCacheItems.h"
#include "render/bitmap/SurfaceScroll.h"
#include "render/gpu/BitmapSurface.h"
#include "render/software/BitmapStore.h"

namespace lumio {

namespace {

// Bitmap pixels count as the heap's external storage other than byte arrays.
constexpr int kBitmapExternalMemoryKind = pelgc::GC::kExternalOtherStorage;

// A failed creation comes through as an empty pointer, which adoptSurface reports as false.
std::shared_ptr<BitmapSurface> newBitmapSurface(int32_t width, int32_t height, bool transparent) {
    const auto format = transparent ? SurfaceFormat::Argb32 : SurfaceFormat::Xrgb32;
    return std::shared_ptr<BitmapSurface>(MemoryBitmapSurface::create(width, height, static_cast<uint32_t>(format)));
}

// A shared image that can be decoded again, so its pixels may be thrown away.
bool imageCanRebuild(const SBitmapCore& image) { return image.record().data != nullptr; }

// The colours of an indexed store (1, 2, 4 or 8 bits a pixel, leftmost pixel in the high bits) looked
// up in its colour table, whose entries are premultiplied words already, into rows of 32-bit words
// (at most width by height of them). The store is locked by the caller.
void expandIndexedRows(SBitmapCore& image, uint32_t* firstRow, int32_t rowStepPixels, int32_t width, int32_t height) {
    const uint8_t* bits = image.lockedBits();
    const BitmapColorTable* table = image.colorTablePointer();
    if (bits == nullptr) return;
    const int32_t depth = bitmapBitsPerPixel(image.format());
    const uint32_t mask = (1u << depth) - 1;
    const int32_t perByte = 8 / depth;
    // Clamped to the store so that a larger target never reads past the image's rows.
    width = std::min(width, image.width());
    height = std::min(height, image.height());
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = bits + static_cast<ptrdiff_t>(y) * image.rowBytes();
        uint32_t* out = firstRow + static_cast<ptrdiff_t>(y) * rowStepPixels;
        for (int32_t x = 0; x < width; ++x) {
            // At 2 bits a pixel, x = 5 falls in byte 1 as its second pixel: the shift is 8 - 2 * 2
            // = 4 and the mask 3, so bits 5 and 4 are the index. At 8 bits the shift is 0.
            const int32_t shift = 8 - depth * (x % perByte + 1);
            const uint32_t index = (uint32_t{in[x / perByte]} >> shift) & mask;
            out[x] = table != nullptr ? table->entries[index] : 0;
        }
    }
}

}  // namespace

NativeBitmapData::NativeBitmapData() { flags.noReducedLevels = true; }

// A refused size or a surface that cannot be made leaves the bitmap empty, with width and height
// 0, so isValid tells whether construction worked.
NativeBitmapData::NativeBitmapData(int32_t contentVersion, int32_t width, int32_t height, bool transparent,
                                   uint32_t fillColour) {
    flags.noReducedLevels = true;
    if (width < 1 || height < 1 || !isValidBitmapSize(contentVersion, width, height)) return;
    if (!adoptSurface(newBitmapSurface(width, height, transparent))) return;
    fillSurfaceRect(surface_.get(), SRECT{0, width, 0, height}, storedWordOf(fillColour, transparent));
}

// A surface of another format is ignored and the bitmap stays empty, because the pixel code here
// addresses 4-byte words.
NativeBitmapData::NativeBitmapData(std::shared_ptr<BitmapSurface> surface) {
    flags.noReducedLevels = true;
    if (surface != nullptr && isWordSurface(*surface)) (void)adoptSurface(std::move(surface));
}

// The pin belongs to this bitmap and is given back in releaseSharedImage.
NativeBitmapData::NativeBitmapData(std::shared_ptr<SBitmapCore> image) : sharedImage_(std::move(image)) {
    flags.noReducedLevels = true;
    if (sharedImage_ != nullptr) sharedImage_->pin();
}

// The size and transparency passed in answer width, height and isTransparent until the decode is
// taken, so asking for them does not wait for the worker.
NativeBitmapData::NativeBitmapData(int32_t width, int32_t height, bool transparent,
                                   std::future<std::shared_ptr<SBitmapCore>> decoding)
    : decoding_(std::move(decoding)),
      decodingWidth_(width),
      decodingHeight_(height),
      decodingTransparent_(transparent) {
    flags.noReducedLevels = true;
}

// Blocks until the worker is done. get() empties the future, so later calls return at the first
// test. A null result leaves neither image nor surface: width and height, which gave the announced
// size until then, become 0.
void NativeBitmapData::settleDecoding() const {
    if (!decoding_.valid()) return;
    sharedImage_ = decoding_.get();
    if (sharedImage_ != nullptr) sharedImage_->pin();
}

std::shared_ptr<SBitmapCore> NativeBitmapData::decodedImage() const {
    settleDecoding();
    return sharedImage_;
}

NativeBitmapData::~NativeBitmapData() {
    // Settles a running decode first, so destroying the bitmap waits for its worker.
    releaseSharedImage(false);
    // Dropping the surface takes its charge back.
    dropSurface();
}

// Expects that no surface is held, since it replaces surface_ without the unlocking that
// dropSurface does. The lock taken in the first test is kept until dropSurface, which is what
// keeps row0_ usable between calls.
bool NativeBitmapData::adoptSurface(std::shared_ptr<BitmapSurface> surface) {
    if (surface == nullptr || !surface->isValid() || !surface->lock()) return false;
    surface_ = std::move(surface);
    int32_t step = 0;
    uint8_t* row0 = surfaceRowAddress(*surface_, SRECT{0, 1, 0, 1}, step);
    row0_.set(row0);
    // The step arrives in bytes and is kept in words: 400 bytes become 100. lockedPixels and
    // fillView multiply by 4 again.
    rowStepPixels_.set(step / 4);
    attachSurface(surface_.get(), surface_->width(), surface_->height());
    updateMemoryCharge();
    return row0 != nullptr;
}

void NativeBitmapData::dropSurface() {
    scaledCopy_.reset();
    // scaledCopy dereferences the pointer whenever this flag is set, so both are cleared together.
    scaledCopyCurrent_ = false;
    // A scaled copy is only made once refresh has given a surface, so without a surface there is
    // no charge to take back.
    if (surface_ == nullptr) return;
    destroyReducedLevels();
    attachSurface(nullptr, 0, 0);
    // attachSurface took a lock of its own besides the permanent one.
    surface_->unlock();
    surface_->unlock();
    surface_.reset();
    row0_.set(nullptr);
    rowStepPixels_.set(0);
    surfaceMadeByClone_ = false;
    // With both surfaces gone the byte total is 0, so a bound bitmap's whole charge returns to the
    // heap.
    updateMemoryCharge();
}

// A shared image is not copied: both bitmaps pin it, and each gets pixels of its own at its first
// refresh. A private surface is copied at once. The copy starts without heap, cache or listeners,
// so it is not charged until it is bound.
std::shared_ptr<NativeBitmapData> NativeBitmapData::clone(CopiedPixels counted) {
    auto copy = std::make_shared<NativeBitmapData>();
    settleDecoding();
    if (sharedImage_ != nullptr) {
        copy->sharedImage_ = sharedImage_;
        sharedImage_->pin();
        return copy;
    }
    if (surface_ == nullptr) return copy;
    // Read when the copy is bound, as there is no cache to count into before that.
    copy->surfaceMadeByClone_ = counted == CopiedPixels::Clone;
    if (!copy->adoptSurface(newBitmapSurface(surface_->width(), surface_->height(), isTransparent()))) return copy;
    (void)copyRect(CopySource::fromSurface(*surface_), *copy->surface_, SRECT{0, width(), 0, height()}, PixelPoint{},
                   nullptr, nullptr, true, nullptr, nullptr);
    return copy;
}

// Without a surface this waits for a pending decode. An image whose pixels were thrown away still
// counts as valid while its record can rebuild them.
bool NativeBitmapData::isValid() const {
    if (surface_ != nullptr) return surface_->width() > 0 && surface_->height() > 0 && surface_->isValid();
    settleDecoding();
    if (sharedImage_ == nullptr) return false;
    return sharedImage_->flags.surfaceBacked || sharedImage_->buffer() != nullptr || imageCanRebuild(*sharedImage_);
}

int32_t NativeBitmapData::width() const {
    if (surface_ != nullptr) return surface_->width();
    if (decoding_.valid()) return decodingWidth_;
    return sharedImage_ != nullptr ? sharedImage_->width() : 0;
}

int32_t NativeBitmapData::height() const {
    if (surface_ != nullptr) return surface_->height();
    if (decoding_.valid()) return decodingHeight_;
    return sharedImage_ != nullptr ? sharedImage_->height() : 0;
}

bool NativeBitmapData::isTransparent() const {
    if (surface_ != nullptr) return !isOpaqueWordSurface(*surface_);
    if (decoding_.valid()) return decodingTransparent_;
    return sharedImage_ != nullptr && sharedImage_->flags.transparent;
}

// Gives the bitmap a private surface, which the pixel accessors need; once it has one, further
// calls only return true. If no surface can be made the image is released all the same, so the
// bitmap ends up empty and later calls return false.
bool NativeBitmapData::refresh() {
    settleDecoding();
    if (sharedImage_ == nullptr) return surface_ != nullptr;
    SBitmapCore& image = *sharedImage_;
    const bool transparent = image.flags.transparent;
    if (adoptSurface(newBitmapSurface(image.width(), image.height(), transparent))) {
        const SRECT whole{0, image.width(), 0, image.height()};
        // The lock decodes the image, which settles its format: colour-table indices are looked up,
        // not copied as if they were words.
        image.lockBits(false);
        const bool indexed = isIndexedFormat(image.format());
        if (indexed) {
            expandIndexedRows(image, pixelAddress(0, 0), rowStepPixels_.get(), surface_->width(), surface_->height());
        }
        image.unlockBits();
        if (!indexed) {
            (void)copyRect(CopySource::fromPixelStore(image), *surface_, whole, PixelPoint{}, nullptr, nullptr, true,
                           nullptr, nullptr);
        }
        // Opaque words get a top byte of 0xFF whatever the image stored there: 0x00336699 becomes
        // 0xFF336699.
        if (!transparent) {
            for (int32_t y = 0; y < whole.ymax; ++y) {
                uint32_t* line = pixelAddress(0, y);
                for (int32_t x = 0; x < whole.xmax; ++x) line[x] |= kOpaqueAlphaBits;
            }
        }
    }
    releaseSharedImage(false);
    invalidateAll(true);
    return surface_ != nullptr;
}

// image_ shares ownership, so the image outlives the bitmap's own release of it until this unlock.
NativeBitmapData::SharedImageLock::~SharedImageLock() {
    if (image_ != nullptr) image_->unlockBits();
}

// Lends the shared image's words without making a surface. The result is empty when there is no
// shared image, when the lock object is already in use, or when the image is opaque; opaque images
// are left to refresh, which sets their top bytes in its copy.
BitmapPixels NativeBitmapData::sharedPixelsInPlace(SharedImageLock& lock) const {
    settleDecoding();
    if (sharedImage_ == nullptr || !sharedImage_->flags.transparent || lock.image_ != nullptr) return {};
    SBitmapCore& image = *sharedImage_;
    // The lock decodes the image, which settles its format.
    image.lockBits(false);
    lock.image_ = sharedImage_;
    // Rows must hold 4 bytes for each pixel: a width of 10 needs a step of at least 40, which also
    // rules out a negative step.
    const bool words = image.format() == formatCode(SBitmapFormat::Argb32) && image.lockedBits() != nullptr &&
                       image.rowBytes() >= 4 * image.width() && image.width() > 0 && image.height() > 0;
    // Unlocks here and empties the lock object, or its destructor would unlock a second time.
    if (!words) {
        image.unlockBits();
        lock.image_.reset();
        return {};
    }
    return BitmapPixels{image.width(), image.height(), image.rowBytes(), true,
                        reinterpret_cast<const uint32_t*>(image.lockedBits())};
}

void NativeBitmapData::releaseSharedImage(bool purge) {
    settleDecoding();
    if (sharedImage_ == nullptr) return;
    // This bitmap's own pin goes first, so the count below is 0 when nobody else pins the image.
    sharedImage_->unpin();
    // Only an image that can be decoded again gives its pixels up: a clone may still share it.
    if (purge && sharedImage_->pinCount() == 0 && sharedImage_->lockCount() == 0 && imageCanRebuild(*sharedImage_)) {
        sharedImage_->releaseBits(true);
    }
    sharedImage_.reset();
}

// Empty until refresh has made a surface. The address holds until dropSurface, so callers must not
// keep it across dispose.
BitmapPixels NativeBitmapData::lockedPixels() const {
    if (surface_ == nullptr) return {};
    return BitmapPixels{surface_->width(), surface_->height(), rowStepPixels_.get() * 4, isTransparent(),
                        reinterpret_cast<const uint32_t*>(row0_.get())};
}

// The view shares ownership of the surface, so its memory outlives this bitmap. The format is the
// same for opaque surfaces, with the transparent flag telling them apart. The change counter is
// made with the first view and shared by later ones.
std::shared_ptr<const BitmapStore> NativeBitmapData::fillView() const {
    if (surface_ == nullptr) return nullptr;
    auto view = std::make_shared<BitmapStore>();
    view->width = surface_->width();
    view->height = surface_->height();
    view->format = kBitmapArgb32;
    view->rowBytes = rowStepPixels_.get() * 4;
    view->transparent = isTransparent();
    view->pixels = row0_.get();
    view->owner = surface_;
    if (changes_ == nullptr) changes_ = std::make_shared<PixelChanges>();
    view->changes = changes_;
    return view;
}

uint32_t* NativeBitmapData::row(int32_t y) const { return surface_ != nullptr ? pixelAddress(0, y) : nullptr; }

// Checks neither surface nor range, so callers must. With a step of 100 words, (3, 2) is word 203
// from row 0.
uint32_t* NativeBitmapData::pixelAddress(int32_t x, int32_t y) const {
    return reinterpret_cast<uint32_t*>(row0_.get()) + static_cast<ptrdiff_t>(y) * rowStepPixels_.get() + x;
}

// Gives 0 outside the bitmap, and also while the pixels are still in a shared image: refresh has
// to come first.
uint32_t NativeBitmapData::getPixel32(int32_t x, int32_t y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return 0;
    return straightColorOf(*pixelAddress(x, y), isTransparent());
}

void NativeBitmapData::setPixel32(int32_t x, int32_t y, uint32_t argb) {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return;
    *pixelAddress(x, y) = storedWordOf(argb, isTransparent());
    // Without listeners the write skips the notification, not the staleness of the scaled copy and
    // the fill views' textures.
    scaledCopyCurrent_ = false;
    countChange();
    if (!notificationsSuspended_ && hasListeners()) invalidateRect(SRECT{x, x + 1, y, y + 1}, true);
}

void NativeBitmapData::setPixel(int32_t x, int32_t y, uint32_t rgb) {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return;
    uint32_t& word = *pixelAddress(x, y);
    // Unlike in setPixel32, the new word depends on the old one as well as on the colour passed
    // in.
    word = storedRgbWordOf(rgb, word, isTransparent());
    scaledCopyCurrent_ = false;
    countChange();
    if (!notificationsSuspended_ && hasListeners()) invalidateRect(SRECT{x, x + 1, y, y + 1}, true);
}

// Moves pixels only: listeners, the scaled copy and the change counter hear of it through a
// separate invalidateRect.
void NativeBitmapData::scroll(int32_t dx, int32_t dy) {
    if (surface_ == nullptr) return;
    scrollSurface(*surface_, dx, dy, surface_->height(), surface_->width());
}

// A setter that also notifies counts twice, so a different value means that something changed, not
// how many writes there were.
void NativeBitmapData::countChange() {
    if (changes_ != nullptr) ++changes_->count;
}

void NativeBitmapData::invalidateRect(const SRECT& rect, bool propagate) {
    scaledCopyCurrent_ = false;
    countChange();
    if (propagate) invalidateTextures();
    // Suspension holds back the reduced levels and the listeners; the staleness marks above are
    // set regardless.
    if (notificationsSuspended_) return;
    if (reducedLevel() != nullptr) updateReducedLevels(rect);
    // A listener may stop listening while it hears of the change.
    const std::vector<BitmapListener*> listeners = listeners_;
    // A listener removed by an earlier one is still called in this round, so it must stay alive
    // until the loop ends.
    for (BitmapListener* listener : listeners) listener->bitmapChanged(rect);
}

// Null and repeated listeners are ignored, so a single removeListener is enough.
void NativeBitmapData::addListener(BitmapListener* listener) {
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void NativeBitmapData::removeListener(BitmapListener* listener) { std::erase(listeners_, listener); }

// The bitmap keeps ownership of the returned surface, which lasts until a call that has to rebuild
// it or until the pixels are dropped. A copy of the same size is reused while no change has marked
// it stale.
BitmapSurface* NativeBitmapData::scaledCopy(int32_t width, int32_t height) {
    if (scaledCopyCurrent_ && scaledCopy_->width() == width && scaledCopy_->height() == height) {
        return scaledCopy_.get();
    }
    // The old copy is freed and uncharged before the new one is made, so the two never count
    // together.
    scaledCopy_.reset();
    scaledCopyCurrent_ = false;
    updateMemoryCharge();
    if (width < 1 || height < 1 || !refresh()) return nullptr;
    std::unique_ptr<BitmapSurface> copy = MemoryBitmapSurface::create(width, height, surface_->format());
    if (copy == nullptr) return nullptr;
    const int32_t fromWidth = surface_->width(), fromHeight = surface_->height();
    const LockedSurfaceWords source(*surface_, SRECT{0, fromWidth, 0, fromHeight});
    // The lock refers to the surface object, not to the pointer, so it survives the move below and
    // ends on return.
    const LockedSurfaceWords target(*copy, SRECT{0, width, 0, height});
    if (!source.ready() || !target.ready()) return nullptr;
    for (int32_t y = 0; y < height; ++y) {
        // Samples the source row under the centre of each target row: from 5 rows to 2, y = 0
        // gives 1 * 5 / 4 = 1 and y = 1 gives 3 * 5 / 4 = 3. The result stays below fromHeight,
        // and 64-bit products avoid overflow.
        const auto sy = static_cast<int32_t>((int64_t{2} * y + 1) * fromHeight / (int64_t{2} * height));
        uint32_t* out = target.row(y);
        const uint32_t* in = source.row(sy);
        for (int32_t x = 0; x < width; ++x) out[x] = in[(int64_t{2} * x + 1) * fromWidth / (int64_t{2} * width)];
    }
    scaledCopy_ = std::move(copy);
    scaledCopyCurrent_ = true;
    updateMemoryCharge();
    return scaledCopy_.get();
}

// Unlike the destructor, this lets an otherwise unused image give up its pixels. Bindings and
// listeners stay.
void NativeBitmapData::dispose() {
    releaseSharedImage(true);
    dropSurface();
}

// Needs one unbind for each call. Charges are kept as a difference against a single heap, so
// overlapping bindings must name the same one; the cache given first is kept.
void NativeBitmapData::bind(pelgc::GC& heap, std::shared_ptr<BitmapCache> cache) {
    ++bindings_;
    heap_ = &heap;
    if (cache_ == nullptr) cache_ = std::move(cache);
    updateMemoryCharge();
}

void NativeBitmapData::unbind() {
    // After two binds the first unbind only lowers the count; the second returns the charge. A
    // surplus call does nothing.
    if (bindings_ == 0 || --bindings_ > 0) return;
    if (chargedBytes_ > 0) heap_->removeExternalMemory(chargedBytes_, kBitmapExternalMemoryKind);
    chargedBytes_ = 0;
    heap_ = nullptr;
}

void NativeBitmapData::countSurfacesInCache() {
    if (cache_ == nullptr) return;
    const auto count = [this](CountedSurface& counted, const BitmapSurface* surface, int32_t kind) {
        // An unchanged surface keeps its cache item, so repeated calls do not count it again.
        if (counted.surface == surface) return;
        counted.item.reset();
        counted.surface = surface;
        if (surface != nullptr) counted.item = SurfaceCacheItem::counting(*surface, *cache_, kind);
    };
    count(countedSurface_, surface_.get(),
          surfaceMadeByClone_ ? kBitmapCloneSurfaceCacheKind : kBitmapDataSurfaceCacheKind);
    count(countedScaledCopy_, scaledCopy_.get(), kBitmapScaledCopyCacheKind);
}

// Runs after every surface made or freed and at every bind.
void NativeBitmapData::updateMemoryCharge() {
    countSurfacesInCache();
    if (heap_ == nullptr) return;
    const auto bytesOf = [](const BitmapSurface* surface) {
        return surface != nullptr && surface->isValid()
                   ? static_cast<size_t>(surface->height()) * static_cast<size_t>(surface->rowBytes())
                   : size_t{0};
    };
    const size_t bytes = bytesOf(surface_.get()) + bytesOf(scaledCopy_.get());
    // Only the difference is reported: with 20,000 bytes charged, adding a scaled copy of 5 rows
    // of 40 bytes makes 20,200 and adds 200.
    if (bytes > chargedBytes_) heap_->addExternalMemory(bytes - chargedBytes_, kBitmapExternalMemoryKind);
    if (bytes < chargedBytes_) heap_->removeExternalMemory(chargedBytes_ - bytes, kBitmapExternalMemoryKind);
    chargedBytes_ = bytes;
}

}  // namespace lumio
