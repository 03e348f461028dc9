/*
 * Tracks which mip levels of 2D and cube textures still lack contents, and keeps each texture's
 * memory booking in step with the owning context. A set bit in a level mask means that level is
 * missing: resetLevels sets the bits, uploads and rendering clear them, and updateStreamingBase
 * follows each time so that the base matches the mask. Rectangle textures replace the mask with
 * one flag, and video textures hold a pending frame instead.
 */
#include "render/stage3d/TextureResources.h"

#include "render/stage3d/Context3DCore.h"

#include <bit>
#include <utility>

namespace lumio {

// OR-ing the sides keeps the highest bit of the largest one: 256 x 64 gives 320, which is 9 bits
// long, for the 9 levels from 256 down to 1.
uint32_t mipLevelCount(uint32_t width, uint32_t height, uint32_t extra) {
    return static_cast<uint32_t>(std::bit_width(width | height | extra));
}

// Every level of a size: one bit per level from the base down to 1 x 1.
static uint32_t allTextureLevelsOf(uint32_t width, uint32_t height) {
    const uint32_t levels = mipLevelCount(width, height, 0);
    // Shifting a 32-bit value by 32 is undefined, so that case gets the full mask directly. 9
    // levels give 0x1FF.
    return levels >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << levels) - 1;
}

// ---- Shared texture state ----------------------------------------------------------------------------

TextureResourceBase::TextureResourceBase(Context3DCore* owner, uint32_t width, uint32_t height, uint32_t format,
                                         bool optimizeForRenderToTexture, uint32_t streamingLevels)
    : Context3DResource(owner),
      width_(width),
      height_(height),
      storageFormat_(format),
      declaredFormat_(format),
      optimizeForRenderToTexture_(optimizeForRenderToTexture),
      streamingLevels_(streamingLevels) {}

uint32_t TextureResourceBase::maxTextureSize() const {
    return owner() != nullptr ? static_cast<uint32_t>(owner()->maxTextureSize()) : 2048;
}

// The base is the first level from which all smaller ones are defined. With 3 streaming levels,
// mask 0b0011 gives 2 and mask 0 gives 0, but 0b1000 gives -1 because level 3 may not be missing.
void TextureResourceBase::updateStreamingBase(uint32_t mask) {
    if (streamingLevels_ == 0) {
        streamingBase_ = 0;
    } else if (streamingLevels_ < 32 && (mask >> streamingLevels_) != 0) {
        streamingBase_ = -1;
    } else {
        streamingBase_ = static_cast<int32_t>(std::bit_width(mask));
    }
}

bool TextureResourceBase::isComplete(bool baseLevelOnly) const {
    if (baseLevelOnly) return (missingLevels_ & 1) == 0;
    // Levels below the streaming count may be absent: with 2 streaming levels, mask 0b0011 is
    // complete and 0b0100 is not. The test for 32 comes first to keep the shift within range.
    return streamingLevels_ >= 32 || (missingLevels_ >> streamingLevels_) == 0;
}

// Only the storage format changes here. The declared format stays, and setBooking picks the
// compressed sub-counter from that one.
void TextureResourceBase::setCompressedKind(uint32_t kind) {
    compressedKind_ = kind;
    // Decoded in software: the plain format of the same colour space.
    if (kind == 0) storageFormat_ = textureFormatInfo(storageFormat_).linearFormat == storageFormat_ ? 1 : 11;
}

void TextureResourceBase::setBooking(uint64_t bytes) {
    bookedBytes_ = bytes;
    // The kind is stored because the base destructor releases the booking, and by then the virtual
    // kind() of the derived class can no longer be reached.
    bookedKind_ = kind();
    compressedSubKind_ = Context3DCore::compressedSubKind(bookedKind_, declaredFormat_);
}

void TextureResourceBase::bookSecondTexture(uint64_t bytes) {
    // Needs setBooking first: without booked bytes nothing would give the second amount back.
    if (bookedBytes_ == 0 || secondTextureBytes_ != 0) return;
    Context3DCore* core = owner();
    if (core == nullptr) return;
    secondTextureBytes_ = bytes;
    core->changeBookedMemory(bookedKind_, static_cast<int64_t>(bytes));
}

void TextureResourceBase::releaseTextureBooking() {
    if (bookedBytes_ == 0) return;
    if (Context3DCore* core = owner()) {
        // The second texture's bytes were added as a plain memory change, so they leave the same
        // way, apart from the booking itself.
        core->changeBookedMemory(bookedKind_, -static_cast<int64_t>(std::exchange(secondTextureBytes_, 0)));
        core->releaseResourceBooking(bookedKind_, bookedBytes_);
        if (compressedSubKind_ >= 0) core->unbookCompressed(static_cast<uint32_t>(compressedSubKind_), bookedBytes_);
    }
    // Zero marks the booking as returned, also when there was no owner left to tell.
    bookedBytes_ = 0;
}

// ---- 2D textures ---------------------------------------------------------------------------------------

TextureResource::TextureResource(Context3DCore* owner, uint32_t width, uint32_t height, uint32_t format,
                                 bool optimizeForRenderToTexture, uint32_t streamingLevels)
    : TextureResourceBase(owner, width, height, format, optimizeForRenderToTexture, streamingLevels) {}

