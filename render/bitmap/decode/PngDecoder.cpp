#include "render/bitmap/decode/PngDecoder.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "render/bitmap/ImageDecodeHost.h"
#include "platform/os/VirtualMemory.h"
#include "render/bitmap/SBitmapCore.h"

namespace lumio {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

constexpr uint32_t pngChunkType(const char (&name)[5]) {
    return (uint32_t(uint8_t(name[0])) << 24) | (uint32_t(uint8_t(name[1])) << 16) | (uint32_t(uint8_t(name[2])) << 8) |
           uint32_t(uint8_t(name[3]));
}

constexpr uint32_t kChunkIHDR = pngChunkType("IHDR");
constexpr uint32_t kChunkIDAT = pngChunkType("IDAT");
constexpr uint32_t kChunkIEND = pngChunkType("IEND");
constexpr uint32_t kChunkPLTE = pngChunkType("PLTE");
constexpr uint32_t kChunkGAMA = pngChunkType("gAMA");
constexpr uint32_t kChunkTRNS = pngChunkType("tRNS");

// The Adam7 passes; pass 0 stands for a non-interlaced image.
struct PngPass {
    int32_t columnStep, firstColumn, rowStep, firstRow;
};
constexpr PngPass kPngPasses[8] = {
    {1, 0, 1, 0}, {8, 0, 8, 0}, {8, 4, 8, 0}, {4, 0, 8, 4}, {4, 2, 4, 0}, {2, 0, 4, 2}, {2, 1, 2, 0}, {1, 0, 2, 1},
};

// The chunk CRC: the standard CRC-32 (reflected polynomial 0xEDB88320), computed by zlib.
uint32_t pngCrc(const uint8_t* bytes, uint32_t n) {
    return static_cast<uint32_t>(crc32(0, bytes, static_cast<uInt>(n)));
}

uint32_t pngBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = int{a} + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Samples per byte of the colour channels: channels per pixel by colour type.
int32_t pngChannels(uint8_t colorType) {
    switch (colorType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// Four pixels in vector lanes.
using PixelLanes = uint32_t __attribute__((vector_size(16)));

// Four RGBA pixels as their bytes lie in a row (each lane red in its low byte) to premultiplied ARGB
// words, with writeRgba8Row's arithmetic: red and blue are scaled together in one product each lane
// (neither reaches the other's byte), then swap places.
inline PixelLanes premultipliedArgbLanes(PixelLanes rgba) {
    const PixelLanes alpha = rgba >> 24;
    // A comparison's true lane is all ones: 255 becomes 256.
    const PixelLanes scale = alpha - static_cast<PixelLanes>(alpha == 255);
    const PixelLanes redBlue = (((rgba & 0x00FF00FFu) * scale) >> 8) & 0x00FF00FFu;
    const PixelLanes green = (((rgba >> 8) & 0xFFu) * scale) & 0xFF00u;
    return (alpha << 24) | (redBlue << 16) | (redBlue >> 16) | green;
}

// Chunks the walk reads; the stream zlib inflates into the image buffer.
struct PngInflater {
    z_stream stream{};
    bool started = false;
    ~PngInflater() {
        if (started) inflateEnd(&stream);
    }
};

}  // namespace

PngDecoder::PngDecoder(const uint8_t* data, int32_t length, SBitmapCore* store, ImageDecodeHost* host)
    : data_(data), length_(length < 0 ? 0 : length), store_(store), host_(host) {}

PngDecoder::~PngDecoder() = default;

int32_t PngDecoder::readChunk(uint32_t& type) {
    if (data_ == nullptr || int64_t{position_} + 12 > length_) return -1;
    const uint32_t length = pngBigEndian32(data_ + position_);
    type = pngBigEndian32(data_ + position_ + 4);
    position_ += 8;
    const uint64_t end = uint64_t{position_} + length + 4;
    if (length > 0x7fffffffu || end > static_cast<uint64_t>(length_)) return -1;
    const uint32_t crc = pngCrc(data_ + position_ - 4, length + 4);
    if (crc != pngBigEndian32(data_ + position_ + length) || type == kChunkIEND) return -1;
    return static_cast<int32_t>(length);
}

bool PngDecoder::readHeader() {
    // Step 1: signature and an IHDR chunk of 13 bytes with a good CRC.
    if (data_ == nullptr || length_ < 8 || std::memcmp(data_, kPngSignature, 8) != 0) return false;
    position_ = 8;
    uint32_t type = 0;
    if (readChunk(type) != 13 || type != kChunkIHDR) return false;
    const uint8_t* ihdr = data_ + position_;
    // Step 2: a positive size the player accepts.
    width_ = static_cast<int32_t>(pngBigEndian32(ihdr));
    height_ = static_cast<int32_t>(pngBigEndian32(ihdr + 4));
    if (width_ <= 0 || height_ <= 0) return false;
    if (host_ != nullptr && !host_->acceptsImageSize(width_, height_)) return false;
    // Step 3: the colour type and depth pairs of the format, methods 0, interlace 0 or 1.
    bitDepth_ = ihdr[8];
    colorType_ = ihdr[9];
    interlace_ = ihdr[12];
    bool valid = false;
    switch (colorType_) {
        case 0: valid = bitDepth_ == 1 || bitDepth_ == 2 || bitDepth_ == 4 || bitDepth_ == 8 || bitDepth_ == 16; break;
        case 3: valid = bitDepth_ == 1 || bitDepth_ == 2 || bitDepth_ == 4 || bitDepth_ == 8; break;
        case 2:
        case 4:
        case 6: valid = bitDepth_ == 8 || bitDepth_ == 16; break;
        default: break;
    }
    if (!valid || ihdr[10] != 0 || ihdr[11] != 0 || interlace_ > 1) return false;
    hasTransparency_ = colorType_ == 4 || colorType_ == 6;
    position_ += 13 + 4;
    firstChunk_ = position_;
    // Step 4: a tRNS chunk anywhere makes the image transparent.
    for (;;) {
        const int32_t n = readChunk(type);
        if (n < 0) break;
        if (type == kChunkTRNS) hasTransparency_ = true;
        position_ += static_cast<uint32_t>(n) + 4;
    }
    position_ = firstChunk_;
    return true;
}

uint32_t PngDecoder::passSize() const {
    const PngPass& p = kPngPasses[pass_];
    const uint64_t pixels = (uint64_t(width_) + p.columnStep - p.firstColumn - 1) / p.columnStep;
    uint64_t rowBytes = (pixels * bitDepth_ + 7) / 8;
    const uint64_t rows = (uint64_t(height_) + p.rowStep - p.firstRow - 1) / p.rowStep;
    if (colorType_ == 6) rowBytes *= 4;
    if (colorType_ == 4) rowBytes *= 2;
    if (colorType_ == 2) rowBytes *= 3;
    if (pixels == 0 || rows == 0) return 0;
    const uint64_t total = (rowBytes + 1) * rows;
    return total > 0xffffffffu ? 0 : static_cast<uint32_t>(total);
}

bool PngDecoder::readGamma(int32_t length) {
    if (length != 4) return false;
    const double g = pngBigEndian32(data_ + position_) / 100000.0;
    double power = 1.0 / (g * 2.2);
    const bool newer = host_ == nullptr || host_->contentVersion() > 12;
    if (newer && std::fabs(power - 1.0) < 0.05) power = 1.0;
    for (int j = 0; j < 256; ++j) {
        const double base = newer ? j / 255.0 : j / 256.0;
        gamma_[j] = static_cast<uint8_t>(static_cast<int>(std::pow(base, power) * 255.0));
    }
    gammaFilled_ = gamma_[255] != 0;
    return true;
}

uint32_t PngDecoder::greyTo8(uint32_t sample) const {
    switch (bitDepth_) {
        case 1: return sample & 1 ? 255 : 0;
        case 2: return (sample & 3) * 85;
        case 4: return (sample & 15) * 17;
        case 8: return sample & 0xff;
        default: return (sample >> 8) & 0xff;
    }
}

bool PngDecoder::readTransparency(int32_t length) {
    const uint8_t* p = data_ + position_;
    hasTransparency_ = true;
    if (colorType_ == 3) {
        if (length > 256) return false;
        for (int32_t i = 0; i < length; ++i) palette_[i] = (palette_[i] & 0x00ffffffu) | (uint32_t{p[i]} << 24);
        return true;
    }
    if (colorType_ == 2) {
        if (length != 6) return false;
        const int hi = bitDepth_ == 16 ? 0 : 1;
        transparentColor_ = 0xff000000u | (uint32_t{p[hi]} << 16) | (uint32_t{p[2 + hi]} << 8) | p[4 + hi];
        return true;
    }
    if (colorType_ == 0) {
        if (length != 2) return false;
        const uint32_t g = greyTo8((uint32_t{p[0]} << 8) | p[1]);
        transparentColor_ = 0xff000000u | (g << 16) | (g << 8) | g;
    }
    return true;
}

bool PngDecoder::decode() {
    if (width_ <= 0) return false;
    // Step 1: the image data must have a size.
    uint64_t imageBytes = 0;
    if (interlace_ == 0) {
        pass_ = 0;
        imageBytes = passSize();
    } else {
        for (pass_ = 1; pass_ <= 7; ++pass_) imageBytes += passSize();
    }
    if (imageBytes == 0 || imageBytes > 0x7fffffffu) return false;
    // Step 2: every chunk but the image data, with their rules; the image data is inflated below, row by
    // row as it is unfiltered, which gives the same pixels as inflating it whole first.
    bool sawData = false;
    position_ = firstChunk_;
    for (;;) {
        uint32_t type = 0;
        const int32_t n = readChunk(type);
        if (n < 0) break;
        if (type == kChunkIDAT) {
            sawData = true;
        } else if (type == kChunkPLTE) {
            if (n > 768 || n % 3 != 0) return false;
            std::memset(palette_, 0, sizeof palette_);
            const uint8_t* p = data_ + position_;
            for (int32_t i = 0; i < n / 3; ++i) {
                palette_[i] = 0xff000000u | (uint32_t{p[3 * i]} << 16) | (uint32_t{p[3 * i + 1]} << 8) | p[3 * i + 2];
            }
            hasPalette_ = true;
        } else if (type == kChunkGAMA) {
            if (!readGamma(n)) return false;
        } else if (type == kChunkTRNS) {
            if (!readTransparency(n)) return false;
        }
        position_ += static_cast<uint32_t>(n) + 4;
    }
    // Step 3: no image data is a success with nothing written; a palette image needs its palette.
    if (!sawData) return true;
    if (colorType_ == 3 && !hasPalette_) return false;
    // Step 4: the store, unless it already has its pixels (then the data is only checked).
    uint8_t* pixels = nullptr;
    int32_t stride = 0;
    const bool writes = store_ != nullptr && store_->buffer() == nullptr;
    if (writes) {
        if (!store_->initialize(SBitmapFormat::Argb32, width_, height_, nullptr, false, false)) return true;
        store_->flags.transparent = hasTransparency_;
        store_->lockBits(true);
        pixels = store_->lockedBits();
        stride = store_->rowBytes();
        // Every row is written (zeros where the data runs short), so the store's pages are faulted in
        // at once rather than one by one as the rows reach them.
        platform::prefaultPages(pixels, static_cast<size_t>(stride) * static_cast<size_t>(height_));
    }
    // Step 5: pass by pass, each row inflated, unfiltered and written.
    PngInflater inflater;
    position_ = firstChunk_;
    bool ok = inflateInit(&inflater.stream) == Z_OK;
    inflater.started = ok;
    // Every chunk's CRC already guards the image data: the stream's own check value would only cost a
    // second pass over all the inflated bytes.
    if (ok) ok = inflateValidate(&inflater.stream, 0) == Z_OK;
    for (pass_ = interlace_ == 0 ? 0 : 1; ok && pass_ <= (interlace_ == 0 ? 0 : 7); ++pass_) {
        if (passSize() != 0) ok = inflateAndWritePass(inflater.stream, pixels, stride);
    }
    if (writes) {
        store_->unlockBits();
        // A damaged stream fails the decode and leaves no pixels.
        if (!ok) store_->releaseBits(false);
    }
    return ok;
}

bool PngDecoder::inflateImageBytes(z_stream& z, uint8_t* out, uint32_t n) {
    z.next_out = out;
    z.avail_out = n;
    while (z.avail_out > 0 && !streamEnded_) {
        if (z.avail_in == 0) {
            // The next image data chunk; the stream of chunks ends at IEND, a bad CRC or a cut chunk.
            uint32_t type = 0;
            int32_t length = -1;
            while ((length = readChunk(type)) >= 0 && type != kChunkIDAT) position_ += static_cast<uint32_t>(length) + 4;
            if (length < 0) {
                streamEnded_ = true;
                break;
            }
            z.next_in = const_cast<Bytef*>(data_ + position_);
            z.avail_in = static_cast<uInt>(length);
            position_ += static_cast<uint32_t>(length) + 4;
            continue;
        }
        const int result = inflate(&z, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END) {
            streamEnded_ = true;
        } else if (result != Z_OK) {
            return false;
        }
    }
    // What the stream does not reach counts as zeros.
    if (z.avail_out > 0) std::memset(z.next_out, 0, z.avail_out);
    return true;
}

bool PngDecoder::inflateAndWritePass(z_stream& z, uint8_t* pixels, int32_t stride) {
    const PngPass& p = kPngPasses[pass_];
    const int32_t pixelsInRow = (width_ + p.columnStep - p.firstColumn - 1) / p.columnStep;
    const int32_t rowCount = (height_ + p.rowStep - p.firstRow - 1) / p.rowStep;
    const int32_t channels = pngChannels(colorType_);
    const int32_t rowBytes = static_cast<int32_t>((int64_t{pixelsInRow} * bitDepth_ * channels + 7) / 8);
    const int32_t left = bitDepth_ < 8 ? 1 : channels * bitDepth_ / 8;
    // Two rows with their filter bytes: the one being decoded and the one above (zeros above the first).
    std::vector<uint8_t> rows(2 * (static_cast<size_t>(rowBytes) + 1), 0);
    // 8-bit RGBA rows of a whole-row pass without gamma or a transparent colour go straight into the
    // image; every other kind through the straight ARGB row.
    const bool direct = colorType_ == 6 && bitDepth_ == 8 && p.columnStep == 1 && p.rowStep == 1 && !gammaFilled_ &&
                        transparentColor_ == 0;
    std::vector<uint32_t> argb(direct ? 0 : static_cast<size_t>(pixelsInRow));
    uint8_t* current = rows.data();
    uint8_t* previous = rows.data() + rowBytes + 1;
    for (int32_t y = 0; y < rowCount; ++y) {
        if (!inflateImageBytes(z, current, static_cast<uint32_t>(rowBytes) + 1)) return false;
        unfilterRow(current[0], current + 1, previous + 1, rowBytes, left);
        if (pixels != nullptr && direct) {
            writeRgba8Row(current + 1, pixelsInRow, reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(y) * stride));
        } else if (pixels != nullptr) {
            convertRow(current + 1, pixelsInRow, argb.data());
            writeRow(argb.data(), pixelsInRow, y, pixels, stride);
        }
        std::swap(current, previous);
    }
    return true;
}

void PngDecoder::unfilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, int32_t rowBytes,
                             int32_t left) {
    // The first `left` bytes have no left neighbour (it counts as 0).
    switch (filter) {
        case 1:
            for (int32_t i = left; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - left]);
            break;
        case 2:
            for (int32_t i = 0; i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
            break;
        case 3:
            for (int32_t i = 0; i < left && i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + (previous[i] >> 1));
            for (int32_t i = left; i < rowBytes; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - left] + previous[i]) >> 1));
            }
            break;
        case 4:
            for (int32_t i = 0; i < left && i < rowBytes; ++i) row[i] = static_cast<uint8_t>(row[i] + previous[i]);
            for (int32_t i = left; i < rowBytes; ++i) {
                row[i] = static_cast<uint8_t>(row[i] + paeth(row[i - left], previous[i], previous[i - left]));
            }
            break;
        default: break;
    }
}

