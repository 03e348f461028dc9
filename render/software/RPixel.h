#pragma once

#include <cstdint>

namespace lumio {

// The rasteriser's intermediate pixel: four premultiplied channels 0..255 in 16-bit lanes, so that
// sums of up to 256 samples fit a lane during supersampling.
struct RPixel {
    uint16_t blue = 0;
    uint16_t green = 0;
    uint16_t red = 0;
    uint16_t alpha = 0;

    friend constexpr bool operator==(const RPixel&, const RPixel&) = default;
};

// Spans are processed in chunks of at most this many pixels.
inline constexpr int32_t kChunkPixels = 256;

// Scratch room for one chunk, left uninitialised (an RPixel array would be zeroed on every call of
// a painter, most of which fill a few pixels): every use writes the pixels it then reads.
struct RPixelChunk {
    RPixelChunk() {}
    union {
        RPixel pixels[kChunkPixels];
    };
    operator RPixel*() { return pixels; }
};

// x / 255 rounded, for x up to 255 · 255 (and a little beyond).
[[nodiscard]] constexpr uint32_t div255(uint32_t x) { return (x + (x >> 8) + 1) >> 8; }

// Source-over of one premultiplied pixel: each channel src + dst · (256 - src.alpha) / 256.
[[nodiscard]] constexpr RPixel over(const RPixel& src, const RPixel& dst) {
    const uint32_t keep = 256u - src.alpha;
    const auto channel = [keep](uint32_t s, uint32_t d) { return static_cast<uint16_t>((s + ((d * keep) >> 8)) & 0xff); };
    return {channel(src.blue, dst.blue), channel(src.green, dst.green), channel(src.red, dst.red),
            channel(src.alpha, dst.alpha)};
}

[[nodiscard]] constexpr RPixel rpixelFromArgb(uint32_t argb) {
    return {static_cast<uint16_t>(argb & 0xff), static_cast<uint16_t>((argb >> 8) & 0xff),
            static_cast<uint16_t>((argb >> 16) & 0xff), static_cast<uint16_t>(argb >> 24)};
}

[[nodiscard]] constexpr uint32_t argbFromRPixel(const RPixel& p) {
    return (static_cast<uint32_t>(p.alpha & 0xff) << 24) | (static_cast<uint32_t>(p.red & 0xff) << 16) |
           (static_cast<uint32_t>(p.green & 0xff) << 8) | (p.blue & 0xffu);
}

// A premultiplied 0xAARRGGBB word times a factor (0 to 255) over 255, rounded: two channels at a
// time in one multiply each.
[[nodiscard]] constexpr uint32_t scaleArgbWord(uint32_t argb, uint32_t factor) {
    const auto twoChannels = [factor](uint32_t channels) {
        const uint32_t product = (channels & 0x00FF00FFu) * factor + 0x00800080u;
        return ((product + (product >> 8 & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    };
    return twoChannels(argb) | twoChannels(argb >> 8) << 8;
}

// Source-over of a run, and of one colour over a run.
void compositeOverRun(const RPixel* src, RPixel* dst, int32_t n);
void compositeOverSolid(const RPixel& src, RPixel* dst, int32_t n);
void argbToRPixel(RPixel* out, const uint32_t* in, int32_t n);
// Source-over of a run of packed premultiplied ARGB pixels over packed 32-bit target pixels in
// place, each channel as `over` computes it; below pixels read as opaque when `opaqueBelow`.
void compositeArgbOverRun(const uint32_t* src, uint32_t* dst, int32_t n, bool opaqueBelow);
void rpixelToArgb(uint32_t* out, const RPixel* in, int32_t n);

}  // namespace lumio