void TextureResource::resetLevels() {
    setMissingLevels(allTextureLevelsOf(width_, height_));
    updateStreamingBase(missingLevels());
}

void TextureResource::levelUploaded() {
    // Clears one bit, so level 2 turns 0x1FF into 0x1FB. A level of 32 or more has no bit and is
    // ignored.
    if (uploadLevel < 32) setMissingLevels(missingLevels() & ~(uint32_t{1} << uploadLevel));
    updateStreamingBase(missingLevels());
}

// Rendering counts as defining every level, whichever surface is passed.
void TextureResource::markRendered(uint32_t) {
    setMissingLevels(0);
    updateStreamingBase(0);
}

bool TextureResource::fitsDevice() const {
    const uint32_t limit = maxTextureSize();
    return width_ != 0 && height_ != 0 && width_ <= limit && height_ <= limit && formatValid();
}

// ---- Cube textures -------------------------------------------------------------------------------------

CubeTextureResource::CubeTextureResource(Context3DCore* owner, uint32_t size, uint32_t format,
                                         bool optimizeForRenderToTexture, uint32_t streamingLevels)
    : TextureResourceBase(owner, size, size, format, optimizeForRenderToTexture, streamingLevels) {}

// A level is missing from the cube while at least one face lacks it: faces at 0b110 and 0b001
// combine to 0b111.
void CubeTextureResource::recomputeMissingLevels() {
    uint32_t all = 0;
    for (const uint32_t face : faceMissing_) all |= face;
    setMissingLevels(all);
}

void CubeTextureResource::resetLevels() {
    faceMissing_.fill(allTextureLevelsOf(width_, width_));
    recomputeMissingLevels();
    updateStreamingBase(missingLevels());
}

void CubeTextureResource::levelUploaded() {
    // A face or level out of range leaves the masks as they are.
    if (uploadFace < faceMissing_.size() && uploadLevel < 32) faceMissing_[uploadFace] &= ~(uint32_t{1} << uploadLevel);
    recomputeMissingLevels();
    updateStreamingBase(missingLevels());
}

// The surface number is the face index. Only that face becomes defined, so the cube can stay
// incomplete until the others are too.
void CubeTextureResource::markRendered(uint32_t surface) {
    if (surface > 5) return;
    faceMissing_[surface] = 0;
    recomputeMissingLevels();
    updateStreamingBase(missingLevels());
}

bool CubeTextureResource::fitsDevice() const { return width_ >= 1 && width_ <= 1024 && formatValid(); }

// ---- Rectangle textures ------------------------------------------------------------------------------

RectangleTextureResource::RectangleTextureResource(Context3DCore* owner, uint32_t width, uint32_t height,
                                                   uint32_t format, bool optimizeForRenderToTexture)
    : TextureResourceBase(owner, width, height, format, optimizeForRenderToTexture, 0) {}

bool RectangleTextureResource::isComplete(bool) const { return !notUploaded; }

void RectangleTextureResource::markRendered(uint32_t) { notUploaded = false; }

// Does nothing, so the storage format is never switched, in line with compressedKind() answering
// 0.
void RectangleTextureResource::setCompressedKind(uint32_t) {}

bool RectangleTextureResource::fitsDevice() const {
    const uint32_t textureLimit = maxTextureSize();
    const auto backBufferLimit =
        static_cast<uint32_t>(owner() != nullptr ? owner()->maxBackBufferSize() : 2048);
    // Each side is tested by itself and may meet either limit: with a texture limit of 2048 and a
    // back buffer limit of 4096, 4096 x 512 passes.
    const auto fits = [&](uint32_t side) { return side != 0 && (side <= textureLimit || side <= backBufferLimit); };
    return fits(width_) && fits(height_) && formatValid() && storageFormat_ != 6 && storageFormat_ != 8;
}

// ---- Video textures ----------------------------------------------------------------------------------

VideoTextureResource::VideoTextureResource(Context3DCore* owner) : TextureResourceBase(owner, 0, 0, 1, false, 0) {}

void VideoTextureResource::orphan() {
    // The base class goes first, so the feed hears of it when the texture is already orphaned.
    TextureResourceBase::orphan();
    if (feed_ != nullptr) feed_->videoTextureOrphaned();
}

bool VideoTextureResource::setFrameSize(uint32_t width, uint32_t height) {
    frameWidth_ = width;
    frameHeight_ = height;
    return true;
}

bool VideoTextureResource::latchFrame(bool&) { return true; }

uint32_t* VideoTextureResource::framePixelsFor(uint32_t width, uint32_t height) {
    (void)setFrameSize(width, height);
    // Resizing can move the buffer, so a pointer from an earlier call must not be kept.
    framePixels_.resize(std::size_t{width} * height);
    // The frame is marked pending before the caller has written its pixels, so frameLock has to
    // stay held until the writing is done.
    framePending_ = true;
    frameDirty = true;
    return framePixels_.data();
}

void VideoTextureResource::setFrameConversion(const VideoFrameConversion* conversion, uint32_t mode, float factor) {
    // The conversion is copied, so the caller's object need not outlive the call. Null resets it
    // to zeros, while mode and factor are still taken.
    conversion_ = conversion != nullptr ? *conversion : VideoFrameConversion{};
    conversionMode_ = mode;
    conversionFactor_ = factor;
}

}  // namespace lumio
