#pragma once

#include "render/stage3d/Context3DResource.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace lumio {

// One upload of pixel rows into the texture's current level (and face).
struct TextureUploadSource {
    const uint8_t* data = nullptr;
    uint32_t rowBytes = 0;
    uint32_t sourceFormat = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    bool flipRows = false;
};

// A thread that writes a texture's pixels with a GPU context of its own (an asynchronous upload).
class TextureUploadWorker {
public:
    virtual ~TextureUploadWorker() = default;
    // Returns once the worker no longer touches the texture.
    virtual void waitUntilDone() = 0;
};

// What every texture kind shares: formats, booking, streaming and the render-to-texture marks.
class TextureResourceBase : public Context3DResource {
public:
    TextureResourceBase(Context3DCore* owner, uint32_t width, uint32_t height, uint32_t format,
                        bool optimizeForRenderToTexture, uint32_t streamingLevels);

    // Hooks the back end fills in where it must; nothing in the core classes.
    virtual void willSample() {}
    virtual void didSample() {}
    // Writes the current level (and face) from memory (back end).
    [[nodiscard]] virtual bool uploadFromMemory(const TextureUploadSource& source, bool alreadyGuarded) = 0;
    // Uploads from a worker thread whose own GPU context, sharing this texture's, is current. The main
    // thread prepares (makes the storage, marks the current level defined); the worker writes the
    // pixels without a guard or the context's state shadow and waits for the GPU before it returns, so
    // the main context never samples a half-written level. Kinds without worker uploads refuse.
    [[nodiscard]] virtual bool prepareWorkerUpload() { return false; }
    [[nodiscard]] virtual bool uploadOnWorker(const TextureUploadSource& source) { return (void)source, false; }
    // The worker writing the texture now (null when none): its context waits for it before the
    // texture loses its GPU storage.
    void setUploadWorker(TextureUploadWorker* worker) { uploadWorker_ = worker; }
    void waitForWriters() override {
        if (uploadWorker_ != nullptr) uploadWorker_->waitUntilDone();
    }
    // Whether the defined levels suffice: the base level alone, or every level below the streaming
    // levels.
    [[nodiscard]] virtual bool isComplete(bool baseLevelOnly) const;
    // The surface rendered into now has defined contents.
    virtual void markRendered(uint32_t surface) = 0;
    virtual void setCompressedKind(uint32_t kind);
    // Compressed data decoded in software into plain bgra, whatever the colour space (the software
    // fallback of cube textures, which keep no sRGB storage for it).
    void storeAsPlainBgra() { storageFormat_ = 1; }
    [[nodiscard]] virtual uint32_t compressedKind() const { return compressedKind_; }
    // Creates the GPU storage when it does not exist yet (back end).
    [[nodiscard]] virtual bool ensureCreated(bool forRenderTarget, bool alreadyGuarded) = 0;
    // Whether the GPU storage exists (back end; none in the core classes).
    [[nodiscard]] virtual bool gpuStorageExists() const { return false; }
    [[nodiscard]] virtual bool fitsDevice() const = 0;

    [[nodiscard]] uint32_t width() const { return width_; }
    [[nodiscard]] uint32_t height() const { return height_; }
    [[nodiscard]] uint32_t storageFormat() const { return storageFormat_; }
    [[nodiscard]] uint32_t declaredFormat() const { return declaredFormat_; }
    [[nodiscard]] bool optimizeForRenderToTexture() const { return optimizeForRenderToTexture_; }
    [[nodiscard]] uint32_t streamingLevels() const { return streamingLevels_; }
    [[nodiscard]] int32_t streamingBase() const { return streamingBase_; }
    [[nodiscard]] uint32_t missingLevels() const { return missingLevels_; }

    // Returns the booking to the owner.
    ~TextureResourceBase() override { releaseTextureBooking(); }

    // Booking: the bytes booked when the texture was made, under its kind and (for compressed
    // formats) a compressed sub-counter.
    void setBooking(uint64_t bytes);
    [[nodiscard]] uint64_t bookedBytes() const { return bookedBytes_; }
    // Returns the booked bytes to the owner's counters, once.
    void releaseTextureBooking();
    // A second texture the GPU keeps beside the one the format books (an alpha texture of its own),
    // counted with the texture's booking once, whatever storage is made again.
    void bookSecondTexture(uint64_t bytes);
    [[nodiscard]] uint64_t secondTextureBytes() const { return secondTextureBytes_; }

    // Render-to-texture marks that clears set (every clear while bound) and the draw-time checks read.
    bool everCleared = false;
    bool clearedSinceRender = false;
    int32_t firstSampler = -1;  // draw-time marker of the first sampler binding this texture

    // streamingLevels 0: base 0; a missing level at or above the streaming levels: -1; else the
    // bit length of the mask.
    void updateStreamingBase(uint32_t mask);

protected:
    [[nodiscard]] bool formatValid() const { return isTextureFormat(storageFormat_); }
    [[nodiscard]] uint32_t maxTextureSize() const;
    void setMissingLevels(uint32_t mask) { missingLevels_ = mask; }

    uint32_t width_;
    uint32_t height_;
    uint32_t storageFormat_;

private:
    TextureUploadWorker* uploadWorker_ = nullptr;
    uint32_t declaredFormat_;
    bool optimizeForRenderToTexture_;
    uint32_t streamingLevels_;
    int32_t streamingBase_ = 0;
    uint32_t missingLevels_ = 0;
    uint32_t compressedKind_ = 0;
    uint64_t bookedBytes_ = 0;
    ResourceKind bookedKind_ = ResourceKind::None;
    int32_t compressedSubKind_ = -1;
    uint64_t secondTextureBytes_ = 0;
};

