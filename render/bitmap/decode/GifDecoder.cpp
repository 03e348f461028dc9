/*
 * Decodes the first image of a GIF into palette indices. readHeader has to succeed first:
 * readImage goes on from the reader position it leaves and uses the screen size and global table
 * it stored. readImage walks the blocks up to an image descriptor, decodeImage prepares and locks
 * the store, and decodeLzw turns the codes from readCode into pixels. Extension data and image
 * data both pass through block_, so each use must be finished before the next block is read.
 */
#include "render/bitmap/decode/GifDecoder.h"

#include <cstring>
#include <memory>

#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

constexpr int32_t kGifMaxCodes = 4096;
constexpr uint8_t kGifExtension = '!';
constexpr uint8_t kGifImageDescriptor = ',';
constexpr uint8_t kGifGraphicControl = 0xF9;

// The LZW tables of one image.
struct GifLzwTables {
    // A code above the clear code stands for the string of prefix[code] followed by the byte
    // suffix[code]. Literal codes stand for themselves and are not looked up here.
    uint16_t prefix[kGifMaxCodes];
    uint8_t suffix[kGifMaxCodes];
    // One byte more than there are codes: the unwinding loop stops at kGifMaxCodes bytes, and the
    // literal that starts the string is pushed after it.
    uint8_t stack[kGifMaxCodes + 1];
};

// Walks the rows of an image in file order: one by one, or in the four interlace passes.
class GifRowOrder {
public:
    GifRowOrder(int32_t height, bool interlaced) : height_(height), interlaced_(interlaced) {}
    [[nodiscard]] int32_t row() const { return row_; }
    [[nodiscard]] bool done() const { return row_ >= height_; }
    void next() {
        if (!interlaced_) {
            ++row_;
            return;
        }
        static constexpr int32_t kStarts[4] = {0, 4, 2, 1};
        static constexpr int32_t kSteps[4] = {8, 8, 4, 2};
        row_ += kSteps[pass_];
        // A low image has no rows in some passes, so more than one may be skipped. With height 3
        // the rows are 0, 2, 1: from 0 the step gives 8, pass 1 would start at row 4, pass 2
        // starts at 2, and pass 3 at 1. The next step gives 3, which is done.
        while (row_ >= height_ && pass_ < 3) {
            ++pass_;
            row_ = kStarts[pass_];
        }
    }

private:
    int32_t height_;
    bool interlaced_;
    int32_t row_ = 0;
    int32_t pass_ = 0;
};

// Little-endian: the bytes 0x2C 0x01 give 44 + 256 = 300.
uint16_t gifU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool GifDecoder::readHeader() {
    // The signature takes 6 bytes and the logical screen descriptor 7; this one check covers all
    // the reads through p below.
    if (!reader_.has(13)) return false;
    const uint8_t* p = reader_.here();
    if (std::memcmp(p, "GIF87a", 6) != 0 && std::memcmp(p, "GIF89a", 6) != 0) return false;
    screenWidth_ = gifU16(p + 6);
    screenHeight_ = gifU16(p + 8);
    if (player_ != nullptr && !player_->acceptsImageSize(screenWidth_, screenHeight_)) return false;
    const uint8_t flags = p[10];
    backgroundIndex_ = p[11];
    // The low three bits give the table size as a power of two: 2 means 2 << 2 = 8 entries.
    globalTableSize_ = 2 << (flags & 7);
    reader_.advance(13);
    if ((flags & 0x80) != 0) return reader_.readColorTable(globalTableSize_, globalTable_);
    return true;
}

// Reads sub-blocks into block_ until the empty one that ends the chain. What block_ held before is
// overwritten, so callers take what they need first.
bool GifDecoder::skipSubBlocks() {
    for (;;) {
        const int32_t n = reader_.readSubBlock(block_);
        if (n < 0) return false;
        if (n == 0) return true;
    }
}