void PngDecoder::convertRow(const uint8_t* row, int32_t pixelsInRow, uint32_t* out) const {
    const bool wide = bitDepth_ == 16;
    switch (colorType_) {
        case 0:
        case 3:
            for (int32_t x = 0; x < pixelsInRow; ++x) {
                uint32_t sample;
                if (bitDepth_ == 16) {
                    sample = (uint32_t{row[2 * x]} << 8) | row[2 * x + 1];
                } else if (bitDepth_ == 8) {
                    sample = row[x];
                } else {
                    const int32_t perByte = 8 / bitDepth_;
                    const int32_t shift = 8 - bitDepth_ - bitDepth_ * (x % perByte);
                    sample = (row[x / perByte] >> shift) & ((1u << bitDepth_) - 1);
                }
                if (colorType_ == 3) {
                    out[x] = palette_[sample & 0xff];
                } else {
                    const uint32_t g = greyTo8(sample);
                    out[x] = 0xff000000u | (g << 16) | (g << 8) | g;
                }
            }
            break;
        case 2: {
            const int32_t step = wide ? 6 : 3;
            const int32_t s = wide ? 2 : 1;
            for (int32_t x = 0; x < pixelsInRow; ++x, row += step) {
                out[x] = 0xff000000u | (uint32_t{row[0]} << 16) | (uint32_t{row[s]} << 8) | row[2 * s];
            }
            break;
        }
        case 4: {
            const int32_t step = wide ? 4 : 2;
            const int32_t a = wide ? 2 : 1;
            for (int32_t x = 0; x < pixelsInRow; ++x, row += step) {
                const uint32_t g = row[0];
                out[x] = (uint32_t{row[a]} << 24) | (g << 16) | (g << 8) | g;
            }
            break;
        }
        default: {
            const int32_t step = wide ? 8 : 4;
            const int32_t s = wide ? 2 : 1;
            for (int32_t x = 0; x < pixelsInRow; ++x, row += step) {
                out[x] = (uint32_t{row[3 * s]} << 24) | (uint32_t{row[0]} << 16) | (uint32_t{row[s]} << 8) | row[2 * s];
            }
            break;
        }
    }
}

