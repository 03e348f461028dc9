/*
 * Turns the image record behind a store into pixels, or into size, format and transparency alone
 * on a header pass. decodeOnDemand runs prepare, dispatch and finish in that order; a background
 * job makes the same calls, with dispatch on a worker. prepare leaves in kind_, dataStart_,
 * dataLength_ and reader_ what the decoders work from. They report through failed_ and fatal_,
 * which finish reads to decide on a shutdown and on the cache.
 */
#include "render/bitmap/decode/ImageDecodeContext.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "render/bitmap/StoreCacheItems.h"
#include "render/bitmap/decode/DecodeTelemetrySpan.h"
#include "render/bitmap/decode/GifDecoder.h"
#include "render/bitmap/decode/JpegDecoder.h"
#include "render/bitmap/decode/JxrImage.h"
#include "render/bitmap/decode/PngDecoder.h"
#include "render/bitmap/decode/RecordInflater.h"

namespace lumio {

namespace {

// The header of a lossless record after the character id.
struct LosslessHeader {
    uint32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t tableCount = 0;
};

LosslessHeader readLosslessHeader(ImageRecordReader& reader) {
    LosslessHeader header;
    header.format = reader.readU8();
    header.width = reader.readU16();
    header.height = reader.readU16();
    // Formats 0 to 3 carry a colour table whose size is stored minus one: byte 0 means 1 entry,
    // byte 255 means 256.
    if (header.format <= 3) header.tableCount = reader.readU8() + 1;
    return header;
}

// The colour table at the start of a lossless stream: RGB (DefineBitsLossless, opaque) or RGBA
// (DefineBitsLossless2) entries.
bool inflateLosslessTable(RecordInflater& inflater, bool withAlpha, int32_t count, BitmapColorTable& table) {
    const int32_t entryBytes = withAlpha ? 4 : 3;
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * entryBytes);
    // The table heads the same compressed stream as the rows, so this read also brings the
    // inflater to the first row; 256 RGBA entries take 1024 inflated bytes.
    if (inflater.read(bytes.data(), static_cast<int32_t>(bytes.size())) == RecordInflater::Result::Error) return false;
    table.count = static_cast<uint32_t>(count);
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = bytes.data() + static_cast<size_t>(i) * entryBytes;
        const uint32_t alpha = entryBytes == 4 ? e[3] : 0xff;
        table.entries[i] = (alpha << 24) | (uint32_t{e[0]} << 16) | (uint32_t{e[1]} << 8) | e[2];
    }
    return true;
}

