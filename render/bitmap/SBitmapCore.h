#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "render/bitmap/BitmapFormat.h"
#include "render/bitmap/BitmapTexture.h"
#include "render/gpu/GuardedField.h"
#include "render/software/RPixel.h"

namespace lumio {

class BitmapCacheItem;
class BitmapSurface;
class ImageDecodeHost;
class ImageMovie;
class SBitmapCore;
struct SRECT;

// Reads one pixel of a store at integer coordinates (clamped to the image) as premultiplied channels.
using ReadPixelProc = void (*)(SBitmapCore& store, int32_t x, int32_t y, RPixel& out);

// The undecoded image record a store was made from (a movie tag, header included) and what keeps its
// bytes alive.
struct ImageRecord {
    const uint8_t* data = nullptr;
    int32_t length = 0;
    std::shared_ptr<const void> keepAlive;
};

// A holder through which bitmaps share one store: the store and the count of sharers.
struct SharedImageRef {
    SBitmapCore* store = nullptr;
    int32_t count = 0;

    // Drops one sharer; see SBitmapCore for what the last two drops do.
    void release(bool detachOnly);
};

// The one-byte flags of a store. The decode flags (decodePending to changePending) change only under
// the store's lock, because a background decode reads and writes them from its worker.
struct StoreFlags {
    bool transparent = false;
    bool surfaceBacked = false;
    bool releaseWhenUnshared = false;
    bool transparencyNeedsDecode = false;
    bool decodePending = false;
    bool decodeRunning = false;
    bool releasePending = false;
    bool releasePendingLevels = false;
    bool changePending = false;
    bool frameCopyPending = false;
    bool noReducedLevels = false;
    bool decodedWithSharedTables = false;
    bool contentReplaced = false;
    bool transparentBorder = false;
    bool borderAnalyzed = false;
};

// The pixel store behind every bitmap: its buffer and colour table, the layout, the undecoded source it
// can rebuild the pixels from, its cache item and half-size level. Width, height, format, row bytes and
// both pixel pointers are guarded fields: a read that finds its check copy overwritten stops the process.
// Pixels are touched only between lockBits and unlockBits.
class SBitmapCore {
public:
    SBitmapCore();
    // A store bound to an undecoded image record; its pixels are decoded on demand.
    explicit SBitmapCore(ImageRecord record);
    virtual ~SBitmapCore();
    SBitmapCore(const SBitmapCore&) = delete;
    SBitmapCore& operator=(const SBitmapCore&) = delete;

    // Clears every field without freeing pixels or the colour table; drops texture and source.
    void reset(bool clearSharedRef);
    // Sets up format and size and allocates zeroed pixels. False (no buffer) for a buffer of zero bytes
    // or above 2^31 - 1 bytes, and for format External, which never has one (true there).
    [[nodiscard]] bool initialize(SBitmapFormat format, int32_t width, int32_t height, const BitmapColorTable* table,
                                  bool alignRows32, bool noReducedLevels);
    // initialize with the allocation size, then the logical size as width and height.
    [[nodiscard]] bool initializeWithLogicalSize(SBitmapFormat format, int32_t logicalWidth, int32_t logicalHeight,
                                                 int32_t allocWidth, int32_t allocHeight, const BitmapColorTable* table,
                                                 bool alignRows32, bool noReducedLevels);
    void setFormat(SBitmapFormat format);
    // Format, size and row bytes without pixels (a header pass, a level not built yet).
    void setGeometry(SBitmapFormat format, int32_t width, int32_t height, int32_t rowBytes);

    void lockBits(bool forWrite);
    void unlockBits();
    // The pixels while locked (materialised on demand), else null.
    [[nodiscard]] uint8_t* bits();
    [[nodiscard]] const BitmapColorTable* colorTable();
    void ensureBits();
    void releaseBits(bool alsoReducedLevels);
    void attachSurface(BitmapSurface* surface, int32_t width, int32_t height);
    void setPixelSource(PixelSource* source);
    void pin() { ++pinCount_; }
    void unpin() { --pinCount_; }
    void markReleaseWhenUnshared();
    void analyzeTransparentBorder();
    // Whether the pixels may hold alpha below 255; a store whose transparency is only provisional
    // (known from a header) is decoded first.
    [[nodiscard]] bool isTransparent(ImageDecodeHost& player, ImageMovie* movie = nullptr);

    // Virtual operations the renderers reach stores through.
    virtual bool prepareTexture(BitmapTextureRenderer& renderer, int32_t a, int32_t levelsDown, int32_t b);
    virtual void forwardToTexture(int32_t a, int32_t b);
    virtual void contentChanged(BitmapTextureRenderer* renderer, int32_t flag);
    [[nodiscard]] virtual int32_t width() const { return width_.get(); }
    [[nodiscard]] virtual int32_t height() const { return height_.get(); }
    [[nodiscard]] virtual uint32_t textureFlags(BitmapTextureRenderer& renderer);