bool GifDecoder::readImage() {
    for (;;) {
        const int32_t introducer = reader_.readByte();
        if (introducer == kGifExtension) {
            const int32_t label = reader_.readByte();
            if (label < 0) return false;
            if (label == kGifGraphicControl) {
                const int32_t n = reader_.readSubBlock(block_);
                if (n != 4) return false;
                // Bit 0 of the first byte says that the fourth names a transparent index. It is
                // kept in the member because the image it applies to comes in a later block.
                if ((block_[0] & 1) != 0) transparentIndex_ = block_[3];
            }
            if (!skipSubBlocks()) return false;
            continue;
        }
        // Anything other than an extension or an image ends the search, the end of the data
        // included, so a file without an image fails.
        if (introducer != kGifImageDescriptor || !reader_.has(9)) return false;
        const uint8_t* p = reader_.here();
        const int32_t left = gifU16(p);
        const int32_t top = gifU16(p + 2);
        const int32_t width = gifU16(p + 4);
        const int32_t height = gifU16(p + 6);
        const uint8_t flags = p[8];
        reader_.advance(9);
        if ((flags & 0x80) != 0) {
            GifColorTable local;
            if (!reader_.readColorTable(2 << (flags & 7), local)) return false;
            return decodeImage(left, top, width, height, (flags & 0x40) != 0, local);
        }
        return decodeImage(left, top, width, height, (flags & 0x40) != 0, globalTable_);
    }
}

bool GifDecoder::decodeImage(int32_t left, int32_t top, int32_t width, int32_t height, bool interlaced,
                             const GifColorTable& table) {
    // Step 1: the store of the screen's size, filled with the background index.
    SBitmapCore* store = reader_.bitmap();
    uint8_t* pixels = nullptr;
    int32_t stride = 0;
    if (store != nullptr) {
        if (store->buffer() == nullptr) {
            BitmapColorTable colors;
            colors.count = static_cast<uint32_t>(table.count);
            std::memcpy(colors.entries, table.entries, sizeof colors.entries);
            // The transparent entry is zeroed in the copy that goes to the store; the decoder's
            // own table stays as read.
            if (transparentIndex_ >= 0) colors.entries[transparentIndex_ & 0xff] = 0;
            (void)store->initialize(SBitmapFormat::Indexed8, screenWidth_, screenHeight_, &colors, false, false);
            store->flags.transparent = transparentIndex_ >= 0;
        }
        store->lockBits(true);
        pixels = store->lockedBits();
        stride = store->rowBytes();
        // The image may cover only part of the screen, or end early, so every row gets the
        // background index first. Only the screen's width is filled, not the rest of the stride.
        for (int32_t y = 0; pixels != nullptr && y < screenHeight_; ++y) {
            std::memset(pixels + static_cast<ptrdiff_t>(y) * stride, backgroundIndex_, static_cast<size_t>(screenWidth_));
        }
    }
    // Keeps stored indices inside the table when its count is a power of two: with 4 entries the
    // mask is 3, and index 6 is stored as 2. An empty table turns every decoded index into 0.
    const uint32_t indexMask = table.count > 0 ? static_cast<uint32_t>(table.count - 1) : 0;
    // With no pixels the codes are still read and checked, so the result tells whether the data
    // decodes.
    const bool ok = decodeLzw(left, top, width, height, interlaced, indexMask, pixels, stride);
    // Step 7: the store is unlocked on every exit.
    if (store != nullptr) store->unlockBits();
    return ok;
}

