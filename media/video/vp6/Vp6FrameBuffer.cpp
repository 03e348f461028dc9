/*
 * Lays out the planes of one picture in a single allocation and keeps the border around them
 * filled. allocate derives the strides and plane pointers that extendBorders and copyPicture work
 * from; a null y makes both of those return without touching memory. A plain copy moves only the
 * visible samples, so copyPicture finishes by rebuilding the border of its destination.
 */
#include "media/video/vp6/Vp6FrameBuffer.h"

#include <cstring>
#include <new>

namespace lumio {

namespace {

constexpr std::align_val_t kAlignment{32};

int32_t roundUp16(int32_t value) { return (value + 15) & ~15; }

// Fills the border around one plane of width x height samples at `origin` from its edge samples.
void extendPlane(uint8_t* origin, int32_t stride, int32_t width, int32_t height, int32_t border) {
    // The sides are filled first because the rows copied above and below are whole bordered lines;
    // in this order the corners receive the corner samples.
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = origin + ptrdiff_t{row} * stride;
        std::memset(line - border, line[0], size_t(border));
        std::memset(line + width, line[width - 1], size_t(border));
    }
    const uint8_t* first = origin - border;
    const uint8_t* last = origin + ptrdiff_t{height - 1} * stride - border;
    const size_t lineBytes = size_t(width) + 2 * size_t(border);
    for (int32_t row = 1; row <= border; ++row) {
        std::memcpy(origin - ptrdiff_t{row} * stride - border, first, lineBytes);
        std::memcpy(origin + ptrdiff_t{height - 1 + row} * stride - border, last, lineBytes);
    }
}

void copyPlane(const uint8_t* from, int32_t fromStride, uint8_t* to, int32_t toStride, int32_t width, int32_t height) {
    for (int32_t row = 0; row < height; ++row) {
        std::memcpy(to + ptrdiff_t{row} * toStride, from + ptrdiff_t{row} * fromStride, size_t(width));
    }
}

}  // namespace

// The memory comes from the aligned operator new[], so it must go back through the matching
// aligned form with the same alignment.
void Vp6FrameBuffer::AlignedFree::operator()(uint8_t* p) const { ::operator delete[](p, kAlignment); }

int32_t Vp6FrameBuffer::allocate(int32_t pictureWidth, int32_t pictureHeight, int32_t pictureBorder, bool lumaOnly) {
    // The old planes are released before the new request, so a failed allocation doesn't leave the
    // previous picture available.
    base_.reset();
    allocationSize_ = 0;
    width = pictureWidth;
    height = pictureHeight;
    border = pictureBorder;
    yStride = roundUp16(width + 2 * border);
    chromaWidth = width / 2;
    chromaHeight = height / 2;
    // Half the luma border on both sides adds up to one full `border`. For width 176 and border 48
    // this is 136, rounded up to 144, while the luma stride is 272.
    chromaStride = roundUp16(border + width / 2);
    const size_t lumaBytes = size_t(yStride) * size_t(height + 2 * border);
    const size_t chromaBytes = lumaOnly ? 0 : size_t(chromaStride) * size_t(chromaHeight + border);
    const size_t total = lumaBytes + 2 * chromaBytes + size_t(yStride);
    uint8_t* memory = static_cast<uint8_t*>(::operator new[](total, kAlignment, std::nothrow));
    if (memory == nullptr) {
        y = u = v = nullptr;
        width = height = 0;
        return -1;
    }
    base_.reset(memory);
    allocationSize_ = total;
    y = memory + ptrdiff_t{border} * yStride + border;
    const ptrdiff_t chromaOrigin = ptrdiff_t{border / 2} * chromaStride + border / 2;
    u = lumaOnly ? nullptr : memory + lumaBytes + chromaOrigin;
    v = lumaOnly ? nullptr : memory + lumaBytes + chromaBytes + chromaOrigin;
    return 0;
}

void Vp6FrameBuffer::extendBorders(bool lumaOnly) {
    if (y == nullptr || width == 0 || height == 0) return;
    extendPlane(y, yStride, width, height, border);
    if (lumaOnly || u == nullptr) return;
    extendPlane(u, chromaStride, chromaWidth, chromaHeight, border / 2);
    extendPlane(v, chromaStride, chromaWidth, chromaHeight, border / 2);
}

void Vp6FrameBuffer::copyPicture(Vp6FrameBuffer& to, bool lumaOnly) const {
    if (y == nullptr || to.y == nullptr) return;
    // The size comes from the source, so `to` must have been allocated at least as large.
    copyPlane(y, yStride, to.y, to.yStride, width, height);
    if (!lumaOnly && u != nullptr && to.u != nullptr) {
        copyPlane(u, chromaStride, to.u, to.chromaStride, chromaWidth, chromaHeight);
        copyPlane(v, chromaStride, to.v, to.chromaStride, chromaWidth, chromaHeight);
    }
    to.extendBorders(lumaOnly);
}

}  // namespace lumio
