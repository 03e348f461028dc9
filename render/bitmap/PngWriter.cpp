/*
 * Encodes a rectangle of a bitmap surface as a PNG file, sent to a PngSink while it is being
 * compressed. encodePng locks the surface, settles the colour type and has the header, image data
 * and end chunk written in that order. Rows are converted to PNG bytes, filtered unless fast
 * compression is on, and fed to a zlib stream that passes its output to the sink. The image
 * chunk's length is known only afterwards, so the writer seeks back to fill it in, then returns to
 * the end for the CRC. A failed step skips the later ones and makes the result false.
 */
#include "render/bitmap/PngWriter.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "render/bitmap/CopyRect.h"
#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// The values are the PNG colour type codes and go into the header as they are.
enum class PngColorType : uint8_t { Rgb = 2, Rgba = 6 };

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int32_t kPngFilterCount = 5;

// Puts the most significant byte first, as PNG requires, whatever the machine's own byte order:
// 300 becomes 0, 0, 1, 44.
void putBigEndian32(uint8_t* out, uint32_t value) {
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

// Colour type 6 is needed as soon as one pixel of the rectangle is not opaque.
bool pngRectHasTransparency(const uint8_t* row, int32_t rowStep, int32_t width, int32_t height) {
    for (int32_t y = 0; y < height; ++y, row += rowStep) {
        for (int32_t x = 0; x < width; ++x)
            if (row[4 * x + 3] != 255) return true;
    }
    return false;
}

// Stored pixels (bytes blue, green, red, alpha) to PNG bytes; RGBA colour is un-premultiplied.
void convertPngRow(const uint8_t* pixels, int32_t width, PngColorType type, uint8_t* out) {
    for (int32_t x = 0; x < width; ++x, pixels += 4) {
        const uint32_t alpha = pixels[3];
        // Rgb is chosen only where alpha carries no information, so the colours need no division.
        if (type == PngColorType::Rgb) {
            *out++ = pixels[2];
            *out++ = pixels[1];
            *out++ = pixels[0];
            continue;
        }
        // Counting down from 2 turns the stored blue, green, red into red, green, blue.
        for (int channel = 2; channel >= 0; --channel) {
            // Dividing by alpha undoes the premultiplication: colour 64 at alpha 128 gives 64 *
            // 256 / 128 = 128. A colour equal to its alpha gives 256, hence the cap at 255. Alpha
            // 0 copies the colour, which avoids a division by zero.
            const uint32_t c = pixels[channel];
            *out++ = alpha == 0 || alpha == 255 ? static_cast<uint8_t>(c)
                                                : static_cast<uint8_t>(std::min<uint32_t>(255, c * 256 / alpha));
        }
        *out++ = static_cast<uint8_t>(alpha);
    }
}

// Picks the neighbour closest to left + above - upperLeft. For 10, 20 and 12 the estimate is 18,
// the distances are 8, 2 and 6, and above wins. Ties must fall in the order left, above,
// upperLeft, because a PNG decoder repeats this choice to restore the row.
uint8_t paethPredictor(int32_t left, int32_t above, int32_t upperLeft) {
    const int32_t p = left + above - upperLeft;
    const int32_t pa = std::abs(p - left);
    const int32_t pb = std::abs(p - above);
    const int32_t pc = std::abs(p - upperLeft);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(left);
    if (pb <= pc) return static_cast<uint8_t>(above);
    return static_cast<uint8_t>(upperLeft);
}

// Fills the five filtered rows (each with its filter byte first) and answers the index of the one with
// the smallest sum of absolute signed bytes; ties go to the lower filter type.
int32_t choosePngFilter(const uint8_t* raw, const uint8_t* previous, int32_t rowLength, int32_t bpp,
                        std::array<std::vector<uint8_t>, kPngFilterCount>& filtered) {
    std::array<uint64_t, kPngFilterCount> scores{};
    for (int32_t i = 0; i < rowLength; ++i) {
        const int32_t x = raw[i];
        // The left neighbour is the same channel one pixel back, so the first bpp bytes have none
        // and use 0.
        const int32_t left = i >= bpp ? raw[i - bpp] : 0;
        const int32_t above = previous[i];
        const int32_t upperLeft = i >= bpp ? previous[i - bpp] : 0;
        // The order is that of the PNG filter types, so an index here is also the filter byte.
        // Differences wrap modulo 256, which a decoder reverses by adding: 3 - 5 is stored as 254.
        const uint8_t values[kPngFilterCount] = {
            static_cast<uint8_t>(x), static_cast<uint8_t>(x - left), static_cast<uint8_t>(x - above),
            static_cast<uint8_t>(x - (left + above) / 2), static_cast<uint8_t>(x - paethPredictor(left, above, upperLeft))};
        for (int32_t f = 0; f < kPngFilterCount; ++f) {
            filtered[f][i + 1] = values[f];
            // Read as signed, a small step down scores as low as a small step up: 254 counts as 2.
            scores[f] += static_cast<uint64_t>(std::abs(static_cast<int32_t>(static_cast<int8_t>(values[f]))));
        }
    }
    return static_cast<int32_t>(std::min_element(scores.begin(), scores.end()) - scores.begin());
}

// The IDAT payload: a zlib stream written through the sink as it is produced, with its CRC kept.
class PngIdatWriter {
public:
    PngIdatWriter(PngSink& sink, int32_t level, uint32_t outputSize) : sink_(sink), output_(outputSize) {
        // stream_ is already zeroed at this point, which makes zlib use its default allocators.
        ready_ = deflateInit2(&stream_, level, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        static const uint8_t kType[4] = {'I', 'D', 'A', 'T'};
        // A chunk's CRC covers type and data but not the length, so it starts with the four type
        // bytes.
        crc_ = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), kType, 4));
    }
    ~PngIdatWriter() {
        if (ready_) deflateEnd(&stream_);
    }
    PngIdatWriter(const PngIdatWriter&) = delete;
    PngIdatWriter& operator=(const PngIdatWriter&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] bool feed(const uint8_t* bytes, uint32_t count) { return run(bytes, count, Z_NO_FLUSH); }
    // Finishes the stream; true only when deflate reached its end and every byte reached the sink.
    [[nodiscard]] bool finish() { return run(nullptr, 0, Z_FINISH) && ended_; }
    [[nodiscard]] uint32_t compressedLength() const { return static_cast<uint32_t>(stream_.total_out); }
    [[nodiscard]] uint32_t crc() const { return crc_; }