// Takes an alpha value into a premultiplied pixel: alpha replaced, each colour lowered to at most it.
uint32_t withAlpha(uint32_t pixel, uint32_t alpha) {
    // The colours are capped, not rescaled, so that no colour exceeds its alpha: 0xffc84010 with
    // alpha 0x80 gives 0x80804010.
    const uint32_t r = std::min((pixel >> 16) & 0xff, alpha);
    const uint32_t g = std::min((pixel >> 8) & 0xff, alpha);
    const uint32_t b = std::min(pixel & 0xff, alpha);
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

// Each early return leaves kind_ at None, so dispatch then does nothing. finish must still follow:
// it applies waiting requests and inserts the item of a store that already had its pixels.
void ImageDecodeContext::prepare(bool headerOnly) {
    headerOnly_ = headerOnly;
    // Step 1: a decode of this store that just ended has published its flags.
    { std::lock_guard<std::recursive_mutex> guard(store_.lock); }
    // Step 2: the store's cache item, made now (not inserted) or touched.
    if (store_.cacheItem() == nullptr) {
        store_.setCacheItem(std::make_unique<DecodedImageItem>(player_, store_, movie_));
    } else if (!headerOnly) {
        store_.cacheItem()->touch();
    }
    // Step 3: nothing to do with pixels already there.
    if (store_.flags.surfaceBacked || store_.buffer() != nullptr) return;
    // Step 4: drop what a header pass left.
    store_.releaseBits(false);
    // Step 5: the tag header.
    const ImageRecord& record = store_.record();
    reader_ = ImageRecordReader(record.data, record.length);
    tagCode_ = reader_.readTagHeader();
    // An incomplete record is not an error, so neither failed_ nor fatal_ is set.
    if (tagCode_ == ImageRecordReader::kTagIncomplete) return;
    if (tagCode_ == ImageRecordReader::kTagDamaged) {
        fatal_ = true;
        failed_ = true;
        return;
    }
    // Step 6: the character id.
    (void)reader_.readU16();
    // Step 7: by tag.
    switch (static_cast<TagCode>(tagCode_)) {
        case TagCode::DefineBits: decodeWithSharedTables(); break;
        case TagCode::DefineBitsLossless:
        case TagCode::DefineBitsLossless2: kind_ = ImageKind::Lossless; break;
        case TagCode::DefineBitsJPEG2:
        case TagCode::DefineBitsJPEG3:
        case TagCode::DefineBitsJPEG4: readJpegFamilyHeader(); break;
        default: break;
    }
}

// Uses the movie's shared decoder instead of creating one, and decodes the pixels at once, on a
// header pass too. kind_ stays None, so dispatch adds nothing. A missing movie or decoder fails
// the image but is not fatal.
void ImageDecodeContext::decodeWithSharedTables() {
    JpegDecoder* shared = movie_ != nullptr ? movie_->sharedJpegDecoder() : nullptr;
    if (shared == nullptr) {
        failed_ = true;
        return;
    }
    store_.flags.decodedWithSharedTables = true;
    bool fatal = false;
    if (!shared->readHeader(reader_, fatal) || !shared->decodeInto(store_, fatal, 0, 1)) {
        failed_ = true;
        fatal_ = fatal_ || fatal;
    }
}

// Finds where the image data begins and ends. JPEG3 and JPEG4 records give the length of the image
// data first, and the alpha plane fills the rest of the tag. With data from offset 12, a length of
// 600 and a tag end of 1000, the reader's end becomes 612 and bytes 612 to 999 are alpha. JPEG2
// data runs to the tag end.
void ImageDecodeContext::readJpegFamilyHeader() {
    tagEnd_ = reader_.end();
    if (isTag(TagCode::DefineBitsJPEG3) || isTag(TagCode::DefineBitsJPEG4)) {
        const auto alphaOffset = static_cast<int32_t>(reader_.readU32());
        // Lengths from 0x80000000 up turn negative in the cast and count as a corrupt record,
        // which is fatal; a record that is merely too short only fails.
        if (alphaOffset < 0) {
            fatal_ = true;
            failed_ = true;
            return;
        }
        if (isTag(TagCode::DefineBitsJPEG4)) deblocking_ = reader_.readU16();
        if (reader_.failed()) {
            failed_ = true;
            return;
        }
        // Added in 64 bits so that a huge length cannot overflow, then cut at the tag end.
        reader_.setEnd(static_cast<int32_t>(std::min<int64_t>(int64_t{reader_.position()} + alphaOffset, tagEnd_)));
    }
    dataStart_ = reader_.position();
    dataLength_ = reader_.end() - reader_.position();
    kind_ = sniffImageKind(reader_.here(), dataLength_);
}

void ImageDecodeContext::dispatch() {
    if (failed_) return;
    switch (kind_) {
        case ImageKind::Gif: decodeGif(); break;
        case ImageKind::Png: decodePng(); break;
        case ImageKind::Jpeg: decodeJpeg(); break;
        case ImageKind::JpegXr: decodeJpegXr(); break;
        case ImageKind::Zud: decodeZud(); break;
        case ImageKind::Lossless: decodeLossless(); break;
        case ImageKind::None: break;
    }
}

void ImageDecodeContext::decodeGif() {
    if (headerOnly_) {
        GifDecoder header(reader_.here(), dataLength_, nullptr, &player_);
        if (!header.readHeader()) return;
        store_.setGeometry(SBitmapFormat::Indexed8, header.screenWidth(), header.screenHeight(), 0);
        store_.flags.transparent = true;
        store_.flags.transparencyNeedsDecode = true;
        return;
    }
    GifDecoder decoder(reader_.here(), dataLength_, &store_, &player_);
    if (decoder.readHeader() && decoder.readImage()) {
        reader_.skip(dataLength_);
    } else {
        failed_ = true;
    }
}

void ImageDecodeContext::decodePng() {
    PngDecoder decoder(reader_.here(), dataLength_, headerOnly_ ? nullptr : &store_, &player_);
    if (!decoder.readHeader()) {
        // A header pass that cannot read the header sets no geometry and does not count as failed;
        // only a full decode sets failed_.
        if (!headerOnly_) failed_ = true;
        return;
    }
    if (headerOnly_) {
        store_.setGeometry(SBitmapFormat::Argb32, decoder.width(), decoder.height(), 0);
        store_.flags.transparent = decoder.hasTransparency();
        return;
    }
    if (decoder.decode()) {
        reader_.skip(dataLength_);
    } else {
        failed_ = true;
    }
}

void ImageDecodeContext::decodeZud() {
    // The texture reader lies above the pixel store; the host hands it over.
    const ImageFileDecoder* decoder = player_.zudDecoder();
    int32_t width = 0, height = 0;
    bool transparent = false;
    if (decoder == nullptr || !decoder->readHeader(reader_.here(), dataLength_, player_, width, height, transparent)) {
        if (!headerOnly_) failed_ = true;
        return;
    }
    if (headerOnly_) {
        store_.setGeometry(SBitmapFormat::Argb32, width, height, 0);
        store_.flags.transparent = transparent;
        return;
    }
    if (decoder->decodeInto(reader_.here(), dataLength_, player_, store_)) {
        reader_.skip(dataLength_);
    } else {
        failed_ = true;
    }
}

void ImageDecodeContext::decodeJpegXr() {
    JxrImage image(reader_.here(), dataLength_, &store_, &player_);
    bool hasAlpha = false;
    if (headerOnly_) {
        if (!image.readHeader(hasAlpha)) return;
        store_.setGeometry(SBitmapFormat::Argb32, image.width(), image.height(), 0);
        store_.flags.transparent = image.hasAlpha();
        store_.flags.transparencyNeedsDecode = hasAlpha;
        return;
    }
    // decode reads the header in the same exchange with the decode process.
    if (image.decode()) {
        reader_.skip(dataLength_);
    } else {
        failed_ = true;
    }
}

void ImageDecodeContext::decodeJpeg() {
    std::unique_ptr<JpegDecoder> decoder = JpegDecoder::create();
    if (decoder == nullptr) {
        failed_ = true;
        return;
    }
    // A JPEG3 record is taken to have an alpha plane; a JPEG4 record has one only when its image
    // data ends before the tag does. This must be settled before the reader's end goes back to
    // tagEnd_, after which the two would be equal.
    const bool alphaPlane =
        isTag(TagCode::DefineBitsJPEG3) || (isTag(TagCode::DefineBitsJPEG4) && reader_.end() < tagEnd_);
    // Step 1: the header.
    bool fatal = false;
    if (!decoder->readHeader(reader_, fatal)) {
        failed_ = true;
        fatal_ = fatal;
        return;
    }
    if (headerOnly_) {
        decoder->applyHeader(store_);
        store_.flags.transparent = alphaPlane;
        return;
    }
    // Step 2: the pixels.
    if (!decoder->decodeInto(store_, fatal, deblocking_, 1)) {
        failed_ = true;
        fatal_ = fatal;
        return;
    }
    reader_.setEnd(tagEnd_);
    // Step 3: the alpha plane after the image data.
    if (alphaPlane) applyAlphaPlane();
}

void ImageDecodeContext::applyAlphaPlane() {
    store_.flags.transparent = true;
    const int32_t width = store_.width();
    const int32_t height = store_.height();
    // Counted from the start of the record, not from the reader's position, which depends on how
    // far the JPEG decoder read.
    const int32_t alphaStart = dataStart_ + dataLength_;
    RecordInflater inflater(reader_.data() + alphaStart, tagEnd_ - alphaStart);
    std::vector<uint8_t> alpha(static_cast<size_t>(std::max(width, 0)));
    store_.lockBits(true);
    uint8_t* pixels = store_.lockedBits();
    for (int32_t y = 0; pixels != nullptr && y < height; ++y) {
        // A damaged alpha stream does not fail the image: the rows above keep their new alpha,
        // while this row and those below stay as the JPEG decoder left them.
        if (inflater.read(alpha.data(), width) == RecordInflater::Result::Error) break;
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * store_.rowBytes());
        const uint8_t* rowAlpha = alpha.data();
        for (int32_t x = 0; x < width; ++x) row[x] = withAlpha(row[x], rowAlpha[x]);
    }
    store_.unlockBits();
}

