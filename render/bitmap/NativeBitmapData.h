#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "base/geom/SRECT.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/gpu/GuardedField.h"

namespace pelgc {
class GC;
}

namespace lumio {

class BitmapCache;
class BitmapSurface;
class SurfaceCacheItem;
struct BitmapStore;
struct PixelChanges;

// What a display object showing a bitmap hears: the rectangle (pixels) whose pixels changed.
class BitmapListener {
public:
    virtual ~BitmapListener() = default;
    virtual void bitmapChanged(const SRECT& rect) = 0;
};

// A bitmap's 32-bit pixels as other engines read them: premultiplied 0xAARRGGBB words (alpha 255 on an
// opaque bitmap), rows top-down `strideBytes` apart. Null pixels when the bitmap has none.
struct BitmapPixels {
    int32_t width = 0;
    int32_t height = 0;
    int32_t strideBytes = 0;
    bool transparent = false;
    const uint32_t* pixels = nullptr;
};

// The pixels behind a script BitmapData and the bitmaps display objects show. Its own pixels live in
// a 32-bit surface (premultiplied for a transparent bitmap, alpha 255 in every word of an opaque one)
// that stays locked for the bitmap's life, so single pixels are a bounds test and one access. A bitmap
// made over a decoded image shares that image's store until its pixels are first needed (refresh).
// Shared by counted references: the script object holds one, each display object showing it another.
class NativeBitmapData final : public SBitmapCore {
public:
    // The empty form: no pixels.
    NativeBitmapData();
    // A bitmap of the size filled with fillColour (straight 0xAARRGGBB; its alpha ignored when opaque).
    // Without pixels (not valid) for a side below 1 or a size the content version refuses.
    NativeBitmapData(int32_t contentVersion, int32_t width, int32_t height, bool transparent, uint32_t fillColour);
    // A bitmap whose own pixels are the 32-bit surface given (not valid for another or none).
    explicit NativeBitmapData(std::shared_ptr<BitmapSurface> surface);
    // A bitmap over a decoded image, whose store it pins and shares until refresh.
    explicit NativeBitmapData(std::shared_ptr<SBitmapCore> image);
    // A bitmap over an image still decoding on a worker, of the size and transparency its header gave:
    // the decoded store is taken when the pixels are first needed, waiting for the worker if it has not
    // finished; an image that did not decode leaves the bitmap without pixels from then on.
    NativeBitmapData(int32_t width, int32_t height, bool transparent,
                     std::future<std::shared_ptr<SBitmapCore>> decoding);
    ~NativeBitmapData() override;
    NativeBitmapData(const NativeBitmapData&) = delete;
    NativeBitmapData& operator=(const NativeBitmapData&) = delete;

    // How a copy's copied pixels are counted in the cache: as a bitmap's own, or as a clone's (the
    // copies the script asks for).
    enum class CopiedPixels : uint8_t { Own, Clone };

    // A copy: a shared image is shared again, own pixels are copied into a new surface, counted as
    // the caller says. Not valid when this one is not or the surface cannot be had.
    [[nodiscard]] std::shared_ptr<NativeBitmapData> clone(CopiedPixels counted = CopiedPixels::Own);

    // Own pixels with a positive size, or a shared image that has or can rebuild its pixels.
    [[nodiscard]] bool isValid() const;
    [[nodiscard]] int32_t width() const override;
    [[nodiscard]] int32_t height() const override;
    [[nodiscard]] bool isTransparent() const;
    // An image still decoding counts as shared.
    [[nodiscard]] bool hasSharedImage() const { return decoding_.valid() || sharedImage_ != nullptr; }
    [[nodiscard]] bool hasSurface() const { return surface_ != nullptr; }

    // The decoded image the bitmap shares, waiting for a decode on a worker to end; null without one.
    [[nodiscard]] std::shared_ptr<SBitmapCore> decodedImage() const;
    // Makes the pixels the bitmap's own (from the shared image); false when it has no surface after.
    bool refresh();
    // A shared decoded image held decoded and locked while its pixels are read in place; unlocked
    // when the lock goes.
    class SharedImageLock {
    public:
        SharedImageLock() = default;
        ~SharedImageLock();
        SharedImageLock(SharedImageLock&& other) noexcept = default;
        SharedImageLock& operator=(SharedImageLock&&) = delete;

