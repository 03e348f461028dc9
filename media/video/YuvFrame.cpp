/*
 * Keeps a copy of a codec instance's picture and converts it to RGB on request. copyFrom takes the
 * planes into a single block, reusing it when the layout still fits, while setColourSpace decides
 * which converter is built when one is first needed. format_ marks a usable picture: it leaves
 * kEmpty only after Y, U and V were copied, and convertInto refuses an empty frame.
 */
#include "media/video/YuvFrame.h"

#include <cstring>
#include <new>

#include "media/video/VideoCodecInstance.h"

namespace lumio {

namespace {

// Rounds up, so that an odd last luma row has chroma too: 5 rows need 3.
int32_t chromaRows(int32_t height) { return (height + 1) / 2; }

}  // namespace

YuvFrame::~YuvFrame() = default;

void YuvFrame::freeStorage() {
    if (storage_ != nullptr) {
        storage_.reset();
        alignment_ = 0;
    }
    block_ = PlaneBlock{};
}

bool YuvFrame::allocate(int32_t yStride, int32_t chromaStride, int32_t alphaStride, int32_t alignment) {
    // Height times stride is worked out in 64 bits, because the product of two int32_t values can
    // pass the INT32_MAX limit tested below.
    const int64_t lumaBytes = int64_t(height_) * yStride;
    const int64_t alphaBytes = int64_t(height_) * alphaStride;
    const int64_t chromaBytes = int64_t(chromaRows(height_)) * chromaStride;
    const int64_t padding = alignment > 0 ? alignment - 1 : 0;
    const int64_t total = padding + lumaBytes + alphaBytes + 2 * chromaBytes;
    if (yStride < 0 || chromaStride < 0 || alphaStride < 0 || total <= 0 || total > INT32_MAX) {
        freeStorage();
        lockCount_ = 0;
        format_ = kEmpty;
        return false;
    }
    storage_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(total)]);
    if (storage_ == nullptr) {
        freeStorage();
        lockCount_ = 0;
        format_ = kEmpty;
        return false;
    }
    uint8_t* start = storage_.get();
    if (alignment > 1) {
        const auto address = reinterpret_cast<uintptr_t>(start);
        // The outer modulo keeps an aligned address in place: with alignment 4, a remainder of 3
        // moves the start by 1 and a remainder of 0 by 0, not 4. The move never exceeds alignment
        // - 1, the padding counted in total.
        start += (alignment - address % alignment) % alignment;
    }
    // With height 5 and strides 16 and 8, luma takes 80 bytes and each chroma plane 24, so U
    // starts at 80 and V at 104. Only the start of Y is rounded up.
    block_.planes[VideoCodecInstance::kY] = start;
    block_.planes[VideoCodecInstance::kU] = start + lumaBytes;
    block_.planes[VideoCodecInstance::kV] = start + lumaBytes + chromaBytes;
    if (alphaBytes != 0) block_.planes[VideoCodecInstance::kA] = start + lumaBytes + 2 * chromaBytes;
    block_.strides[VideoCodecInstance::kY] = yStride;
    block_.strides[VideoCodecInstance::kU] = chromaStride;
    block_.strides[VideoCodecInstance::kV] = chromaStride;
    block_.strides[VideoCodecInstance::kA] = alphaStride;
    alignment_ = alignment;
    return true;
}

// The width is not compared, since plane sizes come from strides and height alone; a picture that
// differs only in width reuses the block.
bool YuvFrame::storageFits(const VideoCodecInstance& instance, int32_t oldHeight) const {
    const int32_t* strides = block_.strides;
    return storage_ != nullptr && instance.yStride == strides[VideoCodecInstance::kY] &&
           instance.chromaStride == strides[VideoCodecInstance::kU] &&
           strides[VideoCodecInstance::kU] == strides[VideoCodecInstance::kV] && oldHeight == height_ &&
           instance.alphaStride == strides[VideoCodecInstance::kA];
}

void YuvFrame::copyFrom(const VideoCodecInstance& instance, int32_t width, int32_t height) {
    // Saved before height_ is overwritten, because storageFits needs the height the block was made
    // for.
    const int32_t oldHeight = height_;
    width_ = width != 0 ? width : instance.width;
    height_ = height != 0 ? height : instance.height;
    if (!storageFits(instance, oldHeight)) {
        freeStorage();
        lockCount_ = 0;
        format_ = kEmpty;
        if (width_ <= 0 || height_ <= 0) return;
        if (!allocate(instance.yStride, instance.chromaStride, instance.alphaStride, kCopyAlignment)) return;
    }
    // The copy covers the rows the picture has, at the instance's strides; U and V share the U stride.
    const size_t lumaBytes = size_t(height_) * instance.yStride;
    const size_t chromaBytes = size_t(chromaRows(height_)) * block_.strides[VideoCodecInstance::kU];
    const size_t alphaBytes = size_t(height_) * instance.alphaStride;
    if (instance.planes[VideoCodecInstance::kY] == nullptr || instance.planes[VideoCodecInstance::kU] == nullptr ||
        instance.planes[VideoCodecInstance::kV] == nullptr)
        return;
    std::memcpy(block_.planes[VideoCodecInstance::kY], instance.planes[VideoCodecInstance::kY], lumaBytes);
    std::memcpy(block_.planes[VideoCodecInstance::kU], instance.planes[VideoCodecInstance::kU], chromaBytes);
    std::memcpy(block_.planes[VideoCodecInstance::kV], instance.planes[VideoCodecInstance::kV], chromaBytes);
    format_ = instance.alphaStride != 0 ? kYuv420WithAlpha : kYuv420;
    if (alphaBytes != 0 && instance.planes[VideoCodecInstance::kA] != nullptr) {
        std::memcpy(block_.planes[VideoCodecInstance::kA], instance.planes[VideoCodecInstance::kA], alphaBytes);
    }
}

void YuvFrame::setColourSpace(int32_t space, int32_t fullRange) {
    // The converter's unbuilt state is matrix -1 with limited range, for which rebuild returns
    // early, so -1 must not be passed on to it.
    if (space == -1) space = 0;
    if (space == colourSpace_ && fullRange == fullRange_) return;
    converter_.reset();
    colourSpace_ = space;
    fullRange_ = fullRange;
}

YuvToRgbConverter* YuvFrame::conversionTable() {
    // A failed creation leaves converter_ null, so the next call tries again.
    if (converter_ == nullptr) converter_ = YuvToRgbConverter::create(colourSpace_, fullRange_ != 0);
    return converter_.get();
}

bool YuvFrame::convertInto(const VideoImage& image) {
    YuvToRgbConverter* converter = conversionTable();
    if (format_ == kEmpty || converter == nullptr || image.width < width_ || image.height < height_) return false;
    const uint8_t* const planes[4] = {block_.planes[0], block_.planes[1], block_.planes[2], block_.planes[3]};
    // One chroma stride serves both U and V, as allocate gives them the same one.
    convertYuvToImage(*converter, width_, height_, planes, block_.strides[0], block_.strides[1], block_.strides[3],
                      image);
    return true;
}

YuvFrame::PlaneBlock* YuvFrame::lockPlanes() {
    ++lockCount_;
    // The reader gets the frame's own block rather than a copy, so a later copyFrom or freeStorage
    // changes what it sees.
    return &block_;
}

}  // namespace lumio