void ImageDecodeContext::decodeLossless() {
    // Step 1: format and size.
    const LosslessHeader header = readLosslessHeader(reader_);
    if (header.format > 6) {
        failed_ = true;
        return;
    }
    const auto format = static_cast<SBitmapFormat>(header.format);
    if (headerOnly_) {
        store_.setGeometry(format, header.width, header.height, 0);
        store_.flags.transparent = isTag(TagCode::DefineBitsLossless2);
        return;
    }
    // Step 2: the colour table.
    RecordInflater inflater(reader_.here(), reader_.remaining());
    BitmapColorTable table;
    if (header.format <= 3 && !inflateLosslessTable(inflater, isTag(TagCode::DefineBitsLossless2), header.tableCount, table)) {
        failed_ = true;
        return;
    }
    // Step 3: the store.
    (void)store_.initialize(format, header.width, header.height, header.format <= 3 ? &table : nullptr, false, false);
    store_.flags.transparent = isTag(TagCode::DefineBitsLossless2);
    // Without a buffer there is nowhere to write rows. failed_ stays clear here, as finish checks
    // for pixels itself before it inserts the item.
    if (store_.buffer() == nullptr) return;
    // Step 4: rows straight into the buffer.
    store_.lockBits(true);
    uint8_t* pixels = store_.lockedBits();
    // The record's width gives the bytes to inflate per row, while rows start store_.rowBytes()
    // apart; mixing the two up would misplace rows whenever they differ.
    const int32_t rowBytes = bitmapRowBytes(header.format, header.width);
    for (int32_t y = 0; pixels != nullptr && y < header.height; ++y) {
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * store_.rowBytes();
        if (inflater.read(row, rowBytes) == RecordInflater::Result::Error) {
            // Rows inflated so far stay in the buffer, but failed_ keeps the item out of the
            // cache. The loop is left with break so that unlockBits still runs.
            failed_ = true;
            break;
        }
        swapLosslessRows(row, header.format, header.width);
    }
    store_.unlockBits();
}

