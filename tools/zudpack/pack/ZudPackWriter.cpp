/*
 * Builds a whole ZUD file in memory from generated test pictures. For each face and level writeZud
 * draws a pattern and encodes it; formats that are not compressed give one payload, the others a
 * chain of block sets, stored raw or cut by cutPiece into LZMA streams and JPEG XR images. Writer
 * collects these length-prefixed chunks in file order, and the header goes in front last, when the
 * body's size is known. Beside the bytes, out.faces receives the data a reader should rebuild,
 * with absent levels left empty.
 */
#include "tools/zudpack/pack/ZudPackWriter.h"

#include <algorithm>

#include "render/stage3d/zud/ZudPackedLayout.h"
#include "render/stage3d/zud/ZudSamples.h"
#include "tools/zudpack/pack/ZudPackEncoders.h"
#include "tools/zudpack/pack/ZudPackJxr.h"

namespace zudpack {

namespace {

using lumio::ZudBlockGrid;
using lumio::ZudBlockSet;
using lumio::ZudPiece;

// The pattern of a face and level: ramps across and down, a checker every 4 pixels, an alpha ramp.
Picture pattern(int32_t face, int32_t level, int32_t width, int32_t height, bool alpha) {
    Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The max keeps a side of one pixel from dividing by zero; its ramp is then just 0.
            const uint32_t r = static_cast<uint32_t>(x * 255 / std::max(1, width - 1));
            const uint32_t g = static_cast<uint32_t>(y * 255 / std::max(1, height - 1));
            // The checker's two blues depend on the face and on the level, so mixed-up images
            // show. From level 8 on the second one is negative and wraps: 230 - 240 = -10 becomes
            // 246.
            const uint32_t b = static_cast<uint32_t>(((x / 4 + y / 4) & 1) ? 40 * face + 20 : 230 - 30 * level) & 255;
            // Alpha rises from 0 at the top left to 255 at the bottom right; a 1 x 1 level is
            // therefore fully transparent.
            const uint32_t a = alpha ? static_cast<uint32_t>((x + y) * 255 / std::max(1, width + height - 2)) : 255;
            p.pixels[static_cast<size_t>(y) * width + x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    return p;
}

// Writes the low bytes of value, highest first: 0x0102 in 3 bytes gives 00 01 02. Higher bytes are
// dropped silently, so the value must fit.
void putBigEndian(std::vector<uint8_t>& out, uint64_t value, int32_t bytes) {
    for (int32_t i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Gathers what follows the header's shape bytes. It keeps a reference to the request, which must
// outlive it.
struct Writer {
    const PackRequest& request;
    std::vector<uint8_t> body;

    // Chunk lengths take 3 bytes in the first layout and in version 0 of the second, 4 bytes
    // otherwise.
    void putLength(uint64_t length) { putBigEndian(body, length, request.version == 0 || !request.secondLayout ? 3 : 4); }
    // An empty vector leaves a bare zero length, which is how absent data is written.
    void putChunk(const std::vector<uint8_t>& bytes) {
        putLength(bytes.size());
        body.insert(body.end(), bytes.begin(), bytes.end());
    }
};

// Reads three bits as a signed number from -4 to 3, so 6 means -2.
int32_t signExtend3(int32_t v) { return (v & 4) ? v - 8 : v; }

// An endpoint image pixel of a format from channel samples c0, c1, c2 (the reader's naming).
void putSamples(lumio::ZudJxrFormat format, uint32_t c0, uint32_t c1, uint32_t c2, uint8_t* p) {
    // Samples are not masked, so they must already fit their fields. The 16-bit formats put c0 in
    // the lowest bits and store the low byte first, while Bgr24 starts with c2. The last two
    // formats write nothing.
    switch (format) {
        case lumio::ZudJxrFormat::Gray8: p[0] = static_cast<uint8_t>(c0); break;
        case lumio::ZudJxrFormat::Bgr555: {
            const uint32_t word = c2 << 10 | c1 << 5 | c0;
            p[0] = static_cast<uint8_t>(word), p[1] = static_cast<uint8_t>(word >> 8);
            break;
        }
        case lumio::ZudJxrFormat::Bgr565: {
            const uint32_t word = c2 << 11 | c1 << 5 | c0;
            p[0] = static_cast<uint8_t>(word), p[1] = static_cast<uint8_t>(word >> 8);
            break;
        }
        case lumio::ZudJxrFormat::Bgr24:
            p[0] = static_cast<uint8_t>(c2), p[1] = static_cast<uint8_t>(c1), p[2] = static_cast<uint8_t>(c0);
            break;
        case lumio::ZudJxrFormat::Bgra32:
        case lumio::ZudJxrFormat::None: break;
    }
}

// The colour pair of a block. Index 2 is red, 1 green and 0 blue, the reverse of the ETC byte
// order.
struct Colours {
    uint32_t first[3] = {};  // c0, c1, c2
    uint32_t second[3] = {};
};

enum class Etc2Kind { Individual, Differential, T, H, Planar };

// The mode of an ETC2 colour block, as a decoder tells it from the differential reading's overflows.
Etc2Kind etc2Kind(const uint8_t* b) {
    // Without the differential bit there is no overflow to look for, and the bytes are plain 4-bit
    // pairs.
    if (!(b[3] & 2)) return Etc2Kind::Individual;
    const auto overflows = [](uint8_t v) {
        const int32_t sum = (v >> 3) + signExtend3(v & 7);
        return sum < 0 || sum > 31;
    };
    // The order counts: red is tested before green and green before blue, so a T block may
    // overflow in later bytes too. Byte 0xf3 reads as 30 + 3 = 33 and gives T.
    if (overflows(b[0])) return Etc2Kind::T;
    if (overflows(b[1])) return Etc2Kind::H;
    if (overflows(b[2])) return Etc2Kind::Planar;
    return Etc2Kind::Differential;
}

// The two endpoint colours of an ETC2 colour block and the control byte, as the reader's rules take
// them (mode marked in the colours' low bits unless the file has a mode stream).
Colours etc2Colours(const uint8_t* b, bool allModes, uint8_t& control) {
    Colours c;
    const auto set = [](uint32_t* dst, uint32_t c2, uint32_t c1, uint32_t c0) {
        dst[2] = c2, dst[1] = c1, dst[0] = c0;
    };
    // Individual and differential blocks keep the whole byte. The other modes have colour bits in
    // byte 3 and mask them off below, since those bits travel with the colours.
    control = b[3];
    switch (etc2Kind(b)) {
        case Etc2Kind::Individual:
            set(c.first, b[0] & 0xf0, b[1] & 0xf0, b[2] & 0xf0);
            set(c.second, (b[0] & 15) << 4, (b[1] & 15) << 4, (b[2] & 15) << 4);
            break;
        case Etc2Kind::Differential:
            set(c.first, (b[0] & 0xf8) | 2, b[1] & 0xf8, b[2] & 0xf8);
            if (allModes) {
                // With all modes in use the second colour is stored as the finished sum, otherwise
                // as the raw difference in the top bits. For byte 134, base 16 and difference -2,
                // this gives 14 << 3 = 112; the other branch gives 6 << 5 | 2 = 194.
                const auto full = [](uint8_t v) { return static_cast<uint32_t>((v >> 3) + signExtend3(v & 7)) << 3; };
                set(c.second, full(b[0]), full(b[1]), full(b[2]));
            } else {
                set(c.second, (b[0] & 7u) << 5 | 2, (b[1] & 7u) << 5, (b[2] & 7u) << 5);
            }
            break;
        case Etc2Kind::T:
            // Byte 3's upper nibble is the second colour's blue. Red of the first is put together
            // again from the two halves encodeTBlock split: 0xf3 gives 0xb0, which is 11 << 4.
            control = b[3] & 0x0f;
            set(c.first, ((b[0] >> 3) & 3u) << 6 | (b[0] & 3u) << 4, b[1] & 0xf0, (b[1] & 15u) << 4);
            set(c.second, b[2] & 0xf0, (b[2] & 15u) << 4, b[3] & 0xf0);
            break;
        case Etc2Kind::H: {
            // Only the distance bits and the differential bit remain. Green and blue are spread
            // over neighbouring bytes and are gathered here, the inverse of the packing in
            // encodeHBlock.
            control = b[3] & 0x07;
            const uint32_t g1 = (b[0] & 7u) << 1 | ((b[1] >> 4) & 1u);
            const uint32_t b1 = ((b[1] >> 3) & 1u) << 3 | (b[1] & 3u) << 1 | (b[2] >> 7);
            const uint32_t g2 = (b[2] & 7u) << 1 | (b[3] >> 7);
            set(c.first, ((b[0] >> 3) & 15u) << 4 | 1, g1 << 4, b1 << 4);
            set(c.second, ((b[2] >> 3) & 15u) << 4 | 1, g2 << 4, ((b[3] >> 3) & 15u) << 4);
            break;
        }
        case Etc2Kind::Planar: {
            // Bit 7 is blue's lowest bit and goes with the colour.
            control = b[3] & 0x7f;
            const uint32_t ro = (b[0] >> 1) & 63u;
            const uint32_t go = (b[0] & 1u) << 6 | ((b[1] >> 1) & 63u);
            const uint32_t bo = (b[1] & 1u) << 5 | ((b[2] >> 3) & 3u) << 3 | (b[2] & 3u) << 1 | (b[3] >> 7);
            set(c.first, ro << 2 | 1, go << 1, bo << 2 | 3);
            // Only the O colour travels in the image, so both endpoints are the same. H and V stay
            // in the control byte and in the four index bytes.
            std::copy(c.first, c.first + 3, c.second);
            break;
        }
    }
    return c;
}

// Individual and differential blocks share the value 2; bit 1 of their control byte still tells
// them apart.
uint8_t etc2ModeValue(const uint8_t* b) {
    switch (etc2Kind(b)) {
        case Etc2Kind::T: return 0;
        case Etc2Kind::H: return 1;
        case Etc2Kind::Planar: return 3;
        default: return 2;
    }
}

Colours etc1Colours(const uint8_t* b) {
    Colours c;
    for (int32_t ch = 0; ch < 3; ++ch) {
        const uint8_t v = b[2 - ch];  // c2 is byte 0 (red), c0 byte 2 (blue)
        // Both modes are brought to 5 bits per channel. A differential second colour is stored as
        // the sum, while individual 4-bit values are doubled, so 10 becomes 20. Byte 3 goes into
        // the control stream whole and says which reading applies.
        if (b[3] & 2) {
            c.first[ch] = v >> 3;
            c.second[ch] = static_cast<uint32_t>((v >> 3) + signExtend3(v & 7));
        } else {
            c.first[ch] = (v >> 4) << 1u;
            c.second[ch] = (v & 15u) << 1;
        }
    }
    return c;
}

// One piece of a packed set cut out of the raw blocks: a stream's elements or an image's pixels.
bool cutPiece(ZudBlockSet set, ZudPiece piece, int32_t code, const ZudBlockGrid& grid, const std::vector<uint8_t>& raw,
              std::vector<uint8_t>& out) {
    // Colour bytes are addressed from this offset, which steps over the alpha part of a block that
    // has one.
    const int32_t co = grid.colourOffset();
    const bool allModes = lumio::kZudFormats[code].etc2AllModes;
    const lumio::ZudJxrFormat imageFormat = lumio::zudPieceImageFormat(piece);
    std::vector<uint8_t> stream;
    // A piece without an image format is a byte stream. It takes the blocks in raw order, so for a
    // twiddled grid the stream is twiddled too, while the images below are put into rows.
    if (imageFormat == lumio::ZudJxrFormat::None) {
        stream.resize(static_cast<size_t>(lumio::zudPieceStreamBytes(piece, grid)));
        for (int64_t i = 0; i < grid.count(); ++i) {
            const uint8_t* b = raw.data() + i * grid.blockBytes;
            uint8_t* e = stream.data() + i * lumio::zudPieceElementBytes(piece);
            uint8_t control = 0;
            switch (piece) {
                case ZudPiece::DxtAlphaIndices:
                case ZudPiece::EacIndices: std::copy(b + 2, b + 8, e); break;
                case ZudPiece::DxtColourIndices:
                case ZudPiece::EtcIndices:
                case ZudPiece::EtcIndicesAfterColours: std::copy(b + co + 4, b + co + 8, e); break;
                case ZudPiece::PvrtcModulation: std::copy(b, b + 4, e); break;
                case ZudPiece::PvrtcFlags:
                    // Collects the three bits that the PvrtcColours image leaves out: the mode bit
                    // and the opaque bits of colours A and B.
                    e[0] = static_cast<uint8_t>((b[4] & 1) | (b[5] >> 7) << 1 | (b[7] >> 7) << 2);
                    break;
                case ZudPiece::EtcControl:
                    // ETC1 blocks keep their whole byte 3; ETC2 blocks the bits the colours leave.
                    if (set == ZudBlockSet::Etc1) {
                        e[0] = b[3];
                    } else {
                        // Called for the control byte alone; the colours it returns belong to the
                        // Etc2Colours image.
                        etc2Colours(b + co, allModes, control);
                        e[0] = control;
                    }
                    break;
                case ZudPiece::EtcModes:
                    // Four blocks share a byte, lowest bits first: block 5 goes to byte 1, bits 3
                    // and 2. The stream starts zeroed, so OR is enough.
                    stream[static_cast<size_t>(i / 4)] |= static_cast<uint8_t>(etc2ModeValue(b + co) << (2 * (i % 4)));
                    break;
                case ZudPiece::EacControl: e[0] = b[1]; break;
                default: break;
            }
        }
        return encodeLzma(stream, out);
    }
    const int32_t pixelBytes = lumio::zudJxrPixelBytes(imageFormat);
    const int32_t height = lumio::zudPieceImageHeight(piece, grid);
    std::vector<uint8_t> pixels(static_cast<size_t>(grid.wide) * height * pixelBytes);
    for (int32_t row = 0; row < grid.high; ++row) {
        for (int32_t col = 0; col < grid.wide; ++col) {
            // Image pixels run along rows, so a twiddled set's block has to be looked up by its
            // place in the raw data.
            const uint32_t index =
                grid.twiddled ? twiddledIndex(static_cast<uint32_t>(grid.wide), static_cast<uint32_t>(grid.high),
                                              static_cast<uint32_t>(col), static_cast<uint32_t>(row))
                              : static_cast<uint32_t>(row * grid.wide + col);
            const uint8_t* b = raw.data() + static_cast<size_t>(index) * grid.blockBytes;
            uint8_t* upper = pixels.data() + (static_cast<size_t>(row) * grid.wide + col) * pixelBytes;
            // First endpoints fill the upper half of the image and second endpoints the lower
            // half, height / 2 rows further down at the same column.
            uint8_t* lower = pixels.data() + (static_cast<size_t>(row + height / 2) * grid.wide + col) * pixelBytes;
            const uint8_t* c = b + co;
            uint8_t control = 0;
            switch (piece) {
                case ZudPiece::DxtAlphaEndpoints: upper[0] = b[0], lower[0] = b[1]; break;
                case ZudPiece::DxtColourEndpoints:
                    upper[0] = c[0], upper[1] = c[1], lower[0] = c[2], lower[1] = c[3];
                    break;
                case ZudPiece::PvrtcColours: {
                    const uint32_t word = b[4] | uint32_t{b[5]} << 8 | uint32_t{b[6]} << 16 | uint32_t{b[7]} << 24;
                    // The masks drop bits 0, 15 and 31, which the PvrtcFlags stream carries.
                    const uint32_t a = word & 0x7ffe, bb = (word >> 16) & 0x7fff;
                    upper[0] = static_cast<uint8_t>(a), upper[1] = static_cast<uint8_t>(a >> 8);
                    lower[0] = static_cast<uint8_t>(bb), lower[1] = static_cast<uint8_t>(bb >> 8);
                    break;
                }
                case ZudPiece::Etc1BaseColours: {
                    const Colours k = etc1Colours(b);
                    putSamples(imageFormat, k.first[0], k.first[1], k.first[2], upper);
                    putSamples(imageFormat, k.second[0], k.second[1], k.second[2], lower);
                    break;
                }
                case ZudPiece::Etc2Colours: {
                    const Colours k = etc2Colours(c, allModes, control);
                    putSamples(imageFormat, k.first[0], k.first[1], k.first[2], upper);
                    putSamples(imageFormat, k.second[0], k.second[1], k.second[2], lower);
                    break;
                }
                case ZudPiece::EacBases: upper[0] = b[0]; break;
                default: break;
            }
        }
    }
    return encodeJxr(imageFormat, grid.wide, height, pixels, out);
}

}  // namespace

// The code must be a valid index into the format table; nothing is checked here. On the first
// encoder failure it returns false with out only partly filled, so out counts only after true.
bool writeZud(const PackRequest& request, PackedFile& out) {
    const int32_t code = request.code;
    const lumio::ZudFormatInfo& info = lumio::kZudFormats[code];
    const int32_t faces = request.cubeMap ? 6 : 1;
    // The first layout has no version byte and is handled as version 0, whatever the request says.
    const uint8_t version = request.secondLayout ? request.version : 0;
    // The ETC2 set is stored from version 3 on.
    const int32_t setCount = version >= 3 ? 4 : 3;
    Writer writer{request, {}};
    out.faces.assign(static_cast<size_t>(faces), std::vector<LevelSets>(static_cast<size_t>(request.levels)));
    for (int32_t face = 0; face < faces; ++face) {
        for (int32_t level = 0; level < request.levels; ++level) {
            const lumio::ZudLevelGeometry g = lumio::zudLevelGeometry(request.log2Width, request.log2Height, level);
            const Picture picture = pattern(face, level, g.width, g.height, info.hasAlpha);
            LevelSets& sets = out.faces[static_cast<size_t>(face)][static_cast<size_t>(level)];
            if (!lumio::zudIsCompressed(code)) {
                // Formats that are not compressed have a single payload per level, so only the
                // first mask applies to them.
                const bool absent = request.absentLevels[0] >> level & 1;
                std::vector<uint8_t> payload;
                std::vector<uint8_t>& expected = sets[0];
                const size_t count = picture.pixels.size();
                // These two codes store 16-bit values without compression. The bytes are just
                // mixed from the pixels, and the reader should return them unchanged.
                if (code == 7 || code == 9) {
                    for (size_t i = 0; i < count; ++i) {
                        payload.push_back(static_cast<uint8_t>(picture.pixels[i] * 7));
                        payload.push_back(static_cast<uint8_t>(picture.pixels[i] >> 11));
                    }
                    expected = payload;
                } else {
                    const lumio::ZudJxrFormat format = info.levelImageFormat;
                    std::vector<uint8_t> pixels;
                    for (uint32_t p : picture.pixels) {
                        if (format == lumio::ZudJxrFormat::Bgr565) {
                            // Moves the top 5, 6 and 5 bits of red, green and blue into place, so
                            // pure red 0xff0000 becomes 0xf800.
                            const uint32_t word = (p >> 8 & 0xf800) | (p >> 5 & 0x7e0) | (p >> 3 & 0x1f);
                            pixels.push_back(static_cast<uint8_t>(word)),
                                pixels.push_back(static_cast<uint8_t>(word >> 8));
                        } else {
                            // Lowest byte first gives blue, green, red and, for 4-byte formats,
                            // alpha.
                            for (int i = 0; i < lumio::zudJxrPixelBytes(format); ++i)
                                pixels.push_back(static_cast<uint8_t>(p >> (8 * i)));
                        }
                    }
                    // An absent level is not encoded, so its payload stays empty and a zero length
                    // is written below.
                    if (!absent && !encodeJxr(format, g.width, g.height, pixels, payload)) return false;
                    // The reader's output: 32-bit pixels, or 16-bit ones with the rows reversed.
                    for (int32_t y = 0; y < g.height; ++y) {
                        for (int32_t x = 0; x < g.width; ++x) {
                            // Other codes than 0 and 1 are expected bottom row first: in a level 4
                            // high, row 0 lands in row 3.
                            const size_t at =
                                static_cast<size_t>(code == 0 || code == 1 ? y : g.height - 1 - y) * g.width + x;
                            const uint32_t p = picture.pixels[static_cast<size_t>(y) * g.width + x];
                            const uint32_t r = p >> 16 & 255, gg = p >> 8 & 255, b = p & 255, a = p >> 24;
                            if (code == 0 || code == 1) {
                                expected.resize(count * 4);
                                // Code 0 is expected opaque, so its alpha is forced to 255; code 1
                                // keeps the pattern's.
                                const uint32_t word = code == 0 ? (p | 0xff000000u) : p;
                                for (int i = 0; i < 4; ++i)
                                    expected[at * 4 + i] = static_cast<uint8_t>(word >> (8 * i));
                            } else {
                                expected.resize(count * 2);
                                // Code 6 expects 4 bits per channel with blue on top and alpha
                                // lowest. The remaining codes expect 5, 6 and 5 bits with red on
                                // top.
                                const uint32_t word = code == 6
                                                          ? (b >> 4) << 12 | (gg >> 4) << 8 | (r >> 4) << 4 | a >> 4
                                                          : (r >> 3) << 11 | (gg >> 2) << 5 | b >> 3;
                                expected[at * 2] = static_cast<uint8_t>(word),
                                              expected[at * 2 + 1] = static_cast<uint8_t>(word >> 8);
                            }
                        }
                    }
                }
                if (absent) {
                    writer.putLength(0);
                    expected.clear();
                } else {
                    writer.putChunk(payload);
                }
                continue;
            }
            // Compressed: every block set in file order, raw or cut into its pieces.
            sets[0] = encodeDxt(picture, info.hasAlpha);
            sets[1] = encodePvrtc(picture, info.hasAlpha);
            sets[2] = encodeEtc1(picture, info.hasAlpha);
            // This set is encoded even when the version stores only three; its entry is cleared at
            // the end of the level.
            sets[3] = encodeEtc2(picture, info.hasAlpha);
            for (int32_t set = 0; set < setCount; ++set) {
                const bool absent = request.absentLevels[static_cast<size_t>(set)] >> level & 1;
                std::vector<uint8_t>& raw = sets[static_cast<size_t>(set)];
                const auto blockSet = static_cast<ZudBlockSet>(set);
                if (info.storage == lumio::ZudStorage::RawBlocks) {
                    // Clearing first makes the chunk a zero length and leaves the expected set
                    // empty as well.
                    if (absent) raw.clear();
                    writer.putChunk(raw);
                    continue;
                }
                const ZudBlockGrid grid = lumio::zudBlockGrid(blockSet, info.hasAlpha, g);
                for (ZudPiece piece : lumio::zudPackedPieces(blockSet, code)) {
                    std::vector<uint8_t> bytes;
                    // An absent set still writes a zero length for each of its pieces, so the
                    // number of chunks depends only on the set and the code.
                    if (!absent && !cutPiece(blockSet, piece, code, grid, raw, bytes)) return false;
                    writer.putChunk(bytes);
                }
                if (absent) raw.clear();
            }
            // A file with three sets holds no ETC2 data, so none is expected back.
            if (setCount == 3) sets[3].clear();
        }
    }
    // The header: signature, lengths and the texture's shape.
    std::vector<uint8_t>& file = out.bytes;
    file.assign({'Z', 'U', 'D'});
    // The code, two sides and level count. The header's length covers these and the body, but not
    // the signature, the version or itself.
    const uint64_t shapeBytes = 4;
    if (request.secondLayout) {
        // The second layout's header length is four bytes in every version.
        file.insert(file.end(), {0, 0, 0, 0xff, version});
        putBigEndian(file, shapeBytes + writer.body.size(), 4);
    } else {
        putBigEndian(file, shapeBytes + writer.body.size(), 3);
    }
    // The cube flag takes bit 7, clear of the codes up to 13: a cube map of code 2 is written as
    // 0x82.
    file.push_back(static_cast<uint8_t>(code | (request.cubeMap ? 0x80 : 0)));
    file.push_back(static_cast<uint8_t>(request.log2Width));
    file.push_back(static_cast<uint8_t>(request.log2Height));
    file.push_back(static_cast<uint8_t>(request.levels));
    file.insert(file.end(), writer.body.begin(), writer.body.end());
    return true;
}

}  // namespace zudpack