    [[nodiscard]] uint32_t format() const { return format_.get(); }
    [[nodiscard]] int32_t rowBytes() const { return rowBytes_.get(); }
    [[nodiscard]] uint8_t* buffer() const { return buffer_.get(); }
    // The pixel pointer as it is, without materialising (null while unlocked).
    [[nodiscard]] uint8_t* lockedBits() const { return bits_.get(); }
    [[nodiscard]] const BitmapColorTable* colorTablePointer() const { return colorTable_.get(); }
    [[nodiscard]] int32_t lockCount() const { return lockCount_; }
    [[nodiscard]] int32_t pinCount() const { return pinCount_; }
    void setLockAndPinCounts(int32_t lockCount, int32_t pinCount) {
        lockCount_ = lockCount;
        pinCount_ = pinCount;
    }
    [[nodiscard]] ReadPixelProc readPixelProc() const { return readPixelProc_; }
    void readPixel(int32_t x, int32_t y, RPixel& out) { readPixelProc_(*this, x, y, out); }

    StoreFlags flags;
    // The store's lock (recursive) and the condition broadcast when a background decode ends.
    std::recursive_mutex lock;
    std::condition_variable_any decodeDone;

    [[nodiscard]] BitmapCacheItem* cacheItem() const { return cacheItem_.get(); }
    void setCacheItem(std::unique_ptr<BitmapCacheItem> item);
    [[nodiscard]] SBitmapCore* reducedLevel() const { return reducedLevel_.get(); }
    void setReducedLevel(std::unique_ptr<SBitmapCore> level);
    [[nodiscard]] SBitmapCore* parentLevel() const { return parentLevel_; }
    void setParentLevel(SBitmapCore* parent) { parentLevel_ = parent; }
    [[nodiscard]] const ImageRecord& record() const { return record_; }
    [[nodiscard]] GpuBitmapTexture* texture() const { return texture_.get(); }
    [[nodiscard]] BitmapTextureRenderer* renderer() const { return renderer_; }
    void setRenderer(BitmapTextureRenderer* renderer) { renderer_ = renderer; }
    void setTexture(std::unique_ptr<GpuBitmapTexture> texture) { texture_ = std::move(texture); }
    [[nodiscard]] PixelSource* pixelSource() const { return pixelSource_; }
    [[nodiscard]] SharedImageRef* sharedRef() const { return sharedRef_; }
    void setSharedRef(SharedImageRef* ref) { sharedRef_ = ref; }
    // Copied from decoded video frames for the display code.
    int32_t videoRect[4] = {0, 0, 0, 0};
    int32_t videoScale[2] = {1, 1};

    // Half-size levels: the level below this store, built by 2 x 2 averaging or decoded reduced.
    [[nodiscard]] SBitmapCore* reducedLevelFor(ImageDecodeHost& player);
    void buildReducedLevel(const SRECT* rect);
    void updateReducedLevels(const SRECT& rect);
    void destroyReducedLevels();
    // Same operations on the store and every level below it.
    void notifyLevelsChanged();
    void invalidateTextures();

private:
    void setFormatFields(uint32_t format, int32_t width, int32_t height);
    void dropTexture();

    std::unique_ptr<GpuBitmapTexture> texture_;
    BitmapTextureRenderer* renderer_ = nullptr;
    GuardedField<uint8_t*> buffer_{nullptr};
    GuardedField<uint8_t*> bits_{nullptr};
    std::unique_ptr<BitmapColorTable> colorTable_;
    GuardedField<uint32_t> format_{0};
    GuardedField<int32_t> width_{0};
    GuardedField<int32_t> height_{0};
    GuardedField<int32_t> rowBytes_{0};
    int32_t lockCount_ = 0;
    int32_t pinCount_ = 0;
    std::unique_ptr<BitmapCacheItem> cacheItem_;
    SBitmapCore* parentLevel_ = nullptr;
    ImageRecord record_;
    PixelSource* pixelSource_ = nullptr;
    ReadPixelProc readPixelProc_;
    std::unique_ptr<SBitmapCore> reducedLevel_;
    SharedImageRef* sharedRef_ = nullptr;
};

// Counters shared with the video and URL code: one atomic step, answering the new value.
inline int32_t atomicIncrement32(int32_t& counter) { return std::atomic_ref<int32_t>(counter).fetch_add(1) + 1; }
inline int32_t atomicDecrement32(int32_t& counter) { return std::atomic_ref<int32_t>(counter).fetch_sub(1) - 1; }

// The read procedure of a format for a store of the given size (the empty-store procedure when either
// side is 0).
[[nodiscard]] ReadPixelProc readPixelProcFor(uint32_t format, int32_t width, int32_t height);

}  // namespace lumio
