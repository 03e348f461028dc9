/*
 * Turns decoded YUV pictures into RGB, as whole images or as short runs of samples. The planes,
 * strides and converter_ are the state these calls share. convertToImage goes through convertRows
 * to convertYuvToImage, which checks its arguments and picks one of three compiled forms of
 * convertPicture; the sample calls read the planes directly through one template. Chroma is half
 * size in both directions, so one U and V pair serves a block of two by two luma samples.
 */
#include "media/video/VideoCodecInstance.h"

#include <algorithm>
#include <cstddef>

#include "media/video/spark/SparkDecoder.h"
#include "media/video/vp6/Vp6DecoderState.h"

namespace lumio {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// The chroma of one picture: separate U and V planes, or V, U pairs in one plane.
template <bool kInterleaved>
struct ChromaRow {
    const uint8_t* u;
    const uint8_t* v;

    // In the interleaved form both values are read through v and u is left alone: chroma column 3
    // has its V at v[6] and its U at v[7].
    [[nodiscard]] uint8_t uAt(int32_t chromaColumn) const { return kInterleaved ? v[2 * chromaColumn + 1] : u[chromaColumn]; }
    [[nodiscard]] uint8_t vAt(int32_t chromaColumn) const { return kInterleaved ? v[2 * chromaColumn] : v[chromaColumn]; }
};

// Rows of the picture into the image's display rows, two rows and two columns at a time so that
// each chroma sample is looked up once for four pixels.
template <bool kInterleaved, bool kAlpha>
void convertPicture(const YuvToRgbConverter& converter, int32_t width, int32_t rows, const uint8_t* const planes[4],
                    int32_t yStride, int32_t chromaStride, int32_t alphaStride, const VideoImage& image) {
    auto imageRow = [&](int32_t y) {
        // Counted from the image's height, not the picture's rows: in a bottom-up image 240 high,
        // display row 0 is memory row 239, and a picture of 238 rows leaves memory rows 0 and 1
        // untouched.
        const int32_t memoryRow = image.bottomUp ? image.height - 1 - y : y;
        return reinterpret_cast<uint32_t*>(image.pixels + ptrdiff_t{memoryRow} * image.stride);
    };
    auto pixel = [&](int32_t x, int32_t y, uint8_t u, uint8_t v) {
        const uint8_t luma = planes[VideoCodecInstance::kY][ptrdiff_t{y} * yStride + x];
        if constexpr (kAlpha) {
            // Alpha is stored at full size like luma, so it is indexed by x and y without halving.
            return converter.argb(luma, u, v, planes[VideoCodecInstance::kA][ptrdiff_t{y} * alphaStride + x]);
        } else {
            return converter.argb(luma, u, v);
        }
    };
    for (int32_t y = 0; y < rows; y += 2) {
        // Rows 4 and 5 both read chroma row 2.
        const ptrdiff_t chromaOffset = ptrdiff_t{y >> 1} * chromaStride;
        const ChromaRow<kInterleaved> chroma{planes[VideoCodecInstance::kU] + chromaOffset,
                                             planes[VideoCodecInstance::kV] + chromaOffset};
        uint32_t* top = imageRow(y);
        // With an odd number of rows the last has no partner; a null bottom keeps the loop from
        // writing past the picture.
        uint32_t* bottom = y + 1 < rows ? imageRow(y + 1) : nullptr;
        for (int32_t x = 0; x < width; x += 2) {
            const uint8_t u = chroma.uAt(x >> 1);
            const uint8_t v = chroma.vAt(x >> 1);
            // False in the last column of an odd width, where x + 1 would lie outside the row.
            const bool pair = x + 1 < width;
            top[x] = pixel(x, y, u, v);
            if (pair) top[x + 1] = pixel(x + 1, y, u, v);
            if (bottom == nullptr) continue;
            bottom[x] = pixel(x, y + 1, u, v);
            if (pair) bottom[x + 1] = pixel(x + 1, y + 1, u, v);
        }
    }
}

}  // namespace

VideoCodecInstance::VideoCodecInstance() = default;
VideoCodecInstance::~VideoCodecInstance() = default;

VideoCodecStatus VideoCodecInstance::convertToImage(const VideoImage* image) const {
    // Having no picture yet counts as success and leaves the image as it was, so kOk does not
    // prove that pixels were written.
    if (planes[kY] == nullptr || image == nullptr) return VideoCodecStatus::kOk;
    if (image->format != VideoImage::kArgb32) return VideoCodecStatus::kUnsupportedImage;
    convertRows(width, height, planes, yStride, chromaStride, alphaStride, *image);
    return VideoCodecStatus::kOk;
}

void VideoCodecInstance::convertRows(int32_t rowWidth, int32_t rows, const uint8_t* const rowPlanes[4],
                                     int32_t rowYStride, int32_t rowChromaStride, int32_t rowAlphaStride,
                                     const VideoImage& image) const {
    // Without a converter nothing is written, and the caller is not told.
    if (converter_ == nullptr) return;
    convertYuvToImage(*converter_, rowWidth, rows, rowPlanes, rowYStride, rowChromaStride, rowAlphaStride, image);
}

