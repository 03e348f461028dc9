#pragma once

#include <cstdint>
#include <memory>

namespace lumio {

// One decoded picture with a border of replicated edge samples on every side, wide enough that motion
// compensation never tests the picture edges. Luma, then unless luma-only the U and V planes at half
// size, in one 32-byte aligned allocation.
class Vp6FrameBuffer {
public:
    static constexpr int32_t kBorder = 48;  // luma; chroma has half of it

    // Frees any earlier allocation and allocates for the size. The content is not initialised.
    // Returns 0, or -1 when the allocation fails (the descriptor is then empty).
    [[nodiscard]] int32_t allocate(int32_t pictureWidth, int32_t pictureHeight, int32_t pictureBorder, bool lumaOnly);
    // Replicates the edge samples of every plane into its border.
    void extendBorders(bool lumaOnly);
    // Copies the visible samples into `to`, then extends the borders of `to`.
    void copyPicture(Vp6FrameBuffer& to, bool lumaOnly) const;

    [[nodiscard]] size_t allocationSize() const { return allocationSize_; }

    int32_t width = 0;
    int32_t height = 0;
    int32_t yStride = 0;
    int32_t chromaWidth = 0;
    int32_t chromaHeight = 0;
    int32_t chromaStride = 0;
    int32_t border = 0;
    uint8_t* y = nullptr;
    uint8_t* u = nullptr;
    uint8_t* v = nullptr;

private:
    struct AlignedFree {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, AlignedFree> base_;
    size_t allocationSize_ = 0;
};

}  // namespace lumio
