/*
 * Wraps an image file in the bytes of a one-frame movie: the size is read from the image's header
 * first, then the movie header, the definition, the placement and ShowFrame go in order into one
 * LmvWriter. Sizes are pixels until writeImageMovie turns them into twips, which the frame
 * rectangle, the shape and the placements share. The forLoader option picks both the version and
 * one of two tag sequences; in the legacy one the version also picks the shape's fill. Write
 * failures gather in the writer and are tested once, before the total length is patched in.
 */
#include "player/movie/ImageMovieWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "base/geom/SRECT.h"
#include "player/movie/FileAttributeBits.h"
#include "player/movie/LmvWriter.h"
#include "player/movie/ScriptPlayer.h"
#include "player/movie/TagCatalogue.h"
#include "render/bitmap/ImageRecordPixels.h"
#include "render/bitmap/decode/GifDecoder.h"
#include "render/bitmap/decode/ImageRecordReader.h"
#include "render/bitmap/decode/JpegDecoder.h"
#include "render/bitmap/decode/JxrImage.h"
#include "render/bitmap/decode/PngDecoder.h"

namespace lumio {

namespace {

constexpr int32_t kScriptFormVersion = 9;
constexpr int32_t kLegacyLowestVersion = 7;
constexpr int32_t kLegacyPlainVersion = 6;
// An 8.8 fixed-point rate: the high byte 0x0C is 12 and the low byte, the fraction, is 0.
constexpr uint32_t kTwelveFramesASecond = 0x0C00;
constexpr uint16_t kShapeId = 2;
constexpr uint16_t kDepth = 1;
constexpr int32_t kTwips = 20;

struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The size in pixels, from the decoder that kind selects; none when the header cannot be read or
// the kind has no case here. Only a JPEG is cut to the host's limits: one 5000 pixels wide under a
// maxWidth of 4096 is declared 4096 wide, while a PNG keeps its own width.
std::optional<ImageSize> readImageSize(std::span<const uint8_t> image, ContentKind kind, const ImageMovieOptions& options) {
    const auto length = static_cast<int32_t>(std::min<std::size_t>(image.size(), INT32_MAX));
    switch (kind) {
    case ContentKind::Jpeg: {
        auto decoder = JpegDecoder::create();
        ImageRecordReader reader(image.data(), length);
        bool fatal = false;
        if (decoder == nullptr || !decoder->readHeader(reader, fatal)) return std::nullopt;
        return ImageSize{std::min(decoder->width(), options.maxWidth), std::min(decoder->height(), options.maxHeight)};
    }
    case ContentKind::JpegXr: {
        JxrImage decoder(image.data(), length, nullptr, nullptr);
        bool separateAlpha = false;
        if (!decoder.readHeader(separateAlpha)) return std::nullopt;
        return ImageSize{decoder.width(), decoder.height()};
    }
    case ContentKind::Zud: {
        ImageSize size;
        // The host may supply no ZUD reader, so the pointer is tested before it is dereferenced.
        if (options.zudDecoder == nullptr ||
            !readImageFileSize(*options.zudDecoder, image.data(), length, options.version, size.width, size.height))
            return std::nullopt;
        return size;
    }
    case ContentKind::Png: {
        PngDecoder decoder(image.data(), length, nullptr, nullptr);
        if (!decoder.readHeader()) return std::nullopt;
        return ImageSize{decoder.width(), decoder.height()};
    }
    case ContentKind::Gif: {
        GifDecoder decoder(image.data(), length, nullptr);
        if (!decoder.readHeader()) return std::nullopt;
        return ImageSize{decoder.screenWidth(), decoder.screenHeight()};
    }
    default:
        return std::nullopt;
    }
}

// The legacy form's shape: a rectangle of the image's size filled with it.
void writeImageShape(LmvWriter& out, int32_t width, int32_t height, int32_t version) {
    out.beginTag(static_cast<uint16_t>(TagCode::DefineShape), true);
    out.writeU16(kShapeId);
    out.writeRect(SRECT{0, width, 0, height});
    const uint32_t fillType = version >= 8 ? 0x43 : 0x41;  // a clipped bitmap, smoothed or not
    out.writeU8(2);
    out.writeU8(fillType);
    out.writeU16(0xFFFF);
    out.writeBitmapMatrix();
    out.writeU8(fillType);
    out.writeU16(kWrappedImageId);
    out.writeBitmapMatrix();
    out.writeU8(0);     // no line styles
    out.writeU8(0x20);  // two fill bits, no line bits
    out.startBits();
    out.writeBits(0, 1);     // a style change
    out.writeBits(0x05, 5);  // fill style 1, move to
    int32_t moveBits = 1;
    // Counts the bits of the larger side on top of one sign bit, as the move's coordinates are
    // signed: for 2000 by 1000 twips, 2000 takes 11 bits, so moveBits ends at 12.
    for (int32_t rest = std::max(width, height); rest != 0; rest >>= 1) ++moveBits;
    if (width == 0 && height == 0) moveBits = 1;
    out.writeBits(moveBits, 5);
    out.writeBits(width, moveBits);
    out.writeBits(height, moveBits);
    // Fill indexes count from 1, so 2 in the two fill bits picks the second fill, the one that
    // names the image, and not the 0xFFFF entry before it.
    out.writeBits(2, 2);
    // The pen stands at the bottom right corner (width, height); the edges go left, up, right and
    // down, ending where they began so that the outline is closed.
    out.writeStraightEdge(-width, false);
    out.writeStraightEdge(-height, true);
    out.writeStraightEdge(width, false);
    out.writeStraightEdge(height, true);
    out.writeBits(0, 6);  // the end
    out.flushBits();
    out.endTag();
}

}  // namespace

int32_t generatedMovieVersion(int32_t version, bool forLoader) {
    if (forLoader) return std::max(kScriptFormVersion, version);
    return version < kLegacyLowestVersion ? kLegacyPlainVersion : version;
}

std::optional<std::vector<uint8_t>> writeImageMovie(std::span<const uint8_t> image, ContentKind kind,
                                                    const ImageMovieOptions& options) {
    const std::optional<ImageSize> size = readImageSize(image, kind, options);
    if (!size) return std::nullopt;
    // Multiplied in 64 bits so that the range test below sees the true product: 107374182 pixels
    // give 2147483640 twips and pass, one pixel more gives 2147483660 and no movie is written.
    const int64_t width = int64_t{size->width} * kTwips;
    const int64_t height = int64_t{size->height} * kTwips;
    if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
    const auto w = static_cast<int32_t>(width);
    const auto h = static_cast<int32_t>(height);

    LmvWriter out;
    const int32_t version = generatedMovieVersion(options.version, options.forLoader);
    out.writeFileHeader(version);
    out.writeRect(SRECT{0, w, 0, h});
    out.writeU16(kTwelveFramesASecond);
    out.writeU16(1);
    if (options.forLoader) {
        out.beginTag(static_cast<uint16_t>(TagCode::FileAttributes), true);
        out.writeU32(kScriptVersion3Attribute);
        out.endTag();
        out.beginTag(static_cast<uint16_t>(TagCode::DefineBitsJPEG4), true);
        out.writeU16(kWrappedImageId);
        // The alpha data's offset lies past the image: the image is all of the data.
        const int64_t alphaOffset = static_cast<int64_t>(image.size()) + 2;
        out.writeU32(static_cast<uint32_t>(std::min<int64_t>(alphaOffset, UINT32_MAX)));
        // The deblocking value as 8.8 fixed point: 1.5 becomes 384. The clamp keeps the largest
        // result at 255 * 256 = 65280, which still fits the 16 bits.
        out.writeU16(static_cast<uint32_t>(std::lround(std::clamp(options.deblocking, 0.0, 255.0) * 256)));
        out.writeBytes(image.data(), static_cast<int64_t>(image.size()));
        out.endTag();
        out.beginTag(static_cast<uint16_t>(TagCode::PlaceBitmap), false);
        out.writeU16(kWrappedImageId);
        out.writeU16(kDepth);
        out.writeRect(SRECT{0, w, 0, h});
        out.endTag();
    } else {
        out.beginTag(static_cast<uint16_t>(TagCode::DefineBitsJPEG2), true);
        out.writeU16(kWrappedImageId);
        out.writeBytes(image.data(), static_cast<int64_t>(image.size()));
        out.endTag();
        // The shape refers to the image by its id and the placement refers to the shape, so the
        // three tags keep this order.
        writeImageShape(out, w, h, version);
        // The flags announce the character only: the matrix bytes after it are read over.
        out.beginTag(static_cast<uint16_t>(TagCode::PlaceObject2), false);
        out.writeU8(0x02);
        out.writeU16(kDepth);
        out.writeU16(kShapeId);
        out.startBits();
        out.writeBits(0, 1);
        out.writeBits(0, 1);
        out.writeBits(16, 5);
        out.writeBits(-(w / 2), 16);
        out.writeBits(-(h / 2), 16);
        out.flushBits();
        out.endTag();
    }
    out.beginTag(static_cast<uint16_t>(TagCode::ShowFrame), false);
    out.endTag();
    if (out.failed()) return std::nullopt;
    // The length field at byte 4 covers the whole file, header included, so it is known only after
    // the last tag is closed, and it must be filled in before take gives the bytes away.
    out.patchU32(4, static_cast<uint32_t>(out.length()));
    return out.take();
}

}  // namespace lumio
