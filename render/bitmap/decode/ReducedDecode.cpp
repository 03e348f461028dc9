/*
 * Decodes an image record straight into a store 2, 4 or 8 times smaller, without building the
 * full-size image in a store first. decodeReduced reads the tag header and hands the same reader
 * on, so each helper must take its fields in record order before the compressed data begins.
 * Lossless rows are inflated in bands of `reduction` rows and averaged down to one level row; for
 * JPEG the decoder does the reduction itself, and a separate alpha plane is then averaged over the
 * result.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "base/format/TagCode.h"
#include "render/bitmap/ReducedLevels.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/decode/ImageDecodeContext.h"
#include "render/bitmap/decode/JpegDecoder.h"
#include "render/bitmap/decode/RecordInflater.h"

namespace lumio {

namespace {

// The number of halvings. Anything but 2 or 4 counts as 8, which holds because decodeReduced lets
// no other value through.
int32_t reductionSteps(int32_t reduction) { return reduction == 2 ? 1 : (reduction == 4 ? 2 : 3); }

// Halves `rows` source rows (of the given format) down to one level row, through a 32-bit scratch band.
void reduceRowBand(const uint8_t* rows, int32_t rowBytes, uint32_t format, const BitmapColorTable* table,
                   int32_t reduction, int32_t levelWidth, std::vector<uint8_t>& scratch, uint8_t* levelRow) {
    const int32_t steps = reductionSteps(reduction);
    const int32_t scratchRowBytes = 4 * levelWidth * reduction;
    int32_t width = levelWidth * reduction;
    int32_t height = reduction;
    const uint8_t* from = rows;
    int32_t fromRowBytes = rowBytes;
    uint32_t fromFormat = format;
    // All halvings but the last land in scratch. With reduction 8 and levelWidth 100, 800x8 source
    // pixels become 400x4, then 200x2, and the call after the loop makes the 100x1 level row. The
    // second halving reads and writes scratch at the same time, so downsampleRows has to cope with
    // output that overlaps its input.
    for (int32_t step = 1; step < steps; ++step) {
        width /= 2;
        height /= 2;
        downsampleRows(from, fromRowBytes, fromFormat, scratch.data(), scratchRowBytes, width, height, table);
        from = scratch.data();
        fromRowBytes = scratchRowBytes;
        fromFormat = formatCode(SBitmapFormat::Argb32);
    }
    downsampleRows(from, fromRowBytes, fromFormat, levelRow, 0, levelWidth, 1, table);
}

bool decodeReducedLossless(SBitmapCore& level, ImageRecordReader& reader, TagCode tag, int32_t reduction) {
    const uint32_t format = reader.readU8();
    const int32_t width = reader.readU16();
    const int32_t height = reader.readU16();
    // The table size is stored less one, so a byte of 255 means 256 entries.
    const int32_t tableCount = format <= 3 ? reader.readU8() + 1 : 0;
    if (reader.failed() || format > 5) return false;
    RecordInflater inflater(reader.here(), reader.remaining());
    BitmapColorTable table;
    if (format <= 3) {
        const int32_t entryBytes = tag == TagCode::DefineBitsLossless2 ? 4 : 3;
        std::vector<uint8_t> bytes(static_cast<size_t>(tableCount) * entryBytes);
        // The colour table opens the same zlib stream as the rows, so it has to be read before
        // them. A stream that ends early is accepted here, with the missing bytes as zeros.
        if (inflater.read(bytes.data(), static_cast<int32_t>(bytes.size())) == RecordInflater::Result::Error) {
            return false;
        }
        table.count = static_cast<uint32_t>(tableCount);
        for (int32_t i = 0; i < tableCount; ++i) {
            const uint8_t* e = bytes.data() + static_cast<size_t>(i) * entryBytes;
            table.entries[i] = (uint32_t{entryBytes == 4 ? e[3] : uint8_t{0xff}} << 24) | (uint32_t{e[0]} << 16) |
                               (uint32_t{e[1]} << 8) | e[2];
        }
    }
    // Both sizes round down: a height of 101 at reduction 4 gives 25 level rows, and the last
    // source row is never inflated.
    const int32_t levelWidth = width / reduction;
    const int32_t levelHeight = height / reduction;
    if (!level.initialize(SBitmapFormat::Argb32, levelWidth, levelHeight, nullptr, false, false)) return false;
    level.flags.transparent = tag == TagCode::DefineBitsLossless2;
    const int32_t rowBytes = bitmapRowBytes(format, width);
    std::vector<uint8_t> rows(static_cast<size_t>(rowBytes) * reduction);
    std::vector<uint8_t> scratch(static_cast<size_t>(4) * levelWidth * reduction * reduction);
    level.lockBits(true);
    uint8_t* pixels = level.lockedBits();
    bool ok = pixels != nullptr;
    for (int32_t y = 0; ok && y < levelHeight; ++y) {
        for (int32_t r = 0; r < reduction; ++r) {
            uint8_t* row = rows.data() + static_cast<size_t>(r) * rowBytes;
            if (inflater.read(row, rowBytes) == RecordInflater::Result::Error) {
                ok = false;
                break;
            }
            // Has to come before the reduction, which works on pixels in the store's byte order.
            swapLosslessRows(row, format, width);
        }
        if (ok) {
            reduceRowBand(rows.data(), rowBytes, format, &table, reduction, levelWidth, scratch,
                          pixels + static_cast<ptrdiff_t>(y) * level.rowBytes());
        }
    }
    level.unlockBits();
    return ok;
}

bool decodeReducedJpeg(SBitmapCore& level, ImageRecordReader& reader, TagCode tag, int32_t reduction) {
    const int32_t tagEnd = reader.end();
    uint16_t deblocking = 0;
    if (tag == TagCode::DefineBitsJPEG3 || tag == TagCode::DefineBitsJPEG4) {
        const auto alphaOffset = static_cast<int32_t>(reader.readU32());
        if (alphaOffset < 0) return false;
        if (tag == TagCode::DefineBitsJPEG4) deblocking = reader.readU16();
        if (reader.failed()) return false;
        // The offset counts from the end of these fields. The sum is taken in 64 bits so that a
        // huge offset cannot overflow, then cut to the tag: position 12, offset 500 and tag end
        // 400 give 400, leaving no alpha bytes.
        reader.setEnd(static_cast<int32_t>(std::min<int64_t>(int64_t{reader.position()} + alphaOffset, tagEnd)));
    }
    const int32_t dataEnd = reader.end();
    const ImageKind kind = sniffImageKind(reader.here(), reader.remaining());
    if (kind != ImageKind::Jpeg) return false;
    std::unique_ptr<JpegDecoder> decoder = JpegDecoder::create();
    bool fatal = false;
    if (decoder == nullptr || !decoder->readHeader(reader, fatal) ||
        !decoder->decodeInto(level, fatal, deblocking, reduction)) {
        return false;
    }
    // DefineBitsJPEG4 skips the alpha step when nothing follows the JPEG data. DefineBitsJPEG3
    // runs it regardless, and with no bytes to inflate the zeros clear every pixel.
    const bool alphaPlane = tag == TagCode::DefineBitsJPEG3 || (tag == TagCode::DefineBitsJPEG4 && dataEnd < tagEnd);
    if (!alphaPlane) return true;
    // The alpha plane, `reduction` rows at a time, averaged over each level pixel's block.
    level.flags.transparent = true;
    const int32_t fullWidth = decoder->width();
    const int32_t levelWidth = level.width();
    RecordInflater inflater(reader.data() + dataEnd, tagEnd - dataEnd);
    std::vector<uint8_t> alpha(static_cast<size_t>(fullWidth) * reduction);
    level.lockBits(true);
    uint8_t* pixels = level.lockedBits();
    bool ok = pixels != nullptr;
    for (int32_t y = 0; ok && y < level.height(); ++y) {
        if (inflater.read(alpha.data(), fullWidth * reduction) == RecordInflater::Result::Error) {
            ok = false;
            break;
        }
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * level.rowBytes());
        for (int32_t x = 0; x < levelWidth; ++x) {
            uint32_t sum = 0;
            for (int32_t r = 0; r < reduction; ++r) {
                // The column bound keeps a block that hangs over the right edge from reading into
                // the next alpha row: at full width 10 and reduction 4, level pixel 2 takes just
                // columns 8 and 9.
                for (int32_t c = 0; c < reduction && x * reduction + c < fullWidth; ++c) {
                    sum += alpha[static_cast<size_t>(r) * fullWidth + x * reduction + c];
                }
            }
            const uint32_t a = sum / static_cast<uint32_t>(reduction * reduction);
            const uint32_t p = row[x];
            // The words are premultiplied, so no channel may exceed its alpha; colours are capped
            // rather than scaled. With a = 127, 0xFFC86432 becomes 0x7F7F6432.
            row[x] = (a << 24) | (std::min((p >> 16) & 0xff, a) << 16) | (std::min((p >> 8) & 0xff, a) << 8) |
                     std::min(p & 0xff, a);
        }
    }
    level.unlockBits();
    return ok;
}

}  // namespace

// Takes only the record from top, not its pixels. False can also come after level was initialized,
// so its pixels count only when this returns true.
bool decodeReduced(SBitmapCore& level, SBitmapCore& top, int32_t reduction) {
    if (reduction != 2 && reduction != 4 && reduction != 8) return false;
    // Step 1: the tag header of the top store's record.
    const ImageRecord& record = top.record();
    ImageRecordReader reader(record.data, record.length);
    const int code = reader.readTagHeader();
    if (code < 0) return false;
    const auto tag = static_cast<TagCode>(code);
    (void)reader.readU16();
    if (reader.failed()) return false;
    // Steps 2 to 4: by tag.
    switch (tag) {
        case TagCode::DefineBitsLossless:
        case TagCode::DefineBitsLossless2: return decodeReducedLossless(level, reader, tag, reduction);
        case TagCode::DefineBitsJPEG2:
        case TagCode::DefineBitsJPEG3:
        case TagCode::DefineBitsJPEG4: return decodeReducedJpeg(level, reader, tag, reduction);
        default: return false;
    }
}

}  // namespace lumio
