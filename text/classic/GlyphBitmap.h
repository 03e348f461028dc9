#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace lumio::classic {

class GlyphBitmapRef;

// An 8-bit coverage image of one glyph; row 0 is the bottom row. The metric words keep the
// placement the image was made with. Shared by the bitmap cache and the placed glyphs that draw
// it, which may release it from rasteriser workers: its use count is atomic.
struct GlyphBitmap {
    uint16_t width = 0, height = 0;
    std::array<uint32_t, 12> metrics{};
    std::unique_ptr<uint8_t[]> pixels;

    // A cleared bitmap, or null when its bytes (or the distance grid of its size) cannot be had.
    [[nodiscard]] static GlyphBitmapRef create(uint16_t width, uint16_t height);
    [[nodiscard]] size_t byteSize() const { return size_t{width} * height; }
    [[nodiscard]] uint8_t at(int32_t x, int32_t row) const { return pixels[size_t(row) * width + size_t(x)]; }
    [[nodiscard]] int32_t useCount() const { return uses_.load(std::memory_order_acquire); }

private:
    friend class GlyphBitmapRef;
    std::atomic<int32_t> uses_{0};
};

// One use of a shared glyph bitmap; the bitmap goes with its last use.
class GlyphBitmapRef {
public:
    GlyphBitmapRef() = default;
    explicit GlyphBitmapRef(GlyphBitmap* bitmap) : bitmap_(bitmap) { retain(); }
    GlyphBitmapRef(const GlyphBitmapRef& other) : bitmap_(other.bitmap_) { retain(); }
    GlyphBitmapRef(GlyphBitmapRef&& other) noexcept : bitmap_(std::exchange(other.bitmap_, nullptr)) {}
    GlyphBitmapRef& operator=(GlyphBitmapRef other) noexcept {
        std::swap(bitmap_, other.bitmap_);
        return *this;
    }
    ~GlyphBitmapRef() {
        if (bitmap_ && bitmap_->uses_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete bitmap_;
    }

    [[nodiscard]] GlyphBitmap* get() const { return bitmap_; }
    GlyphBitmap* operator->() const { return bitmap_; }
    GlyphBitmap& operator*() const { return *bitmap_; }
    explicit operator bool() const { return bitmap_ != nullptr; }
    bool operator==(std::nullptr_t) const { return bitmap_ == nullptr; }

private:
    void retain() {
        if (bitmap_) bitmap_->uses_.fetch_add(1, std::memory_order_relaxed);
    }
    GlyphBitmap* bitmap_ = nullptr;
};

}  // namespace lumio::classic
