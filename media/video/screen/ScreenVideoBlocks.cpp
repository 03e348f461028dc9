#include "media/video/screen/ScreenVideoBlocks.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "render/gpu/BitmapSurface.h"

namespace lumio {

namespace {

// The palette of version 2 until a frame brings one (0xRRGGBB).
constexpr std::array<int32_t, ScreenVideoBlocks::kPaletteEntries> kDefaultScreenPalette = {
    0x000000, 0x333333, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF, 0x330000, 0x660000, 0x990000, 0xCC0000, 0xFF0000,
    0x003300, 0x006600, 0x009900, 0x00CC00, 0x00FF00, 0x000033, 0x000066, 0x000099, 0x0000CC, 0x0000FF, 0x333300,
    0x666600, 0x999900, 0xCCCC00, 0xFFFF00, 0x003333, 0x006666, 0x009999, 0x00CCCC, 0x00FFFF, 0x330033, 0x660066,
    0x990099, 0xCC00CC, 0xFF00FF, 0xFFFF33, 0xFFFF66, 0xFFFF99, 0xFFFFCC, 0xFF33FF, 0xFF66FF, 0xFF99FF, 0xFFCCFF,
    0x33FFFF, 0x66FFFF, 0x99FFFF, 0xCCFFFF, 0xCCCC33, 0xCCCC66, 0xCCCC99, 0xCCCCFF, 0xCC33CC, 0xCC66CC, 0xCC99CC,
    0xCCFFCC, 0x33CCCC, 0x66CCCC, 0x99CCCC, 0xFFCCCC, 0x999933, 0x999966, 0x9999CC, 0x9999FF, 0x993399, 0x996699,
    0x99CC99, 0x99FF99, 0x339999, 0x669999, 0xCC9999, 0xFF9999, 0x666633, 0x666699, 0x6666CC, 0x6666FF, 0x663366,
    0x669966, 0x66CC66, 0x66FF66, 0x336666, 0x996666, 0xCC6666, 0xFF6666, 0x333366, 0x333399, 0x3333CC, 0x3333FF,
    0x336633, 0x339933, 0x33CC33, 0x33FF33, 0x663333, 0x993333, 0xCC3333, 0xFF3333, 0x003366, 0x336600, 0x660033,
    0x006633, 0x330066, 0x663300, 0x336699, 0x669933, 0x993366, 0x339966, 0x663399, 0x996633, 0x6699CC, 0x99CC66,
    0xCC6699, 0x66CC99, 0x9966CC, 0xCC9966, 0x99CCFF, 0xCCFF99, 0xFF99CC, 0x99FFCC, 0xCC99FF, 0xFFCC99, 0x111111,
    0x222222, 0x444444, 0x555555, 0xAAAAAA, 0xBBBBBB, 0xDDDDDD, 0xEEEEEE};

constexpr int32_t kColors15Entries = 1 << 15;
// Version 2 block flags: bits 3-4 the colour depth, then the row range and the two primings.
constexpr uint8_t kBlockPrimedWithPrevious = 0x01;
constexpr uint8_t kBlockRowRange = 0x04;
constexpr uint8_t kBlockPrimedOrRanged = 0x07;
constexpr int32_t kBlockPaletteDepth = 2;
// Version 2 frame flags (the byte after the header).
constexpr uint8_t kFramePalette = 0x01;
constexpr uint8_t kFrameKeyImage = 0x02;
// The largest stored deflate block, so priming data are fed in pieces of at most this.
constexpr uint32_t kLargestStoredDeflateBlock = 0xFFFF;

// The decompression room of a block: the largest zlib output of its pixels with some slack.
uint32_t blockCodingRoom(int32_t blockWidth, int32_t blockHeight, uint32_t least) {
    const int64_t room = (int64_t(blockWidth) * blockHeight * 312 / 100 + 64) & ~int64_t(15);
    return static_cast<uint32_t>(std::max<int64_t>(least, room));
}

int32_t blocksAlong(int32_t value, int32_t divisor) { return (value + divisor - 1) / divisor; }

uint32_t readBlockSize(const uint8_t* bytes) { return uint32_t(bytes[0]) << 8 | bytes[1]; }

// Ends a raw or zlib inflation however the block's decode leaves it.
class BlockInflater {
public:
    explicit BlockInflater(int32_t windowBits) { started_ = inflateInit2(&stream_, windowBits) == Z_OK; }
    ~BlockInflater() {
        if (started_) (void)inflateEnd(&stream_);
    }
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    [[nodiscard]] bool started() const { return started_; }
    // Inflates all of in into out (whose content does not matter: the bytes only fill the window).
    [[nodiscard]] bool feed(const uint8_t* in, uint32_t length, std::vector<uint8_t>& out) {
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = length;
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        return inflate(&stream_, Z_SYNC_FLUSH) == Z_OK && stream_.avail_in == 0;
    }
    // Inflates in into out; the zlib result, with the bytes written in produced.
    [[nodiscard]] int inflateInto(const uint8_t* in, uint32_t length, uint8_t* out, uint32_t capacity,
                                  uint32_t& produced) {
        stream_.next_in = const_cast<Bytef*>(in);
        stream_.avail_in = length;
        stream_.next_out = out;
        stream_.avail_out = capacity;
        const int result = inflate(&stream_, Z_SYNC_FLUSH);
        produced = capacity - stream_.avail_out;
        return result;
    }
    [[nodiscard]] bool end() {
        started_ = false;
        return inflateEnd(&stream_) == Z_OK;
    }

private:
    z_stream stream_{};
    bool started_ = false;
};

// Primes the stream's window with data, as stored deflate blocks that are not the last.
bool primeWindow(BlockInflater& stream, const std::vector<uint8_t>& data, std::vector<uint8_t>& out) {
    for (size_t done = 0; done < data.size();) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(kLargestStoredDeflateBlock, data.size() - done));
        const uint8_t header[5] = {0x00, uint8_t(n & 0xFF), uint8_t(n >> 8), uint8_t(~n & 0xFF),
                                   uint8_t((n >> 8) ^ 0xFF)};
        if (!stream.feed(header, sizeof header, out) || !stream.feed(data.data() + done, n, out)) return false;
        done += n;
    }
    return true;
}

}  // namespace