bool GifDecoder::decodeLzw(int32_t left, int32_t top, int32_t width, int32_t height, bool interlaced,
                           uint32_t indexMask, uint8_t* pixels, int32_t stride) {
    // Step 2: the bit reader and the code sizes.
    blockLength_ = 0;
    blockPosition_ = 0;
    bitBuffer_ = 0;
    bitCount_ = 0;
    blocksEnded_ = false;
    const int32_t minimumSize = reader_.readByte();
    // Codes start one bit wider than this value and may not exceed 12 bits, hence the limit of 11.
    if (minimumSize < 0 || minimumSize > 11) return false;
    const int32_t clear = 1 << minimumSize;
    const int32_t end = clear + 1;
    int32_t width_bits = minimumSize + 1;
    int32_t nextFree = clear + 2;
    int32_t previous = -1;
    uint8_t firstByte = 0;
    auto tables = std::make_unique<GifLzwTables>();
    GifRowOrder rows(height, interlaced);
    int32_t x = 0;
    // Places one index and moves on in file order. Pixels beyond the right or bottom edge of the
    // screen are dropped but still counted, so the following ones keep their places; pixels after
    // the last row are ignored.
    const auto emit = [&](uint8_t index) {
        if (rows.done()) return;
        const int32_t sx = left + x;
        const int32_t sy = top + rows.row();
        if (pixels != nullptr && sx < screenWidth_ && sy < screenHeight_) {
            pixels[static_cast<ptrdiff_t>(sy) * stride + sx] = static_cast<uint8_t>(index & indexMask);
        }
        if (++x >= width) {
            x = 0;
            rows.next();
        }
    };
    // Step 3: the codes.
    for (;;) {
        const int32_t code = readCode(width_bits);
        // Data that stops without an end code is accepted; pixels not reached keep the background
        // index.
        if (code == kCodeEndOfData) return true;
        if (code == kCodeShortfall || code >= kGifMaxCodes) return false;
        // A clear code forgets all strings by resetting nextFree; the old table entries need no
        // wiping, as a code above nextFree is refused. For a minimum size of 2, clear is 4, end is
        // 5, the first free code is 6 and codes are 3 bits wide again.
        if (code == clear) {
            width_bits = minimumSize + 1;
            nextFree = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) break;
        // The first code after a clear has no predecessor to extend, so it must be a literal, and
        // it adds no table entry.
        if (previous < 0) {
            if (code > clear) return false;
            firstByte = static_cast<uint8_t>(code);
            emit(firstByte);
            previous = code;
            continue;
        }
        if (code > nextFree) return false;
        // Unwind the code's string onto the stack, last byte first.
        int32_t depth = 0;
        int32_t walk = code;
        // The code may name the very entry this step is about to add: the previous string followed
        // by its own first byte. With previous 1 and code 6 just free, 1 is pushed for the end,
        // the walk from 1 adds another, and the output is 1, 1.
        if (code == nextFree) {
            tables->stack[depth++] = firstByte;
            walk = previous;
        }
        while (walk > clear) {
            // Bounds the writes to the stack however long the chain of prefixes is.
            if (depth >= kGifMaxCodes) return false;
            tables->stack[depth++] = tables->suffix[walk];
            walk = tables->prefix[walk];
        }
        firstByte = static_cast<uint8_t>(walk);
        tables->stack[depth++] = firstByte;
        while (depth > 0) emit(tables->stack[--depth]);
        if (nextFree >= kGifMaxCodes) return false;
        // The new entry is the previous string plus the first byte of the current one, known only
        // now that the current code is unwound.
        tables->prefix[nextFree] = static_cast<uint16_t>(previous);
        tables->suffix[nextFree] = firstByte;
        ++nextFree;
        // The width grows as soon as the next free code no longer fits: with 3-bit codes, adding
        // entry 7 makes nextFree 8, and the next code is read with 4 bits. At 12 bits it stays.
        if (nextFree >= (1 << width_bits) && width_bits < 12) ++width_bits;
        previous = code;
    }
    // Step 4: after the end code, the sub-blocks must end cleanly.
    for (;;) {
        // The values are ignored here; reading goes on only to reach the empty sub-block, and a
        // read failure before it fails the image.
        const int32_t code = readCode(width_bits);
        if (code == kCodeEndOfData) return true;
        if (code == kCodeShortfall) return false;
    }
}

// Tops up bitBuffer_ a byte at a time, across sub-block borders, until it holds enough bits. Bits
// left over stay for the next call: from the byte 0x8C, 3-bit reads give 4, then 1, and the last
// two bits join the next byte.
int32_t GifDecoder::readCode(int32_t bits) {
    while (bitCount_ < bits) {
        if (blockPosition_ >= blockLength_) {
            // Once the empty sub-block was seen, nothing more is read, so further calls cannot run
            // into the blocks after the image.
            if (blocksEnded_) return kCodeEndOfData;
            const int32_t n = reader_.readSubBlock(block_);
            if (n < 0) return kCodeShortfall;
            if (n == 0) {
                blocksEnded_ = true;
                return kCodeEndOfData;
            }
            blockLength_ = n;
            blockPosition_ = 0;
        }
        // Fewer than 12 bits are waiting when a byte is added, so at most 19 are held and the
        // 32-bit buffer cannot overflow.
        bitBuffer_ |= uint32_t{block_[blockPosition_++]} << bitCount_;
        bitCount_ += 8;
    }
    const int32_t code = static_cast<int32_t>(bitBuffer_ & ((1u << bits) - 1));
    bitBuffer_ >>= bits;
    bitCount_ -= bits;
    return code;
}

}  // namespace lumio
