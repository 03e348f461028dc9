#include "render/bitmap/decode/PngDecoder.h"

#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "render/bitmap/ImageDecodeHost.h"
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

const std::array<uint32_t, 256>& pngCrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

uint32_t pngCrc(const uint8_t* bytes, uint32_t n) {
    const auto& table = pngCrcTable();
    uint32_t c = 0xffffffffu;
    for (uint32_t i = 0; i < n; ++i) c = table[(c ^ bytes[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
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
    : data_(data), length_(length < 0 ? 0 : length), store_(store), host_(host) {
    (void)pngCrcTable();
}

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
    // Step 1: one buffer for every pass.
    uint64_t bufferSize = 0;
    if (interlace_ == 0) {
        pass_ = 0;
        bufferSize = passSize();
    } else {
        for (pass_ = 1; pass_ <= 7; ++pass_) bufferSize += passSize();
    }
    if (bufferSize == 0 || bufferSize > 0x7fffffffu) return false;
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[bufferSize]());
    if (image == nullptr) return false;
    // Step 2: the chunks, IDAT data inflated into the buffer.
    PngInflater inflater;
    bool sawData = false;
    position_ = firstChunk_;
    for (;;) {
        uint32_t type = 0;
        const int32_t n = readChunk(type);
        if (n < 0) break;
        if (type == kChunkIDAT) {
            z_stream& z = inflater.stream;
            if (!inflater.started) {
                z.next_out = image.get();
                z.avail_out = static_cast<uInt>(bufferSize);
                if (inflateInit(&z) != Z_OK) return false;
                inflater.started = true;
            }
            sawData = true;
            z.next_in = const_cast<Bytef*>(data_ + position_);
            z.avail_in = static_cast<uInt>(n);
            while (z.avail_in > 0 && z.avail_out > 0) {
                const int result = inflate(&z, Z_SYNC_FLUSH);
                if (result == Z_STREAM_END) break;
                if (result != Z_OK) return false;
            }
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
    // Step 4: the store, unless it already has its pixels.
    if (store_ == nullptr || store_->buffer() != nullptr) return true;
    if (!store_->initialize(SBitmapFormat::Argb32, width_, height_, nullptr, false, false)) return true;
    store_->flags.transparent = hasTransparency_;
    store_->lockBits(true);
    uint8_t* pixels = store_->lockedBits();
    const int32_t stride = store_->rowBytes();
    // Step 5: pass by pass.
    uint8_t* rows = image.get();
    if (pixels != nullptr) {
        for (pass_ = interlace_ == 0 ? 0 : 1; pass_ <= (interlace_ == 0 ? 0 : 7); ++pass_) {
            const uint32_t size = passSize();
            if (size == 0) continue;
            unfilterAndWritePass(rows, pixels, stride);
            rows += size;
        }
    }
    store_->unlockBits();
    return true;
}

bool PngDecoder::unfilterAndWritePass(uint8_t* rows, uint8_t* pixels, int32_t stride) {
    const PngPass& p = kPngPasses[pass_];
    const int32_t pixelsInRow = (width_ + p.columnStep - p.firstColumn - 1) / p.columnStep;
    const int32_t rowCount = (height_ + p.rowStep - p.firstRow - 1) / p.rowStep;
    const int32_t channels = pngChannels(colorType_);
    const int32_t rowBytes = static_cast<int32_t>((int64_t{pixelsInRow} * bitDepth_ * channels + 7) / 8);
    const int32_t left = bitDepth_ < 8 ? 1 : channels * bitDepth_ / 8;
    const uint8_t* previous = nullptr;
    for (int32_t y = 0; y < rowCount; ++y) {
        const uint8_t filter = rows[0];
        uint8_t* row = rows + 1;
        for (int32_t i = 0; i < rowBytes; ++i) {
            const uint8_t a = i >= left ? row[i - left] : 0;
            const uint8_t b = previous != nullptr ? previous[i] : 0;
            const uint8_t c = (previous != nullptr && i >= left) ? previous[i - left] : 0;
            switch (filter) {
                case 1: row[i] = static_cast<uint8_t>(row[i] + a); break;
                case 2: row[i] = static_cast<uint8_t>(row[i] + b); break;
                case 3: row[i] = static_cast<uint8_t>(row[i] + ((a + b) >> 1)); break;
                case 4: row[i] = static_cast<uint8_t>(row[i] + paeth(a, b, c)); break;
                default: break;
            }
        }
        writeRow(row, pixelsInRow, y, pixels, stride);
        previous = row;
        rows += rowBytes + 1;
    }
    return true;
}

void PngDecoder::writeRow(const uint8_t* row, int32_t pixelsInRow, int32_t y, uint8_t* pixels, int32_t stride) {
    const bool wide = bitDepth_ == 16;
    for (int32_t x = 0; x < pixelsInRow; ++x) {
        uint32_t argb = 0;
        switch (colorType_) {
            case 0:
            case 3: {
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
                    argb = palette_[sample & 0xff];
                } else {
                    const uint32_t g = greyTo8(sample);
                    argb = 0xff000000u | (g << 16) | (g << 8) | g;
                }
                break;
            }
            case 2: {
                const uint8_t* p = row + x * (wide ? 6 : 3);
                const int s = wide ? 2 : 1;
                argb = 0xff000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[s]} << 8) | p[2 * s];
                break;
            }
            case 4: {
                const uint8_t* p = row + x * (wide ? 4 : 2);
                const uint32_t g = p[0];
                argb = (uint32_t{p[wide ? 2 : 1]} << 24) | (g << 16) | (g << 8) | g;
                break;
            }
            default: {
                const uint8_t* p = row + x * (wide ? 8 : 4);
                const int s = wide ? 2 : 1;
                argb = (uint32_t{p[3 * s]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[s]} << 8) | p[2 * s];
                break;
            }
        }
        writePixel(argb, x, y, pixels, stride);
    }
}

void PngDecoder::writePixel(uint32_t argb, int32_t x, int32_t y, uint8_t* pixels, int32_t stride) {
    const PngPass& p = kPngPasses[pass_];
    x = p.firstColumn + x * p.columnStep;
    y = p.firstRow + y * p.rowStep;
    if (x >= width_ || y >= height_) return;
    uint32_t out = 0;
    if (transparentColor_ != 0 && (argb & 0x00ffffffu) == (transparentColor_ & 0x00ffffffu)) {
        out = 0;
    } else {
        uint32_t r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        const uint32_t a = argb >> 24;
        if (gammaFilled_) {
            r = gamma_[r];
            g = gamma_[g];
            b = gamma_[b];
        }
        if (a == 0) {
            out = 0;
        } else if (a == 255) {
            out = 0xff000000u | (r << 16) | (g << 8) | b;
        } else {
            out = (a << 24) | (((r * a) >> 8) << 16) | (((g * a) >> 8) << 8) | ((b * a) >> 8);
        }
    }
    uint8_t* q = pixels + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * 4;
    std::memcpy(q, &out, 4);
}

}  // namespace lumio