ScreenVideoBlocks::~ScreenVideoBlocks() = default;

bool ScreenVideoBlocks::decompress(uint8_t* /*out*/, uint32_t* /*outLength*/, const uint8_t* /*in*/,
                                   uint32_t /*inLength*/) {
    return false;
}

bool ZlibScreenVideoBlocks::decompress(uint8_t* out, uint32_t* outLength, const uint8_t* in, uint32_t inLength) {
    // An empty input is an empty result (the capacity passed in is not a length).
    if (inLength == 0) {
        *outLength = 0;
        return true;
    }
    uLongf produced = *outLength;
    const int result = uncompress(out, &produced, in, inLength);
    *outLength = static_cast<uint32_t>(produced);
    return result == Z_OK;
}

bool readScreenVideoFrameSize(const uint8_t* packet, uint32_t length, ScreenVideoFrameSize& size) {
    // The tag header byte, both sizes and at least one byte of blocks; frame type 0 has no picture.
    if (length <= ScreenVideoBlocks::kHeaderBytes + 1 || packet[0] < 0x10) return false;
    size.width = (packet[1] & 0x0F) << 8 | packet[2];
    size.height = (packet[3] & 0x0F) << 8 | packet[4];
    size.blockWidth = (packet[1] & 0xF0) + 16;
    size.blockHeight = (packet[3] & 0xF0) + 16;
    return size.width != 0 && size.height != 0;
}

bool ScreenVideoBlocks::setup(int32_t width, int32_t height, int32_t blockWidth, int32_t blockHeight) {
    if (!blocks_.empty() && width == width_ && height == height_ && blockWidth == blockWidth_ &&
        blockHeight == blockHeight_) {
        return true;
    }
    if (width <= 0 || height <= 0 || blockWidth <= 0 || blockHeight <= 0) return false;
    // The scratch buffer is sized for the blocks: made again at the next version 2 frame.
    scratch_ = {};
    width_ = width;
    height_ = height;
    return layoutBlocks(blockWidth, blockHeight);
}

