/*
 * Decodes a JPEG XR image held in memory through jxrlib, either to Argb32 words or to raw samples
 * in the image's own pixel format. Opening checks the input and records the size and kind of
 * alpha, which both decoders rely on afterwards. Decoding copies the image in strips of 16 rows
 * and then releases the stream and decoder, so one open serves one decode. For Argb32, plain byte
 * layouts take a fast row loop, while others go through 8-bit samples and then a pixel word; both
 * routes must give the same results.
 */
#include "render/bitmap/decode/JxrCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

// jxrlib's headers come last and define min and max as macros; this file is compiled on its own (never
// in a unity batch) so they reach nothing else.
#include <JXRGlue.h>
#undef min
#undef max

namespace lumio {

namespace {

// The layout of the image's pixels, from jxrlib's pixel format description.
struct JxrLayout {
    // Counts the alpha channel too, when there is one; it is then the last.
    size_t channels = 0;
    COLORFORMAT color = CF_RGB;
    BITDEPTH_BITS depth = BD_8;
    uint32_t bitsPerPixel = 0;
    bool interleavedAlpha = false;
    bool premultiplied = false;
    bool bgr = false;
    bool linearFloat = false;  // 128bppPRGBAFloat keeps its colours linear
};

// Widens an IEEE half: 0x3c00 has exponent 15 and mantissa 0, so 1024 times 2^-10 gives 1.0.
float halfToFloat(uint16_t h) {
    const uint32_t sign = (h >> 15) & 1;
    const int32_t exponent = (h >> 10) & 0x1f;
    const uint32_t mantissa = h & 0x3ff;
    float value;
    if (exponent == 0) {
        // Zero and subnormals have no implicit leading bit.
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        value = mantissa == 0 ? INFINITY : NAN;
    } else {
        // 0x400 restores the implicit leading bit; 25 is the exponent bias of 15 plus the 10
        // mantissa bits.
        value = std::ldexp(static_cast<float>(mantissa | 0x400), exponent - 25);
    }
    return sign ? -value : value;
}

// For alpha and for colours that keep their linear values: 0.5 gives 128.
uint8_t linearTo8(float x) { return static_cast<uint8_t>(std::lround(std::clamp(x * 255.0f, 0.0f, 255.0f))); }

// Applies the standard sRGB curve to a linear value, so 0.5 becomes 188. The linear branch also
// takes negative input, which the clamp turns into 0.
uint8_t srgbTo8(float x) {
    const double v = x <= 0.003130805f ? 12.92 * x : 1.055 * std::pow(static_cast<double>(x), 1.0 / 2.4) - 0.055;
    return static_cast<uint8_t>(std::lround(std::clamp(v * 255.0, 0.0, 255.0)));
}

// The samples of one pixel as 8-bit values, in jxrlib's channel order.
void pixelSamples(const uint8_t* p, int32_t x, const JxrLayout& layout, uint8_t* out) {
    const size_t n = layout.channels;
    const auto finishFloat = [&](const float* f) {
        for (size_t c = 0; c < n; ++c) {
            // Alpha is coverage, not light, so it doesn't go through the sRGB curve.
            const bool isAlpha = layout.interleavedAlpha && c == n - 1;
            out[c] = (isAlpha || layout.linearFloat) ? linearTo8(f[c]) : srgbTo8(f[c]);
        }
    };
    // Eight entries match the channel limit that decodeInto checks before calling this.
    float f[8] = {};
    switch (layout.depth) {
        case BD_1:
        case BD_1alt: {
            // Pixels are packed from the highest bit down: x = 10 is bit 5 of byte 1.
            const bool set = (p[x >> 3] >> (7 - (x & 7))) & 1;
            // The two depths have opposite polarity: a set bit is black in BD_1 and white in
            // BD_1alt.
            out[0] = layout.depth == BD_1 ? (set ? 0 : 255) : (set ? 255 : 0);
            return;
        }
        case BD_8: {
            // The step comes from the pixel size, not the channel count, so a 32-bit pixel with
            // three channels skips its padding byte.
            const uint8_t* s = p + static_cast<size_t>(x) * (layout.bitsPerPixel / 8);
            if (layout.color == CF_RGBE) {
                // The three mantissas share the exponent in s[3], with bias 128 plus 8 mantissa
                // bits: exponent 129 and mantissa 128 give 128 / 128 = 1.0.
                const float scale = std::ldexp(1.0f, static_cast<int>(s[3]) - 136);
                for (int c = 0; c < 3; ++c) f[c] = s[c] * scale;
                finishFloat(f);
                return;
            }
            std::memcpy(out, s, n);
            return;
        }
        case BD_16: {
            const auto* s = reinterpret_cast<const uint16_t*>(p + static_cast<size_t>(x) * (layout.bitsPerPixel / 8));
            // Keeps the high byte, so 0x80ff becomes 0x80 without rounding.
            for (size_t c = 0; c < n; ++c) out[c] = static_cast<uint8_t>(s[c] >> 8);
            return;
        }
        case BD_16S: {
            const auto* s = reinterpret_cast<const int16_t*>(p + static_cast<size_t>(x) * (layout.bitsPerPixel / 8));
            // Signed fixed point with 13 fraction bits: 8192 is 1.0. Values outside 0 to 1 are
            // clamped later.
            for (size_t c = 0; c < n; ++c) f[c] = std::ldexp(static_cast<float>(s[c]), -13);
            break;
        }
        case BD_16F: {
            const auto* s = reinterpret_cast<const uint16_t*>(p + static_cast<size_t>(x) * (layout.bitsPerPixel / 8));
            for (size_t c = 0; c < n; ++c) f[c] = halfToFloat(s[c]);
            break;
        }
        case BD_32S: {
            const auto* s = reinterpret_cast<const int32_t*>(p + static_cast<size_t>(x) * (layout.bitsPerPixel / 8));
            // Fixed point with 24 fraction bits: 16777216 is 1.0.
            for (size_t c = 0; c < n; ++c) f[c] = std::ldexp(static_cast<float>(s[c]), -24);
            break;
        }
        case BD_32F: {
            const auto* s = reinterpret_cast<const float*>(p + static_cast<size_t>(x) * (layout.bitsPerPixel / 8));
            for (size_t c = 0; c < n; ++c) f[c] = s[c];
            break;
        }
        case BD_5:
        case BD_565: {
            const auto v = *reinterpret_cast<const uint16_t*>(p + static_cast<size_t>(x) * 2);
            // Repeats the top bits in the low ones so that the full range is reached: 31 gives 255
            // and 16 gives 132.
            const auto five = [](uint32_t s) { return static_cast<uint8_t>((s << 3) | (s >> 2)); };
            if (layout.depth == BD_5) {
                out[0] = five((v >> 10) & 31);
                out[1] = five((v >> 5) & 31);
                out[2] = five(v & 31);
            } else {
                const uint32_t g = (v >> 5) & 63;
                out[0] = five((v >> 11) & 31);
                // The same widening for six bits: 63 gives 255.
                out[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
                out[2] = five(v & 31);
            }
            return;
        }
        case BD_10: {
            const auto v = *reinterpret_cast<const uint32_t*>(p + static_cast<size_t>(x) * 4);
            // Three 10-bit fields, the first in bits 20 to 29; dropping two bits maps 1023 to 255.
            out[0] = static_cast<uint8_t>(((v >> 20) & 1023) >> 2);
            out[1] = static_cast<uint8_t>(((v >> 10) & 1023) >> 2);
            out[2] = static_cast<uint8_t>((v & 1023) >> 2);
            return;
        }
        // A depth not handled above gives zero samples.
        default: std::memset(out, 0, n); return;
    }
    // Reached only by the fixed-point and float depths that break out of the switch.
    finishFloat(f);
}

// One pixel of the image plane as a premultiplied Argb32 word; false for layouts that write nothing.
bool imagePixel(const uint8_t* samples, const JxrLayout& layout, uint32_t& out) {
    uint32_t c0 = samples[0], c1 = samples[1], c2 = samples[2];
    if (layout.color == CMYK) {
        const int32_t k = samples[3];
        // Ink counts up from 0, and black is subtracted along with each colour: 100 of cyan and 50
        // of black leave 255 - 100 - 50 = 105 of red. The max holds heavy ink at 0.
        c0 = static_cast<uint32_t>(std::max(0, 255 - samples[0] - k));
        c1 = static_cast<uint32_t>(std::max(0, 255 - k - samples[1]));
        c2 = static_cast<uint32_t>(std::max(0, 255 - k - samples[2]));
    }
    // From here on c0 is red and c2 is blue, whichever order the samples had.
    if (layout.bgr) std::swap(c0, c2);
    if (layout.channels == 1) {
        out = 0xff000000u | (c0 << 16) | (c0 << 8) | c0;
        return true;
    }
    // The caller then leaves the output word as it was.
    if (layout.channels == 2) return false;
    // Any fourth sample, such as black ink, is not taken for alpha here.
    if (!layout.interleavedAlpha) {
        out = 0xff000000u | (c0 << 16) | (c1 << 8) | c2;
        return true;
    }
    const uint32_t a = samples[layout.channels - 1];
    if (layout.premultiplied) {
        // Premultiplied colour may not exceed its alpha; min enforces this on samples that break
        // the rule, so 210 under alpha 200 becomes 200.
        out = (a << 24) | (std::min(a, c0) << 16) | (std::min(a, c1) << 8) | std::min(a, c2);
    } else {
        // Truncates: 255 times 255 >> 8 is 254, where scaleBySeparateAlpha gives 255.
        // convertByteRow uses the same formula and must change with it.
        out = (a << 24) | (((c0 * a) >> 8) << 16) | (((c1 * a) >> 8) << 8) | ((c2 * a) >> 8);
    }
    return true;
}

// A colour scaled by a separate-plane alpha, rounded.
uint32_t scaleBySeparateAlpha(uint32_t x, uint32_t a) { return (x * a + ((x * a) >> 8) + 1) >> 8; }

// Whether a layout's samples are plain bytes, one per channel, for the row loop without conversions.
bool isByteLayout(const JxrLayout& layout) {
    // RGBE and CMYK bytes need arithmetic first, and the size test rejects pixels with padding,
    // which convertByteRow would step through wrongly.
    return layout.depth == BD_8 && layout.color != CF_RGBE && layout.color != CMYK &&
           (layout.channels == 1 || layout.channels == 3 || layout.channels == 4) &&
           layout.bitsPerPixel == 8 * layout.channels;
}

// One row of a byte layout: the same results as the per-sample path.
void convertByteRow(const uint8_t* in, uint32_t* out, int32_t width, const JxrLayout& layout, bool separateAlpha) {
    const int32_t n = static_cast<int32_t>(layout.channels);
    // Picking the index once replaces the swap for BGR; both are unused for grey, which has a
    // single byte.
    const int r = layout.bgr ? 2 : 0;
    const int b = layout.bgr ? 0 : 2;
    for (int32_t x = 0; x < width; ++x, in += n) {
        if (n == 1) {
            const uint32_t v = in[0];
            out[x] = 0xff000000u | (v << 16) | (v << 8) | v;
            continue;
        }
        const uint32_t c0 = in[r], c1 = in[1], c2 = in[b];
        // Four channels without the alpha flag are opaque, and the fourth byte is ignored.
        if (n == 3 || !layout.interleavedAlpha) {
            out[x] = 0xff000000u | (c0 << 16) | (c1 << 8) | c2;
            continue;
        }
        const uint32_t a = in[3];
        // Premultiplied is tested before separateAlpha, because such colours must not be scaled by
        // alpha again; decodeInto's per-sample path keeps the same rule.
        if (layout.premultiplied) {
            out[x] = (a << 24) | (std::min(a, c0) << 16) | (std::min(a, c1) << 8) | std::min(a, c2);
        } else if (separateAlpha) {
            out[x] = (a << 24) | (scaleBySeparateAlpha(c0, a) << 16) | (scaleBySeparateAlpha(c1, a) << 8) |
                     scaleBySeparateAlpha(c2, a);
        } else {
            out[x] = (a << 24) | (((c0 * a) >> 8) << 16) | (((c1 * a) >> 8) << 8) | ((c2 * a) >> 8);
        }
    }
}

}  // namespace

JxrCodec::~JxrCodec() { release(); }

// The decoder goes before the stream it reads from. Both pointers are cleared, so repeated calls
// do nothing and open() can be used again.
void JxrCodec::release() {
    if (decoder_ != nullptr) {
        auto* decoder = static_cast<PKImageDecode*>(decoder_);
        decoder->Release(&decoder);
        decoder_ = nullptr;
    }
    if (stream_ != nullptr) {
        auto* stream = static_cast<WMPStream*>(stream_);
        stream->Close(&stream);
        stream_ = nullptr;
    }
}

// Each handle is stored in its member as soon as it exists, so a later failure can simply return
// and leave the cleanup to release(). info_ is written only after the checks have passed; info
// stays cleared on failure.
bool JxrCodec::open(JxrImageInfo& info) {
    info = {};
    // Refuses to open over a decoder that hasn't been released, which would lose its handle.
    if (data_ == nullptr || length_ < 4 || decoder_ != nullptr) return false;
    WMPStream* stream = nullptr;
    // The stream reads data_ in place, so those bytes must outlive the decoder. The cast is there
    // for jxrlib's non-const parameter.
    if (CreateWS_Memory(&stream, const_cast<uint8_t*>(data_), static_cast<size_t>(length_)) < 0) return false;
    stream_ = stream;
    PKImageDecode* decoder = nullptr;
    if (PKImageDecode_Create_WMP(&decoder) < 0) return false;
    decoder_ = decoder;
    if (decoder->Initialize(decoder, stream) < 0) return false;
    I32 w = 0, h = 0;
    decoder->GetSize(decoder, &w, &h);
    if (w <= 0 || h <= 0) return false;
    PKPixelInfo pixelInfo{};
    pixelInfo.pGUIDPixFmt = &decoder->guidPixFormat;
    if (PixelFormatLookup(&pixelInfo, LOOKUP_FORWARD) < 0) return false;
    // Luma and chroma samples are not converted to colours here: such an image is refused rather than
    // shown with its chroma taken for red and blue.
    const COLORFORMAT color = pixelInfo.cfColorFormat;
    if (color == YUV_420 || color == YUV_422 || color == YUV_444) return false;
    // The image plane (and an alpha plane when there is one) must lie wholly inside the input.
    const auto insideInput = [this](int64_t offset, int64_t bytes) {
        // The sum is taken in 64 bits, so it can't wrap: offset 100 with 50 bytes fails against a
        // length of 140.
        return offset >= 0 && bytes >= 0 && offset + bytes <= length_;
    };
    if (!insideInput(decoder->WMP.nOffImage, decoder->WMP.nCbImage)) return false;
    // An offset of 0 stands for no alpha plane, so there is nothing to check.
    if (decoder->WMP.nOffAlpha != 0 && !insideInput(decoder->WMP.nOffAlpha, decoder->WMP.nCbAlpha)) return false;
    info_.width = w;
    info_.height = h;
    // jxrlib marks an image with a separate alpha plane; the plane's position is read later.
    info_.separateAlpha = decoder->WMP.bHasAlpha != 0;
    // Covers both a plane of its own and alpha declared by the pixel format.
    info_.alpha = info_.separateAlpha || (pixelInfo.grBit & PK_pixfmtHasAlpha) != 0;
    info = info_;
    return true;
}

// rowWords counts 32-bit words and may exceed the width; the words beyond the width are not
// touched. An early false leaves the decoder open, while a run through the strips releases it and
// returns true, even when a strip failed.
bool JxrCodec::decodeInto(uint32_t* pixels, size_t rowWords) {
    auto* decoder = static_cast<PKImageDecode*>(decoder_);
    if (decoder == nullptr || pixels == nullptr || rowWords < static_cast<size_t>(info_.width)) return false;
    PKPixelInfo info{};
    info.pGUIDPixFmt = &decoder->guidPixFormat;
    if (PixelFormatLookup(&info, LOOKUP_FORWARD) < 0) return false;
    JxrLayout layout;
    layout.channels = info.cChannel;
    layout.color = info.cfColorFormat;
    layout.depth = info.bdBitDepth;
    layout.bitsPerPixel = info.cbitUnit;
    layout.interleavedAlpha = (info.grBit & PK_pixfmtHasAlpha) != 0;
    layout.premultiplied = (info.grBit & PK_pixfmtPreMul) != 0;
    layout.bgr = (info.grBit & PK_pixfmtBGR) != 0;
    layout.linearFloat = IsEqualGUID(decoder->guidPixFormat, GUID_PKPixelFormat128bppPRGBAFloat) != 0;
    // The sample arrays hold 8 entries, and zero channels would make channels - 1 wrap round.
    if (layout.channels == 0 || layout.channels > 8 || layout.bitsPerPixel == 0) return false;
    // Alpha, interleaved or planar, is decoded into the alpha samples only when asked for.
    if (layout.interleavedAlpha) decoder->WMP.wmiSCP.uAlphaMode = 2;
    const int32_t width = info_.width;
    const int32_t height = info_.height;
    const bool separateAlpha = info_.separateAlpha;
    // Based on the width from jxrAllocatedSide, not the image width. Bits round up to bytes and
    // then to a multiple of 16: 20 pixels of 24 bits take 60 bytes and get a stride of 64.
    const size_t sourceStride =
        ((static_cast<size_t>(jxrAllocatedSide(width)) * layout.bitsPerPixel + 7) / 8 + 15) & ~size_t{15};
    // Sixteen rows, the height of a JPEG XR macroblock, reused for each strip.
    std::vector<uint8_t> strip(sourceStride * 16);
    uint8_t samples[8] = {};
    const bool byteLayout = isByteLayout(layout);
    for (int32_t y0 = 0; y0 < height; y0 += 16) {
        // The last strip may be shorter: a height of 40 gives strips of 16, 16 and 8.
        const int32_t rows = std::min(16, height - y0);
        PKRect rect{0, y0, width, rows};
        // A decoding error inside the image ends it with what was written so far.
        if (decoder->Copy(decoder, &rect, strip.data(), static_cast<U32>(sourceStride)) < 0) break;
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* in = strip.data() + sourceStride * r;
            uint32_t* out = pixels + static_cast<size_t>(y0 + r) * rowWords;
            if (byteLayout) {
                convertByteRow(in, out, width, layout, separateAlpha);
                continue;
            }
            for (int32_t x = 0; x < width; ++x) {
                pixelSamples(in, x, layout, samples);
                uint32_t word = 0;
                if (!imagePixel(samples, layout, word)) continue;
                // Replaces the word from imagePixel, whose product truncates; premultiplied
                // colours are left as they are.
                if (separateAlpha && layout.interleavedAlpha && !layout.premultiplied) {
                    // The separate plane's alpha scales with rounding.
                    const uint32_t a = samples[layout.channels - 1];
                    uint32_t c0 = samples[0], c1 = samples[1], c2 = samples[2];
                    if (layout.bgr) std::swap(c0, c2);
                    word = (a << 24) | (scaleBySeparateAlpha(c0, a) << 16) | (scaleBySeparateAlpha(c1, a) << 8) |
                           scaleBySeparateAlpha(c2, a);
                }
                out[x] = word;
            }
        }
    }
    // Drops the decoder and stream, so another decode needs a new open().
    release();
    return true;
}

// Gives -1 without an open decoder or for a format outside the family, so it must be asked before
// a decode releases the decoder.
int32_t JxrCodec::pixelFormatCode() const {
    const auto* decoder = static_cast<const PKImageDecode*>(decoder_);
    if (decoder == nullptr) return -1;
    // Every member of the family differs from 8bppGray in the identifier's last byte only.
    const GUID& format = decoder->guidPixFormat;
    const GUID& family = GUID_PKPixelFormat8bppGray;
    // Compares the first 15 of the identifier's 16 bytes; the last is the code returned below.
    if (std::memcmp(&format, &family, sizeof format - 1) != 0) return -1;
    return format.Data4[7];
}

// Gives 0 without a decoder, and for formats whose pixels aren't whole bytes, such as 1 bit per
// pixel; 24 bits give 3.
int32_t JxrCodec::bytesPerPixel() const {
    const auto* decoder = static_cast<const PKImageDecode*>(decoder_);
    if (decoder == nullptr) return 0;
    PKPixelInfo info{};
    info.pGUIDPixFmt = &decoder->guidPixFormat;
    if (PixelFormatLookup(&info, LOOKUP_FORWARD) < 0 || info.cbitUnit % 8 != 0) return 0;
    return static_cast<int32_t>(info.cbitUnit / 8);
}

// Copies samples in the image's own format and channel order, with no colour conversion. Unlike
// decodeInto, a strip that fails makes the result false, though rows from earlier strips stay in
// out.
bool JxrCodec::decodeSamples(uint8_t* out, size_t rowBytes) {
    auto* decoder = static_cast<PKImageDecode*>(decoder_);
    // Safe to compute before the null test below, since bytesPerPixel() answers 0 for a null
    // decoder.
    const int32_t pixelBytes = bytesPerPixel();
    const size_t widthBytes = static_cast<size_t>(info_.width) * static_cast<size_t>(pixelBytes);
    if (decoder == nullptr || out == nullptr || pixelBytes == 0 || rowBytes < widthBytes) return false;
    PKPixelInfo info{};
    info.pGUIDPixFmt = &decoder->guidPixFormat;
    if (PixelFormatLookup(&info, LOOKUP_FORWARD) < 0) return false;
    // Alpha, interleaved or planar, is decoded into the alpha samples only when asked for.
    if ((info.grBit & PK_pixfmtHasAlpha) != 0) decoder->WMP.wmiSCP.uAlphaMode = 2;
    const size_t sourceStride =
        (static_cast<size_t>(jxrAllocatedSide(info_.width)) * static_cast<size_t>(pixelBytes) + 15) & ~size_t{15};
    std::vector<uint8_t> strip(sourceStride * 16);
    bool decoded = true;
    // The flag in both loop conditions keeps a failed strip from being copied and stops the strips
    // after it.
    for (int32_t y0 = 0; decoded && y0 < info_.height; y0 += 16) {
        const int32_t rows = std::min(16, info_.height - y0);
        PKRect rect{0, y0, info_.width, rows};
        decoded = decoder->Copy(decoder, &rect, strip.data(), static_cast<U32>(sourceStride)) >= 0;
        for (int32_t r = 0; decoded && r < rows; ++r) {
            std::memcpy(out + rowBytes * static_cast<size_t>(y0 + r), strip.data() + sourceStride * r, widthBytes);
        }
    }
    // Released on success and failure alike; only the early returns above keep the decoder open.
    release();
    return decoded;
}

}  // namespace lumio
