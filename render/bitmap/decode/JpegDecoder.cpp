/*
 * Turns a JPEG stream into opaque 32-bit pixels in a store, driving libjpeg through the glue
 * functions, which report failures as negative codes. A decode takes two calls on the same
 * decoder: the header read sets headerRead_, and decodeInto consumes that flag, so each decode
 * needs a fresh header. Rows then take one of two paths: straight to the store, converted one at a
 * time, or through padded component planes when block edges are to be smoothed. Quantisation and
 * Huffman tables live in the shared decompressor, so tables read earlier serve later images that
 * carry none.
 */
#include "render/bitmap/decode/JpegDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageRecordReader.h"
#include "render/bitmap/decode/JpegDeblock.h"
#include "render/bitmap/decode/JpegGlue.h"

namespace lumio {

namespace {

// Compared with the output size after scaling, not with the size in the header.
constexpr int32_t kJpegMaxSide = 65500;

uint32_t jpegOpaque(uint32_t r, uint32_t g, uint32_t b) { return 0xff000000u | (r << 16) | (g << 8) | b; }

// x · k / 255 in integers.
uint32_t cmykScale(uint32_t x, uint32_t k) { return (x * k + x * k / 256 + 1) >> 8; }

// 16.16 fixed-point conversion with the JFIF factors, 91881 / 65536 being 1.402. With y 100, cb
// 128 and cr 228, r is 100 + 140 = 240, g is 100 - 71 = 29 and b stays 100. The clamp must come
// before packing, because a sum below 0 or above 255 would spill into the neighbouring channels.
uint32_t ycbcrPixel(int32_t y, int32_t cb, int32_t cr) {
    cb -= 128;
    cr -= 128;
    const int32_t r = y + ((cr * 91881) >> 16);
    const int32_t g = y - ((cr * 46802 + cb * 22554) >> 16);
    const int32_t b = y + ((cb * 116130) >> 16);
    return jpegOpaque(static_cast<uint32_t>(std::clamp(r, 0, 255)), static_cast<uint32_t>(std::clamp(g, 0, 255)),
                      static_cast<uint32_t>(std::clamp(b, 0, 255)));
}

// An absent table counts as 0, so callers that must tell it from a real sum test the pointer
// themselves.
uint32_t quantTableSum(const JQUANT_TBL* table) {
    uint32_t sum = 0;
    if (table != nullptr) {
        for (int i = 0; i < DCTSIZE2; ++i) sum += table->quantval[i];
    }
    return sum;
}

// The plane set of the smoothing path: one byte plane per component with 8-pixel margins.
struct DeblockPlanes {
    // Width and height include the margins and are multiples of 8; image pixel (x, y) lies at
    // column x + 8 of row y + 8.
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;

    // The cast on c makes the whole product size_t, so large plane sets don't overflow 32 bits.
    uint8_t* plane(std::vector<uint8_t>& set, int32_t c) { return set.data() + static_cast<size_t>(c) * width * height; }

    // Copies one decoded row of interleaved components into the planes, with its left and right margins.
    void putRow(const uint8_t* row, int32_t y, int32_t imageWidth) {
        for (int32_t c = 0; c < components; ++c) {
            uint8_t* line = plane(source, c) + static_cast<size_t>(y + 8) * width;
            for (int32_t x = 0; x < imageWidth; ++x) line[8 + x] = row[x * components + c];
            // The margins repeat the row's edge pixels, so the filter meets no artificial edge at
            // the image border. Needs imageWidth of at least 1.
            std::memset(line, line[8], 8);
            std::memset(line + 8 + imageWidth, line[8 + imageWidth - 1], static_cast<size_t>(width - 8 - imageWidth));
        }
    }