void PngDecoder::writeRgba8Row(const uint8_t* row, int32_t pixelsInRow, uint32_t* out) {
    // finishPixel's premultiplication without its gamma and colour key: opaque pixels keep their
    // channels (a scale of 256 is exact), the others are scaled by their alpha (so a clear pixel is 0).
    int32_t x = 0;
    for (; x + 4 <= pixelsInRow; x += 4, row += 16) {
        PixelLanes rgba;
        std::memcpy(&rgba, row, sizeof rgba);
        const PixelLanes out4 = premultipliedArgbLanes(rgba);
        std::memcpy(out + x, &out4, sizeof out4);
    }
    for (; x < pixelsInRow; ++x, row += 4) {
        const uint32_t a = row[3];
        const uint32_t scale = a == 255 ? 256 : a;
        const uint32_t r = (row[0] * scale) >> 8, g = (row[1] * scale) >> 8, b = (row[2] * scale) >> 8;
        out[x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

void PngDecoder::writeRow(const uint32_t* argb, int32_t pixelsInRow, int32_t y, uint8_t* pixels, int32_t stride) {
    // Pass coordinates to image coordinates; pixels past the image are dropped.
    const PngPass& p = kPngPasses[pass_];
    const int32_t row = p.firstRow + y * p.rowStep;
    if (row >= height_) return;
    auto* out = reinterpret_cast<uint32_t*>(pixels + static_cast<ptrdiff_t>(row) * stride);
    const uint32_t key = transparentColor_ != 0 ? (transparentColor_ & 0x00ffffffu) : 0xffffffffu;
    if (p.columnStep == 1) {
        for (int32_t x = 0; x < pixelsInRow; ++x) out[x] = finishPixel(argb[x], key);
        return;
    }
    for (int32_t x = 0; x < pixelsInRow; ++x) {
        const int32_t column = p.firstColumn + x * p.columnStep;
        if (column >= width_) break;
        out[column] = finishPixel(argb[x], key);
    }
}

}  // namespace lumio
