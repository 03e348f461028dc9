#pragma once

#include <cstdint>

namespace lumio {

class BitmapSurface;
class MediaFilter;
class YuvFrame;
class YuvUploadTarget;

// A decoded picture as it leaves a video decoder: where its pixels are (a YUV frame copy, planes
// uploaded to a GPU target, or the 32-bit surface of a decoder that draws RGB), its colour space and
// display size. All zero means empty.
struct VideoPicture {
    int32_t timestamp = 0;  // of the sample that produced the picture (ms)
    YuvFrame* frame = nullptr;
    YuvUploadTarget* uploadTarget = nullptr;
    BitmapSurface* surface = nullptr;
    int32_t colourSpace = 0;  // 0 BT.601, 1 BT.709, 2 SMPTE 240M, 3 FCC
    bool fullRange = false;
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    // The filter that produced it, recorded by the host that pulled it; not content.
    MediaFilter* owner = nullptr;

    [[nodiscard]] bool hasContent() const { return frame != nullptr || uploadTarget != nullptr || surface != nullptr; }
};

// A GPU target the decoded planes can be uploaded into (a video texture or stage-video plane).
class YuvUploadTarget {
public:
    virtual ~YuvUploadTarget() = default;
    // Whether it can read planes of these strides (the alpha stride 0 without alpha).
    [[nodiscard]] virtual bool acceptsStrides(int32_t yStride, int32_t chromaStride, int32_t alphaStride) = 0;
    // rows luma rows from firstRow of the Y, U, V and A planes (A null without alpha).
    virtual void uploadPlanes(const uint8_t* const planes[4], int32_t firstRow, int32_t rows, int32_t yStride,
                              int32_t chromaStride, int32_t alphaStride) = 0;
    virtual void endUpload() = 0;
};

}  // namespace lumio