    // Runs after the last putRow, because it copies the first and last image rows. Whole plane
    // rows are copied, side margins included, which also fills the corners.
    void fillTopAndBottom(int32_t imageHeight) {
        for (int32_t c = 0; c < components; ++c) {
            uint8_t* p = plane(source, c);
            for (int32_t y = 0; y < 8; ++y) std::memcpy(p + static_cast<size_t>(y) * width, p + 8 * width, width);
            // Image row imageHeight - 1, moved down by the 8 rows of the top margin.
            const uint8_t* last = p + static_cast<size_t>(imageHeight + 7) * width;
            for (int32_t y = imageHeight + 8; y < height; ++y) std::memcpy(p + static_cast<size_t>(y) * width, last, width);
        }
    }
};

}  // namespace

// A failed allocation leaves glue_ null, which create() turns into a null result.
JpegDecoder::JpegDecoder() : glue_(new (std::nothrow) JpegGlue) {}

JpegDecoder::~JpegDecoder() {
    // The library's own memory must go before unique_ptr frees the record that points to it.
    if (glue_ != nullptr) jpegGlueDestroy(*glue_);
}

std::unique_ptr<JpegDecoder> JpegDecoder::create() {
    std::unique_ptr<JpegDecoder> decoder(new JpegDecoder());
    // On failure the local decoder is destroyed here; its destructor copes with a null or
    // half-made glue.
    if (decoder->glue_ == nullptr || jpegGlueCreate(*decoder->glue_) != 0) return nullptr;
    return decoder;
}

void JpegDecoder::setSource(ImageRecordReader& reader) { jpegGlueSetReader(*glue_, &reader); }

bool JpegDecoder::readTables(ImageRecordReader& reader) {
    setSource(reader);
    lastError_ = jpegGlueReadHeader(*glue_, false);
    return lastError_ == 0;
}

bool JpegDecoder::readHeader(ImageRecordReader& reader, bool& fatal) {
    fatal = false;
    setSource(reader);
    lastError_ = jpegGlueReadHeader(*glue_, true);
    headerRead_ = lastError_ == 0;
    // Aborting returns the decompressor to its idle state, ready for another header, and keeps the
    // tables already loaded.
    if (!headerRead_) jpegGlueAbort(*glue_);
    return headerRead_;
}

// The size in the header, before any scaling by decodeInto.
int32_t JpegDecoder::width() const { return static_cast<int32_t>(glue_->cinfo.image_width); }
int32_t JpegDecoder::height() const { return static_cast<int32_t>(glue_->cinfo.image_height); }

void JpegDecoder::applyHeader(SBitmapCore& store) {
    store.setGeometry(SBitmapFormat::Argb32, width(), height(), 4 * width());
}

// The segment holds "Lumio", two zero bytes and a big-endian 16-bit strength in which 256 means
// 1.0; bytes 01 80 give 384, or 1.5. The loop doesn't stop at a match, so the last matching
// segment wins. It sees APP14 segments only because jpegGlueCreate asks the library to save them.
void JpegDecoder::readDeblockSegment(bool& hasScale, int32_t& scale) const {
    hasScale = false;
    scale = 256;
    for (jpeg_saved_marker_ptr m = glue_->cinfo.marker_list; m != nullptr; m = m->next) {
        // The length test comes first, so the bytes up to data[8] are known to exist.
        if (m->marker != JPEG_APP0 + 14 || m->data_length < 9 || std::memcmp(m->data, "Lumio", 5) != 0) continue;
        if (m->data[5] != 0 || m->data[6] != 0) continue;
        hasScale = true;
        scale = (m->data[7] << 8) | m->data[8];
    }
}

bool JpegDecoder::decodeInto(SBitmapCore& store, bool& fatal, int32_t deblocking, int32_t scale) {
    fatal = false;
    if (!headerRead_) return false;
    // Cleared before decoding, so a failed decode can't be repeated without a new header.
    headerRead_ = false;
    lastError_ = decode(store, deblocking, scale);
    if (lastError_ != 0) {
        jpegGlueAbort(*glue_);
        return false;
    }
    return true;
}

int JpegDecoder::decode(SBitmapCore& store, int32_t deblocking, int32_t scale) {
    jpeg_decompress_struct& cinfo = glue_->cinfo;
    // Step 1: the output scale.
    cinfo.scale_num = 1;
    // Other values mean full size. The library rounds up: a width of 101 at scale 8 gives 13.
    cinfo.scale_denom = static_cast<unsigned>(scale == 2 || scale == 4 || scale == 8 ? scale : 1);
    // Step 2: whether and how strongly to smooth block edges.
    bool hasScale = false;
    int32_t deblockScale = 256;
    readDeblockSegment(hasScale, deblockScale);
    // An image with its own strength is smoothed even when the caller passes 0; a strength of 0 in
    // the image turns smoothing off unless the caller asks for it.
    bool deblock = hasScale ? (deblocking != 0 || deblockScale != 0) : deblocking != 0;
    if (!hasScale) deblockScale = 256;
    if (deblocking != 0) {
        // Both factors are in 1/256 units: 512 times 384 gives 196608, and / 256 gives 768. The
        // 64-bit product can't overflow, and the result is capped at 65535.
        const int64_t product = int64_t{deblocking} * deblockScale;
        deblockScale = product >= 0xFFFF00 ? 65535 : static_cast<int32_t>(product / 256);
    }
    const J_COLOR_SPACE space = cinfo.jpeg_color_space;
    deblock = deblock && (space == JCS_GRAYSCALE || space == JCS_YCbCr);
    if (deblock) {
        // Keeping the stored colour space stops the library from converting to RGB, so the filter
        // gets luma and chroma apart.
        cinfo.out_color_space = space;
    } else if (space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    } else if (space == JCS_CMYK || space == JCS_YCCK) {
        cinfo.out_color_space = JCS_CMYK;
    } else if (space == JCS_RGB || space == JCS_YCbCr) {
        // A libjpeg-turbo output order with alpha 255; on a little-endian machine these bytes are
        // Argb32 words, so rows need no conversion.
        cinfo.out_color_space = JCS_EXT_BGRA;
    }
    // Step 3: start; size limits; the store.
    if (int error = jpegGlueStart(*glue_); error != 0) return error;
    const auto outWidth = static_cast<int32_t>(cinfo.output_width);
    const auto outHeight = static_cast<int32_t>(cinfo.output_height);
    if (outWidth > kJpegMaxSide || outHeight > kJpegMaxSide) return kJpegErrorTooLarge;
    // A store that already has pixels is reused, and its size is checked after the lock.
    if (store.buffer() == nullptr &&
        !store.initialize(SBitmapFormat::Argb32, outWidth, outHeight, nullptr, false, false)) {
        return kJpegErrorNoMemory;
    }
    store.lockBits(true);
    uint8_t* pixels = store.lockedBits();
    const int32_t stride = store.rowBytes();
    if (pixels == nullptr || store.width() < outWidth || store.height() < outHeight) {
        store.unlockBits();
        return kJpegErrorNoMemory;
    }
    int error = 0;
    if (deblock) {
        // Runs under the lock taken above and fetches the pixel pointer from the store itself.
        error = decodeDeblocked(store, deblockScale);
    } else {
        // Steps 4 and 5: rows converted as they come.
        const int32_t components = cinfo.output_components;
        const bool direct = cinfo.out_color_space == JCS_EXT_BGRA;
        std::vector<uint8_t> line(direct ? 0 : static_cast<size_t>(outWidth) * components);
        for (int32_t y = 0; y < outHeight && error == 0; ++y) {
            uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * stride;
            error = jpegGlueReadScanline(*glue_, direct ? row : line.data());
            if (error != 0 || direct) continue;
            auto* out = reinterpret_cast<uint32_t*>(row);
            for (int32_t x = 0; x < outWidth; ++x) {
                const uint8_t* s = line.data() + static_cast<size_t>(x) * components;
                if (cinfo.out_color_space == JCS_GRAYSCALE) {
                    out[x] = jpegOpaque(s[0], s[0], s[0]);
                } else if (cinfo.out_color_space == JCS_CMYK) {
                    // The samples count 255 as no ink: with s[3] at 255 a sample of 200 stays 200,
                    // and with s[3] at 0 the pixel is black.
                    out[x] = jpegOpaque(cmykScale(s[0], s[3]), cmykScale(s[1], s[3]), cmykScale(s[2], s[3]));
                } else {
                    out[x] = 0;
                }
            }
        }
    }
    store.unlockBits();
    if (error != 0) {
        // Step 6: a failed scan leaves no pixels.
        store.releaseBits(false);
        return error;
    }
    // Step 9.
    return jpegGlueFinish(*glue_);
}

int JpegDecoder::decodeDeblocked(SBitmapCore& store, int32_t deblockScale) {
    jpeg_decompress_struct& cinfo = glue_->cinfo;
    const auto outWidth = static_cast<int32_t>(cinfo.output_width);
    const auto outHeight = static_cast<int32_t>(cinfo.output_height);
    DeblockPlanes planes;
    planes.components = cinfo.output_components;
    // Leaves 8 pixels before the image and 16 to 23 after it: a width of 100 gives 128, with 20 on
    // the right.
    planes.width = (outWidth + 31) & ~7;
    planes.height = (outHeight + 31) & ~7;
    const size_t setBytes = static_cast<size_t>(planes.components) * planes.width * planes.height;
    planes.source.assign(setBytes, 0);
    planes.destination.assign(setBytes, 0);
    std::vector<uint8_t> line(static_cast<size_t>(outWidth) * planes.components);
    for (int32_t y = 0; y < outHeight; ++y) {
        if (int error = jpegGlueReadScanline(*glue_, line.data()); error != 0) return error;
        planes.putRow(line.data(), y, outWidth);
    }
    // Step 7: margins, strengths from the quantisation tables, the filter per plane.
    planes.fillTopAndBottom(outHeight);
    const uint32_t lumaSum = quantTableSum(cinfo.quant_tbl_ptrs[0]);
    // A table sum of 3200 at scale 256 gives 50.
    const int64_t luma = cinfo.quant_tbl_ptrs[0] != nullptr ? int64_t{lumaSum} * deblockScale / 16384 : 0;
    // Chroma adds the luma strength to its own table sum before scaling: 50 + 4800 at scale 256
    // gives 75. Without a second table it takes the luma strength.
    const int64_t chroma = cinfo.quant_tbl_ptrs[1] != nullptr
                               ? (luma + quantTableSum(cinfo.quant_tbl_ptrs[1])) * deblockScale / 16384
                               : luma;
    for (int32_t c = 0; c < planes.components; ++c) {
        deblockPlane(planes.width, planes.height / 8, planes.width / 8, planes.plane(planes.source, c),
                     planes.plane(planes.destination, c), static_cast<int32_t>(c == 0 ? luma : chroma));
    }
    // Step 8: the image area into the store.
    uint8_t* pixels = store.lockedBits();
    const int32_t stride = store.rowBytes();
    for (int32_t y = 0; y < outHeight; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride);
        // Skips 8 margin rows and 8 margin columns.
        const size_t offset = static_cast<size_t>(y + 8) * planes.width + 8;
        const uint8_t* luminance = planes.plane(planes.source, 0) + offset;
        if (planes.components == 1) {
            for (int32_t x = 0; x < outWidth; ++x) out[x] = jpegOpaque(luminance[x], luminance[x], luminance[x]);
            continue;
        }
        const uint8_t* cb = planes.plane(planes.source, 1) + offset;
        const uint8_t* cr = planes.plane(planes.source, 2) + offset;
        for (int32_t x = 0; x < outWidth; ++x) out[x] = ycbcrPixel(luminance[x], cb[x], cr[x]);
    }
    return 0;
}

}  // namespace lumio