bool ScreenVideoBlocks::layoutBlocks(int32_t blockWidth, int32_t blockHeight) {
    blockWidth_ = blockWidth;
    blockHeight_ = blockHeight;
    columns_ = blocksAlong(width_, blockWidth);
    rows_ = blocksAlong(height_, blockHeight);
    const int32_t lastWidth = width_ % blockWidth;
    const int32_t lastHeight = height_ % blockHeight;
    blocks_.clear();
    try {
        blocks_.resize(size_t(columns_) * rows_);
    } catch (const std::bad_alloc&) {
        // No grid without memory for it: frames fail until a later setup lays one out.
        blocks_ = {};
        width_ = height_ = columns_ = rows_ = 0;
        return false;
    }
    for (int32_t row = 0; row < rows_; ++row) {
        for (int32_t column = 0; column < columns_; ++column) {
            ScreenVideoBlock& block = blocks_[size_t(row) * columns_ + column];
            // The last row is the top band, the last column the right edge: both may be cut short.
            block.height = row == rows_ - 1 && lastHeight != 0 ? lastHeight : blockHeight;
            block.width = column == columns_ - 1 && lastWidth != 0 ? lastWidth : blockWidth;
        }
    }
    return true;
}

const ScreenVideoBlock& ScreenVideoBlocks::blockAt(int32_t row, int32_t column) const {
    return blocks_[size_t(row) * columns_ + column];
}

int32_t ScreenVideoBlocks::paletteEntry(int32_t n) const {
    return palette_ != nullptr ? palette_[n] : kDefaultScreenPalette[size_t(n)];
}

uint32_t ScreenVideoBlocks::blockBufferSize() const { return blockCodingRoom(blockWidth_, blockHeight_, 256); }

void ScreenVideoBlocks::prepareVersion2() {
    if (scratch_.empty()) scratch_.resize(blockCodingRoom(blockWidth_, blockHeight_, 1024));
    if (colors15_ == nullptr) {
        colors15_ = std::make_unique<int32_t[]>(kColors15Entries);
        // Each 5-bit component moves to the top of its byte; red in bits 16-23.
        for (int32_t i = 0; i < kColors15Entries; ++i) {
            colors15_[i] = ((i >> 10) & 31) << 19 | ((i >> 5) & 31) << 11 | (i & 31) << 3;
        }
    }
    if (palette_ == nullptr) {
        palette_ = std::make_unique<int32_t[]>(kPaletteEntries);
        std::copy(kDefaultScreenPalette.begin(), kDefaultScreenPalette.end(), palette_.get());
    }
}