private:
    // Runs deflate until the input is used up or, when finishing, until the stream ends. Each pass
    // reuses the whole output buffer, so its bytes must reach the sink and the CRC before the next
    // pass overwrites them.
    bool run(const uint8_t* bytes, uint32_t count, int flush) {
        if (ended_) return count == 0;
        // zlib may declare next_in without const, but deflate does not write to its input.
        stream_.next_in = const_cast<uint8_t*>(bytes);
        stream_.avail_in = count;
        for (;;) {
            stream_.next_out = output_.data();
            stream_.avail_out = static_cast<uInt>(output_.size());
            const int status = deflate(&stream_, flush);
            // Z_BUF_ERROR is not fatal: it means that this call could make no progress, as when
            // the previous one took the last input and filled the buffer exactly.
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) return false;
            const uint32_t produced = static_cast<uint32_t>(output_.size()) - stream_.avail_out;
            if (produced != 0) {
                if (!sink_.write(output_.data(), produced)) return false;
                crc_ = static_cast<uint32_t>(crc32(crc_, output_.data(), produced));
            }
            if (status == Z_STREAM_END) {
                ended_ = true;
                return true;
            }
            // Without flushing, the input is taken once deflate leaves output room unused.
            if (flush == Z_NO_FLUSH && stream_.avail_in == 0 && stream_.avail_out != 0) return true;
            // Finishing that makes no progress can never reach the stream end.
            if (status == Z_BUF_ERROR && produced == 0) return false;
        }
    }

    PngSink& sink_;
    std::vector<uint8_t> output_;
    z_stream stream_{};
    uint32_t crc_ = 0;
    bool ready_ = false;
    bool ended_ = false;
};