void convertYuvToImage(const YuvToRgbConverter& c, int32_t rowWidth, int32_t rows, const uint8_t* const rowPlanes[4],
                       int32_t rowYStride, int32_t rowChromaStride, int32_t rowAlphaStride, const VideoImage& image) {
    // convertPicture indexes without checks, so sizes and pointers are settled here. The image may
    // be larger than the picture but not smaller. The strides are taken as given and must cover
    // the rows.
    if (image.format != VideoImage::kArgb32 || image.pixels == nullptr ||
        image.width < rowWidth || image.height < rows || rowWidth <= 0 || rows <= 0 || rowPlanes[VideoCodecInstance::kY] == nullptr ||
        rowPlanes[VideoCodecInstance::kU] == nullptr || rowPlanes[VideoCodecInstance::kV] == nullptr) {
        return;
    }
    // Interleaved chroma is recognised by the pointers alone: U sits one byte after V. This test
    // comes before the alpha one, so an alpha plane is not used with that layout.
    if (rowPlanes[VideoCodecInstance::kU] == rowPlanes[VideoCodecInstance::kV] + 1) {
        convertPicture<true, false>(c, rowWidth, rows, rowPlanes, rowYStride, rowChromaStride, rowAlphaStride, image);
    } else if (rowPlanes[VideoCodecInstance::kA] != nullptr) {
        convertPicture<false, true>(c, rowWidth, rows, rowPlanes, rowYStride, rowChromaStride, rowAlphaStride, image);
    } else {
        convertPicture<false, false>(c, rowWidth, rows, rowPlanes, rowYStride, rowChromaStride, rowAlphaStride, image);
    }
}

// The sum is made in 64 bits, so a large x plus count cannot overflow and pass as inside.
bool VideoCodecInstance::inside(int32_t x, int32_t y, int32_t count) const {
    return converter_ != nullptr && planes[kY] != nullptr && x >= 0 && count >= 0 && int64_t{x} + count <= width &&
           y >= 0 && y < height;
}

// A run is taken whole or not at all: at width 320, x 318 and count 4 give four outside pixels,
// although columns 318 and 319 exist. The pixel type selects 32-bit or 16-bit conversion, and
// format matters just for the latter.
template <typename Pixel>
void VideoCodecInstance::sample(int32_t x, int32_t y, int32_t count, Pixel* out, Pixel outside, int32_t format) const {
    if (count <= 0) return;
    if (!inside(x, y, count)) {
        std::fill_n(out, count, outside);
        return;
    }
    const uint8_t* luma = planes[kY] + ptrdiff_t{y} * yStride;
    const uint8_t* u = planes[kU] + ptrdiff_t{y >> 1} * chromaStride;
    const uint8_t* v = planes[kV] + ptrdiff_t{y >> 1} * chromaStride;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t column = x + i;
        if constexpr (sizeof(Pixel) == 4) {
            out[i] = converter_->argb(luma[column], u[column >> 1], v[column >> 1]);
        } else {
            out[i] = converter_->rgb16(luma[column], u[column >> 1], v[column >> 1], format);
        }
    }
}

void VideoCodecInstance::sampleRow(int32_t x, int32_t y, int32_t count, uint32_t* out) const {
    // Positions are 16.16 fixed point: 0x28000, or 2.5, reads column 2. The shift rounds down, so
    // a slightly negative position becomes -1 and falls outside. The run then advances one whole
    // column per pixel.
    sample<uint32_t>(x >> 16, y >> 16, count, out, kOpaqueBlack, 0);
}

void VideoCodecInstance::sampleRow16(int32_t x, int32_t y, int32_t count, uint16_t* out, int32_t format) const {
    // Outside the picture the 16-bit form gives 0, whatever the format.
    sample<uint16_t>(x >> 16, y >> 16, count, out, 0, format);
}

// Takes whole pixel coordinates, unlike sampleRow with its fixed-point ones.
void VideoCodecInstance::samplePixel(int32_t x, int32_t y, uint32_t* out) const {
    sample<uint32_t>(x, y, 1, out, kOpaqueBlack, 0);
}

void VideoCodecInstance::samplePixel16(int32_t x, int32_t y, uint16_t* out, int32_t format) const {
    sample<uint16_t>(x, y, 1, out, 0, format);
}

VideoCodecStatus VideoCodecInstance::getPlanes(const uint8_t* planesOut[4], int32_t& yStrideOut,
                                               int32_t& chromaStrideOut, int32_t& alphaStrideOut) const {
    // Hands out the plane pointers themselves, not copies of the pixels. They can be null before a
    // picture exists, and the status is still kOk.
    std::copy_n(planes, 4, planesOut);
    yStrideOut = yStride;
    chromaStrideOut = chromaStride;
    alphaStrideOut = alphaStride;
    return VideoCodecStatus::kOk;
}

}  // namespace lumio
