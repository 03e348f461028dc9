#pragma once

#include <cstdint>
#include <memory>

#include "media/video/YuvToRgbConverter.h"

namespace lumio {

class VideoCodecInstance;
struct VideoImage;

// A decoded 4:2:0 picture that outlives the codec's next decode: a copy of a codec instance's planes
// in one storage block of the frame's own, with the colour space it is shown in. The bitmap layer
// locks the planes and converts them through the frame's converter.
class YuvFrame {
public:
    enum Format : int32_t {
        kEmpty = 0,
        kYuv420 = 1,
        kYuv420WithAlpha = 2,
    };
    // The plane pointers (Y, U, V, A) followed by their strides, as lockPlanes hands them out.
    struct PlaneBlock {
        uint8_t* planes[4] = {};
        int32_t strides[4] = {};
    };
    // The alignment of the storage copyFrom allocates.
    static constexpr int32_t kCopyAlignment = 4;

    YuvFrame() = default;
    ~YuvFrame();
    YuvFrame(const YuvFrame&) = delete;
    YuvFrame& operator=(const YuvFrame&) = delete;

    // Frees the owned storage (when there is one) and forgets the planes and strides.
    void freeStorage();
    // One block for all planes: Y first, at the block's start rounded up to the alignment, then U, V
    // and, when height x alphaStride is not 0, A. False, with the frame left empty, when the block
    // cannot be had.
    [[nodiscard]] bool allocate(int32_t yStride, int32_t chromaStride, int32_t alphaStride, int32_t alignment);
    // Copies the instance's current picture; a width or height of 0 takes the instance's. The
    // storage is kept when the strides and height match the last copy's, else made anew; a failed
    // allocation leaves the frame empty.
    void copyFrom(const VideoCodecInstance& instance, int32_t width, int32_t height);
    // A space of -1 counts as BT.601; a change drops the converter, which the next use rebuilds.
    void setColourSpace(int32_t space, int32_t fullRange);
    // The converter of the frame's colour space and range, made on first use; null without memory.
    [[nodiscard]] YuvToRgbConverter* conversionTable();
    // The picture into the image through the frame's converter (premultiplied with an alpha plane);
    // false when there is no picture, no converter or the image is smaller.
    bool convertInto(const VideoImage& image);
    // The planes and strides, for a reader that holds the frame locked.
    [[nodiscard]] PlaneBlock* lockPlanes();

    [[nodiscard]] int32_t lockCount() const { return lockCount_; }
    [[nodiscard]] int32_t width() const { return width_; }
    [[nodiscard]] int32_t height() const { return height_; }
    [[nodiscard]] int32_t alignment() const { return alignment_; }
    [[nodiscard]] Format format() const { return format_; }
    [[nodiscard]] bool ownsStorage() const { return storage_ != nullptr; }
    [[nodiscard]] int32_t colourSpace() const { return colourSpace_; }
    [[nodiscard]] int32_t fullRange() const { return fullRange_; }
    [[nodiscard]] const PlaneBlock& planes() const { return block_; }

private:
    [[nodiscard]] bool storageFits(const VideoCodecInstance& instance, int32_t oldHeight) const;

    int32_t lockCount_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t alignment_ = 0;
    PlaneBlock block_;
    std::unique_ptr<YuvToRgbConverter> converter_;
    Format format_ = kEmpty;
    int32_t colourSpace_ = 0;
    int32_t fullRange_ = 0;
    std::unique_ptr<uint8_t[]> storage_;  // the unaligned start of the planes' block
};

}  // namespace lumio