// Needed after a failed decode too, since requests held back while the worker wrote would
// otherwise stay pending.
void ImageDecodeContext::finish() {
    // Step 1: requests that came while a worker wrote the store.
    {
        std::lock_guard<std::recursive_mutex> guard(store_.lock);
        if (store_.flags.changePending) {
            store_.flags.changePending = false;
            store_.notifyLevelsChanged();
        }
        if (store_.flags.releasePending) {
            store_.flags.releasePending = false;
            store_.releaseBits(store_.flags.releasePendingLevels);
        }
    }
    // Step 2: a corrupt record shuts the player down.
    if (fatal_) player_.requestShutdown();
    // Steps 3 and 4: decoded pixels join the cache as the most recently used.
    if (failed_ || (!store_.flags.surfaceBacked && store_.buffer() == nullptr)) return;
    if (store_.cacheItem() != nullptr) store_.cacheItem()->insert();
}

void decodeOnDemand(SBitmapCore& store, ImageDecodeHost& player, ImageMovie* movie, bool headerOnly) {
    // Step 1: decoders re-initialise the store; its lock and pin counts survive.
    const int32_t lockCount = store.lockCount();
    const int32_t pinCount = store.pinCount();
    bool waited = false;
    {
        std::unique_lock<std::recursive_mutex> guard(store.lock);
        if (store.flags.decodePending) {
            // The predicate covers stray wake-ups. The wait gives up one level of the recursive
            // lock, so the calling thread must not hold it already, or endDecode on the worker
            // could never take it.
            store.decodeDone.wait(guard, [&store] { return !store.flags.decodePending; });
            waited = true;
        }
    }
    // After a wait the worker's result is taken as it is, even if that decode failed; the job runs
    // its own finish.
    if (!waited) {
        const DecodeTelemetrySpan span(player, ".rend.buildbits");
        ImageDecodeContext context(store, player, movie);
        context.prepare(headerOnly);
        context.dispatch();
        context.finish();
    }
    store.setLockAndPinCounts(lockCount, pinCount);
}

}  // namespace lumio