    private:
        friend class NativeBitmapData;
        std::shared_ptr<SBitmapCore> image_;
    };
    // The pixels of a shared decoded image whose words already are what the bitmap's own would be
    // (32-bit premultiplied, transparent), read in place for a reader done with them at once (a texture
    // upload), with no surface made and no copy; `lock` holds the image until then. No pixels (null)
    // for a bitmap without a shared image or one whose words differ: refresh() makes them its own.
    [[nodiscard]] BitmapPixels sharedPixelsInPlace(SharedImageLock& lock) const;
    // The surface of the bitmap's own pixels, locked; null without.
    [[nodiscard]] BitmapSurface* surface() const { return surface_.get(); }
    // Row y (0 <= y < height) of the own pixels, stored words; null without a surface.
    [[nodiscard]] uint32_t* row(int32_t y) const;
    // The locked surface's pixels, for uploads and readers outside the bitmap code.
    [[nodiscard]] BitmapPixels lockedPixels() const;
    // The software fills' read-only view of the own pixels, holding the surface for its life, with
    // the bitmap's change count (every pixel write and recorded change adds one); null without a
    // surface.
    [[nodiscard]] std::shared_ptr<const BitmapStore> fillView() const;

    // Single pixels, straight ARGB; outside the bitmap or without pixels reads give 0, writes nothing.
    // The writes notify the listeners of the pixel.
    [[nodiscard]] uint32_t getPixel32(int32_t x, int32_t y) const;
    void setPixel32(int32_t x, int32_t y, uint32_t argb);
    // Colour rgb at the alpha the pixel has.
    void setPixel(int32_t x, int32_t y, uint32_t rgb);
    // Moves the pixels by (dx, dy); what nothing moves into keeps its old pixels.
    void scroll(int32_t dx, int32_t dy);

    // Records a change of rect: derived copies are stale; unless notifications are suspended the
    // listeners hear of it. propagate also tells the store's GPU textures.
    void invalidateRect(const SRECT& rect, bool propagate);
    void invalidateAll(bool propagate) { invalidateRect(SRECT{0, width(), 0, height()}, propagate); }
    // Between lock and unlock of the script bitmap, pixel writes notify nobody.
    void setNotificationsSuspended(bool suspended) { notificationsSuspended_ = suspended; }
    void addListener(BitmapListener* listener);
    void removeListener(BitmapListener* listener);
    [[nodiscard]] bool hasListeners() const { return !listeners_.empty(); }

    // The pixels resampled to width x height (each pixel of the copy takes the pixel under its centre),
    // kept until the pixels change or another size is asked for, and charged with the bitmap; null
    // without pixels, for a side below 1, or when no memory is left.
    [[nodiscard]] BitmapSurface* scaledCopy(int32_t width, int32_t height);

    // Frees the pixels and the shared image (its decoded pixels purged when it can rebuild them).
    void dispose();

    // Script objects holding the bitmap bind it to their heap: while any holds it, the surface's bytes
    // are charged to that heap as external memory; the last unbind takes the charge back. The first
    // cache given (the player's) counts the bitmap's surfaces from then on for as long as they live: the
    // own pixels (as a clone's when a copy made them), the scaled copy; so the memory sampler of the
    // heap hears of each one made and freed.
    void bind(pelgc::GC& heap, std::shared_ptr<BitmapCache> cache = nullptr);
    void unbind();

private:
    // A surface and the cache item counting it.
    struct CountedSurface {
        const BitmapSurface* surface = nullptr;
        std::unique_ptr<SurfaceCacheItem> item;
    };

    [[nodiscard]] bool adoptSurface(std::shared_ptr<BitmapSurface> surface);
    // Takes the image decoding on a worker as the shared image, once the worker is done.
    void settleDecoding() const;
    void releaseSharedImage(bool purge);
    void dropSurface();
    void updateMemoryCharge();
    void countSurfacesInCache();
    [[nodiscard]] uint32_t* pixelAddress(int32_t x, int32_t y) const;
    // Counts a change of the pixels for the fill views.
    void countChange();

    std::shared_ptr<BitmapSurface> surface_;
    std::unique_ptr<BitmapSurface> scaledCopy_;
    bool scaledCopyCurrent_ = false;
    // Set by the decoding constructor until the decode is settled.
    mutable std::future<std::shared_ptr<SBitmapCore>> decoding_;
    int32_t decodingWidth_ = 0;
    int32_t decodingHeight_ = 0;
    bool decodingTransparent_ = false;
    mutable std::shared_ptr<SBitmapCore> sharedImage_;
    GuardedField<uint8_t*> row0_{nullptr};
    GuardedField<int32_t> rowStepPixels_{0};
    bool notificationsSuspended_ = false;
    std::vector<BitmapListener*> listeners_;
    // Made with the first fill view, which is the first to need it.
    mutable std::shared_ptr<PixelChanges> changes_;
    pelgc::GC* heap_ = nullptr;
    int32_t bindings_ = 0;
    size_t chargedBytes_ = 0;
    // Before the items, so that it outlives them.
    std::shared_ptr<BitmapCache> cache_;
    CountedSurface countedSurface_;
    CountedSurface countedScaledCopy_;
    bool surfaceMadeByClone_ = false;
};

}  // namespace lumio