// The sink's begin must precede the first write and the signature must precede the chunks; the &&
// chain keeps that order.
bool writePngHeader(PngSink& sink, BitmapSurface& surface, int32_t width, int32_t height, PngColorType type) {
    uint8_t header[13];
    putBigEndian32(header, static_cast<uint32_t>(width));
    putBigEndian32(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;  // bit depth
    header[9] = static_cast<uint8_t>(type);
    header[10] = 0;  // compression: deflate
    header[11] = 0;  // filter method: adaptive
    header[12] = 0;  // no interlace
    return sink.begin(surface) && sink.write(kPngSignature, sizeof kPngSignature) &&
           writePngChunk("IHDR", header, sizeof header, sink);
}

// Deflates every row into the IDAT chunk, then patches its length and writes its CRC.
bool writePngImageData(PngSink& sink, const uint8_t* row, int32_t rowStep, int32_t width, int32_t height,
                       PngColorType type, bool fastCompression) {
    const int32_t bpp = type == PngColorType::Rgba ? 4 : 3;
    const int32_t rowLength = bpp * width;
    // The buffer holds two rows with their filter bytes: 10 RGBA pixels give 2 * 41 = 82 bytes.
    // This does not limit the output, since run loops until deflate leaves room.
    PngIdatWriter idat(sink, fastCompression ? 1 : 9, 2 * static_cast<uint32_t>(rowLength + 1));
    if (!idat.ready()) return false;

    // Taken before the placeholder is written, so it marks the chunk's length field.
    const uint32_t lengthPosition = sink.position();
    const uint8_t placeholder[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
    if (!sink.write(placeholder, sizeof placeholder)) return false;

    // Byte 0 stays 0, the filter type for an unfiltered row, so fast mode can feed raw directly.
    std::vector<uint8_t> raw(static_cast<size_t>(rowLength) + 1, 0);
    // PNG treats the row above the first one as all zeros.
    std::vector<uint8_t> previous(static_cast<size_t>(rowLength), 0);
    std::array<std::vector<uint8_t>, kPngFilterCount> filtered;
    // The filter bytes are set once, as choosePngFilter writes from index 1 on.
    for (int32_t f = 0; f < kPngFilterCount; ++f) {
        filtered[f].assign(static_cast<size_t>(rowLength) + 1, 0);
        filtered[f][0] = static_cast<uint8_t>(f);
    }
    for (int32_t y = 0; y < height; ++y, row += rowStep) {
        convertPngRow(row, width, type, raw.data() + 1);
        const uint8_t* chosen = raw.data();
        if (!fastCompression) {
            chosen = filtered[choosePngFilter(raw.data() + 1, previous.data(), rowLength, bpp, filtered)].data();
            // Filters predict from unfiltered bytes, so the raw row is kept. The copy must follow
            // the choice, which still needs the row above.
            std::copy(raw.begin() + 1, raw.end(), previous.begin());
        }
        if (!idat.feed(chosen, static_cast<uint32_t>(rowLength) + 1)) return false;
    }
    if (!idat.finish()) return false;

    // Remembered before seeking back, because the CRC goes right behind the compressed data.
    const uint32_t endPosition = sink.position();
    uint8_t lengthAndType[8] = {0, 0, 0, 0, 'I', 'D', 'A', 'T'};
    putBigEndian32(lengthAndType, idat.compressedLength());
    sink.seek(lengthPosition);
    if (!sink.write(lengthAndType, sizeof lengthAndType)) return false;
    sink.seek(endPosition);
    uint8_t crc[4];
    putBigEndian32(crc, idat.crc());
    return sink.write(crc, sizeof crc);
}

}  // namespace

bool writePngChunk(const char type[4], const uint8_t* data, uint32_t length, PngSink& sink) {
    uint8_t head[12];
    putBigEndian32(head, length);
    std::copy(type, type + 4, head + 4);
    // zlib's crc32 restarts on a null buffer: an empty chunk's CRC covers its type alone.
    uLong crc = crc32(crc32(0, nullptr, 0), head + 4, 4);
    if (length > 0) crc = crc32(crc, data, length);
    // An empty chunk goes out as one 12-byte write, with the CRC straight after the type.
    if (length == 0) {
        putBigEndian32(head + 8, static_cast<uint32_t>(crc));
        return sink.write(head, 12);
    }
    uint8_t tail[4];
    putBigEndian32(tail, static_cast<uint32_t>(crc));
    return sink.write(head, 8) && sink.write(data, length) && sink.write(tail, 4);
}

bool encodePng(BitmapSurface& surface, const SRECT& rect, PngSink& sink, bool fastCompression) {
    if (!surface.lock()) return false;
    const int32_t width = rect.xmax - rect.xmin;
    const int32_t height = rect.ymax - rect.ymin;
    int32_t rowStep = 0;
    const uint8_t* first = surfaceRowAddress(surface, rect, rowStep);
    const uint32_t format = surface.format();
    if (first == nullptr || (format != 1 && format != 2)) {
        surface.unlock();
        return false;
    }
    PngColorType type = PngColorType::Rgb;
    // Format 1 is written as RGB without a scan. Fast mode also skips the scan for format 2 and
    // takes RGBA even if each pixel is opaque.
    if (format == 2 && (fastCompression || (height > 0 && pngRectHasTransparency(first, rowStep, width, height))))
        type = PngColorType::Rgba;

    const bool written = writePngHeader(sink, surface, width, height, type) &&
                         writePngImageData(sink, first, rowStep, width, height, type, fastCompression);
    // No pixels are read after this point, so the surface is unlocked before the end chunk, and
    // also when writing failed.
    surface.unlock();
    return written && writePngChunk("IEND", nullptr, 0, sink) && sink.finish();
}

}  // namespace lumio