// A 2D texture with its mip levels.
class TextureResource : public TextureResourceBase {
public:
    TextureResource(Context3DCore* owner, uint32_t width, uint32_t height, uint32_t format,
                    bool optimizeForRenderToTexture, uint32_t streamingLevels);

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::Texture; }
    [[nodiscard]] bool isValid() const override { return width_ != 0 && height_ != 0 && formatValid(); }
    void markRendered(uint32_t surface) override;
    [[nodiscard]] bool fitsDevice() const override;

    // Every level of the size becomes missing.
    void resetLevels();
    // The level an upload writes is defined from now on.
    void levelUploaded();

    uint32_t uploadLevel = 0;
    bool mipmapsDirty = false;
};

// A cube texture: six faces of one size (kept in width), each with its own level mask.
class CubeTextureResource : public TextureResourceBase {
public:
    CubeTextureResource(Context3DCore* owner, uint32_t size, uint32_t format, bool optimizeForRenderToTexture,
                        uint32_t streamingLevels);

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::CubeTexture; }
    [[nodiscard]] bool isValid() const override { return width_ != 0 && formatValid(); }
    void markRendered(uint32_t surface) override;
    [[nodiscard]] bool fitsDevice() const override;

    void resetLevels();
    void levelUploaded();
    [[nodiscard]] uint32_t faceMissingLevels(uint32_t face) const { return faceMissing_[face]; }

    uint32_t uploadLevel = 0;
    uint32_t uploadFace = 0;
    uint32_t facesDirty = 0;  // bit per face: regenerate mip levels before sampling

private:
    void recomputeMissingLevels();

    std::array<uint32_t, 6> faceMissing_{};
};

// A rectangle texture: one level, no mip maps, never compressed.
class RectangleTextureResource : public TextureResourceBase {
public:
    RectangleTextureResource(Context3DCore* owner, uint32_t width, uint32_t height, uint32_t format,
                             bool optimizeForRenderToTexture);

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::RectangleTexture; }
    [[nodiscard]] bool isValid() const override { return width_ != 0 && height_ != 0 && formatValid(); }
    [[nodiscard]] bool isComplete(bool baseLevelOnly) const override;
    void markRendered(uint32_t surface) override;
    void setCompressedKind(uint32_t kind) override;
    [[nodiscard]] uint32_t compressedKind() const override { return 0; }
    [[nodiscard]] bool fitsDevice() const override;

    bool notUploaded = true;
};

// The colour conversion of a video frame: 8 floats and a 32-bit value.
struct VideoFrameConversion {
    std::array<float, 8> coefficients{};
    uint32_t value = 0;
};

// What feeds a video texture: told on the main thread when the texture loses its context (dispose or
// loss), so that it stops delivering frames nobody will draw.
class VideoTextureFeed {
public:
    virtual void videoTextureOrphaned() = 0;

protected:
    ~VideoTextureFeed() = default;
};

// A video texture: frames come from the video pipeline, which takes `frameLock` around its calls.
class VideoTextureResource : public TextureResourceBase {
public:
    explicit VideoTextureResource(Context3DCore* owner);

    void orphan() override;
    void setFeed(VideoTextureFeed* feed) { feed_ = feed; }

    [[nodiscard]] ResourceKind kind() const override { return ResourceKind::VideoTexture; }
    [[nodiscard]] bool isValid() const override { return formatValid(); }
    [[nodiscard]] bool isComplete(bool) const override { return true; }
    void markRendered(uint32_t) override {}
    // In the place of the other kinds' fitsDevice: stores the frame size.
    [[nodiscard]] virtual bool setFrameSize(uint32_t width, uint32_t height);
    [[nodiscard]] bool fitsDevice() const override { return true; }
    // Latches the next frame before a draw (back end); true when nothing went wrong.
    virtual bool latchFrame(bool& stateChanged);
    void setFrameConversion(const VideoFrameConversion* conversion, uint32_t mode, float factor);

    [[nodiscard]] uint32_t frameWidth() const { return frameWidth_; }
    [[nodiscard]] uint32_t frameHeight() const { return frameHeight_; }
    [[nodiscard]] const VideoFrameConversion& frameConversion() const { return conversion_; }
    [[nodiscard]] uint32_t conversionMode() const { return conversionMode_; }
    [[nodiscard]] float conversionFactor() const { return conversionFactor_; }

    // A source that hands over pixels (a camera) writes its newest frame, under frameLock, into the
    // buffer this returns: width x height 0xAARRGGBB words, top row first, which the back end uploads
    // at the next draw. The buffer is kept from frame to frame.
    [[nodiscard]] uint32_t* framePixelsFor(uint32_t width, uint32_t height);
    [[nodiscard]] bool framePending() const { return framePending_; }

    bool frameDirty = true;
    std::mutex frameLock;

protected:
    // The pending frame (read under frameLock), marked as taken once it is uploaded.
    [[nodiscard]] const std::vector<uint32_t>& pendingFramePixels() const { return framePixels_; }
    void frameTaken() { framePending_ = false; }

private:
    uint32_t frameWidth_ = 0;
    uint32_t frameHeight_ = 0;
    VideoFrameConversion conversion_;
    uint32_t conversionMode_ = 5;
    float conversionFactor_ = 0.0f;
    std::vector<uint32_t> framePixels_;
    bool framePending_ = false;
    VideoTextureFeed* feed_ = nullptr;
};

// The number of mip levels of a size: the bit length of (width | height | extra).
[[nodiscard]] uint32_t mipLevelCount(uint32_t width, uint32_t height, uint32_t extra);

}  // namespace lumio