int32_t ScreenVideoBlocks::decodeFrame(const uint8_t* packet, uint32_t length, int32_t codec) {
    if (blocks_.empty() || length < kHeaderBytes) return -1;
    // Running out of memory for the buffers of a block or of version 2 fails the frame.
    try {
        if (codec != kScreenVideo2) {
            const int32_t blocks = decodeBlockSet(packet + kHeaderBytes, length - kHeaderBytes, false);
            return blocks < 0 ? -1 : int32_t(kHeaderBytes) + blocks;
        }
        return decodeVersion2Frame(packet, length);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

int32_t ScreenVideoBlocks::decodeVersion2Frame(const uint8_t* packet, uint32_t length) {
    if (length <= kHeaderBytes) return -1;
    prepareVersion2();
    const uint8_t frameFlags = packet[kHeaderBytes];
    uint32_t at = kHeaderBytes + 1;
    if ((frameFlags & kFramePalette) != 0) at += readPalette(packet + at, length - at);
    // The changed blocks, then (when the frame says so) the key image's blocks.
    const int32_t changed = decodeBlockSet(packet + at, length - at, true);
    if (changed <= 0) return -1;
    at += uint32_t(changed);
    if ((frameFlags & kFrameKeyImage) != 0 && at < length) {
        const int32_t image = decodeBlockSet(packet + at, length - at, true);
        if (image < 0) return -1;
        at += uint32_t(image);
    }
    return int32_t(at);
}

uint32_t ScreenVideoBlocks::readPalette(const uint8_t* data, uint32_t length) {
    if (length < 2) return length;
    const uint32_t size = readBlockSize(data);
    // A section that is empty or runs past the frame is skipped by its size bytes alone.
    if (size == 0 || size > length - 2) return 2;
    uint32_t produced = static_cast<uint32_t>(scratch_.size());
    if (decompress(scratch_.data(), &produced, data + 2, size) && produced == kPaletteBytes) {
        for (int32_t n = 0; n < kPaletteEntries; ++n) {
            const uint8_t* rgb = scratch_.data() + 3 * n;
            palette_[n] = int32_t(rgb[0]) << 16 | int32_t(rgb[1]) << 8 | rgb[2];
        }
    }
    return 2 + size;
}

int32_t ScreenVideoBlocks::decodeBlockSet(const uint8_t* data, uint32_t length, bool version2) {
    const uint32_t bufferSize = blockBufferSize();
    uint32_t at = 0;
    // Row by row from the bottom of the picture, left to right.
    for (ScreenVideoBlock& block : blocks_) {
        if (length - at < 2) return -1;
        const uint32_t size = readBlockSize(data + at);
        at += 2;
        if (size > length - at) return -1;
        // A size of 0: the block did not change.
        if (size != 0) {
            if (block.pixels.size() < bufferSize) block.pixels.resize(bufferSize);
            if (!version2) {
                uint32_t produced = bufferSize;
                if (!decompress(block.pixels.data(), &produced, data + at, size)) return -1;
                if (produced != 0) block.pixelLength = produced;
            } else if (!decodeV2Block(block, data + at, size)) {
                return -1;
            }
        }
        at += size;
    }
    return int32_t(at);
}

bool ScreenVideoBlocks::decodeV2Block(ScreenVideoBlock& block, const uint8_t* data, uint32_t length) {
    block.format = data[0];
    uint32_t headerBytes = 1;
    if ((block.format & kBlockRowRange) != 0) {
        if (length < 3) return false;
        block.firstRow = data[1];
        block.rowCount = data[2];
        headerBytes = 3;
    }
    const uint8_t* body = data + headerBytes;
    const uint32_t bodyLength = length - headerBytes;
    const int32_t depth = (block.format >> 3) & 3;
    int64_t produced = 0;
    if ((block.format & kBlockPrimedOrRanged) != 0) {
        produced = decodePrimed(block, body, bodyLength);
    } else if (depth != 0) {
        uint32_t coded = static_cast<uint32_t>(scratch_.size());
        if (!decompress(scratch_.data(), &coded, body, bodyLength)) return false;
        block.previousCoded.assign(scratch_.begin(), scratch_.begin() + coded);
        produced = depth == kBlockPaletteDepth
                       ? expandPalette(block.pixels.data(), uint32_t(block.pixels.size()), scratch_.data(), coded)
                       : 0;
    } else {
        uint32_t size = static_cast<uint32_t>(block.pixels.size());
        if (!decompress(block.pixels.data(), &size, body, bodyLength)) return false;
        produced = size;
    }
    if (produced < 0) return false;
    if (produced > 0) {
        block.pixelLength = uint32_t(produced);
        // A block decoded whole is what later frames prime their streams with and take the rows
        // outside their ranges from, until the next whole one.
        if ((block.format & kBlockPrimedOrRanged) == 0) {
            block.current.assign(block.pixels.begin(), block.pixels.begin() + produced);
        }
    }
    return true;
}

int64_t ScreenVideoBlocks::decodePrimed(ScreenVideoBlock& block, const uint8_t* data, uint32_t length) {
    if (block.current.empty()) return -1;
    const int32_t depth = (block.format >> 3) & 3;
    const bool primed = (block.format & kBlockPrimedWithPrevious) != 0;
    // A primed stream continues the priming data's deflate stream: raw deflate without a header.
    BlockInflater stream(primed ? -15 : 15);
    if (!stream.started()) return -1;
    if (primed) {
        const std::vector<uint8_t>& priming =
            depth != 0 && !block.previousCoded.empty() ? block.previousCoded : block.current;
        // The priming output only fills the window; the scratch buffer has room for either copy.
        if (priming.size() > scratch_.size() || !primeWindow(stream, priming, scratch_)) return -1;
    }

    // Outside a row range the pixels stay as the block's current copy has them.
    std::vector<uint8_t>& pixels = block.pixels;
    const auto pixelCapacity = static_cast<uint32_t>(pixels.size());
    const uint32_t rowBytes = uint32_t(block.width) * 3;
    const uint32_t blockBytes = rowBytes * uint32_t(block.height);
    const uint32_t currentLength = static_cast<uint32_t>(block.current.size());
    uint32_t offset = 0;
    uint32_t kept = 0;
    // Where the stream's pixels end: the buffer's end, or the end of the row range so that the rows
    // kept after it stay as they are whatever the stream holds.
    uint32_t end = pixelCapacity;
    if ((block.format & kBlockRowRange) != 0) {
        if (block.rowCount == 0) {
            if (currentLength > pixelCapacity) return -1;
            std::copy(block.current.begin(), block.current.end(), pixels.begin());
            kept = currentLength;
        } else {
            const uint32_t before = block.firstRow * rowBytes;
            const uint32_t after = (uint32_t(block.firstRow) + block.rowCount) * rowBytes;
            if (before > currentLength || before > pixelCapacity || before > blockBytes) return -1;
            std::copy(block.current.begin(), block.current.begin() + before, pixels.begin());
            if (after > blockBytes) return -1;
            if (after < blockBytes) {
                if (blockBytes > currentLength || blockBytes > pixelCapacity) return -1;
                std::copy(block.current.begin() + after, block.current.begin() + blockBytes, pixels.begin() + after);
            }
            offset = before;
            end = std::min(after, pixelCapacity);
            kept = after < blockBytes ? blockBytes : before;
        }
    }

    uint32_t produced = 0;
    if (length > 0 && (depth == 0 || depth == kBlockPaletteDepth)) {
        const bool palette = depth == kBlockPaletteDepth;
        uint8_t* target = palette ? scratch_.data() : pixels.data() + offset;
        const uint32_t capacity = palette ? uint32_t(scratch_.size()) : end - offset;
        uint32_t inflated = 0;
        const int result = stream.inflateInto(data, length, target, capacity, inflated);
        if (result < Z_OK) return -1;
        // A stream asking for a dictionary gives no pixels: its region reads as zeros.
        if (result > Z_STREAM_END) {
            std::memset(target, 0, capacity);
            inflated = 0;
        }
        if (palette) {
            produced = expandPalette(pixels.data() + offset, end - offset, scratch_.data(), inflated);
        } else {
            produced = inflated;
        }
    }
    if (!stream.end()) return -1;
    return std::max(offset + produced, kept);
}

uint32_t ScreenVideoBlocks::expandPalette(uint8_t* out, uint32_t capacity, const uint8_t* in, uint32_t length) const {
    // Each coded byte gives at most 3 bytes of pixels, each pair at least 3.
    if (uint64_t(capacity) * 2 < uint64_t(length) * 3) return 0;
    uint32_t written = 0;
    for (uint32_t at = 0; at < length && capacity - written >= 3;) {
        const uint8_t first = in[at++];
        int32_t colour = 0;
        if ((first & 0x80) != 0) {
            // Two bytes: a 15-bit colour.
            if (at == length) break;
            colour = colors15_[(first & 0x7F) << 8 | in[at++]];
        } else {
            colour = palette_[first];
        }
        out[written++] = uint8_t(colour);
        out[written++] = uint8_t(colour >> 8);
        out[written++] = uint8_t(colour >> 16);
    }
    return written;
}

bool ScreenVideoBlocks::paintInto(BitmapSurface& surface) const {
    if (blocks_.empty() || surface.width() < width_ || surface.height() < height_ ||
        bitsPerPixel(surface.format()) != 32 || !surface.lock()) {
        return false;
    }
    const int64_t rowBytes = surface.rowBytes();
    uint8_t* bits = surface.lockedBits();
    // Bottom-up storage keeps the top row last.
    if (surface.isFlipped()) {
        writePixels(bits + (surface.height() - 1) * rowBytes, -rowBytes);
    } else {
        writePixels(bits, rowBytes);
    }
    surface.unlock();
    return true;
}

void ScreenVideoBlocks::writePixels(uint8_t* top, int64_t rowBytes) const {
    int32_t bandTop = 0;
    // From the top band (the last block row) down.
    for (int32_t row = rows_ - 1; row >= 0; --row) {
        const int32_t bandHeight = blockAt(row, 0).height;
        for (int32_t column = 0; column < columns_; ++column) {
            const ScreenVideoBlock& block = blockAt(row, column);
            const uint32_t dataRowBytes = uint32_t(block.width) * 3;
            // Rows the last decode did not reach (all of a block without pixels) are opaque black.
            const uint32_t filledRows = std::min<uint32_t>(block.pixelLength / dataRowBytes, uint32_t(block.height));
            for (int32_t j = 0; j < block.height; ++j) {
                uint8_t* out =
                    top + int64_t(bandTop + block.height - 1 - j) * rowBytes + int64_t(column) * blockWidth_ * 4;
                const uint8_t* in = uint32_t(j) < filledRows ? block.pixels.data() + j * dataRowBytes : nullptr;
                for (int32_t k = 0; k < block.width; ++k, out += 4) {
                    out[0] = in != nullptr ? in[3 * k] : 0;
                    out[1] = in != nullptr ? in[3 * k + 1] : 0;
                    out[2] = in != nullptr ? in[3 * k + 2] : 0;
                    out[3] = 0xFF;
                }
            }
        }
        bandTop += bandHeight;
    }
}

}  // namespace lumio
