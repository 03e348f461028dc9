/*
 * Describes how each engine pixel format is stored as a GL texture and converts pixels between
 * formats on the CPU. The shipped table is constant; adaptPixelFormatTable returns a changed copy
 * for a device. Conversion goes through RGBA bytes: convertPixelRows picks the source pixels,
 * readPixelRow unpacks them into a small buffer and writePixelRow packs them into the destination,
 * so a format needs one case in each and not one for every pair.
 */
#include "render/gpu/renderer/GLPixelFormats.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumio {

namespace {

// Indexed by engine format, so the order of the rows matters. The fourth column names the row
// whose form the texels take: palette rows 0 to 3 go to row 11, row 7 goes to row 8, and the other
// rows name themselves.
constexpr GLPixelFormatTable kShippedPixelFormats = {{
    {GL_RGBA, 0, 0, 11, 1, 1},
    {GL_RGBA, 0, 0, 11, 2, 1},
    {GL_RGBA, 0, 0, 11, 4, 1},
    {GL_RGBA, 0, 0, 11, 8, 1},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 4, 16, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 5, 16, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 6, 16, 0},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 8, 16, 0},
    {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 8, 16, 0},
    {GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 9, 24, 0},
    {GL_RGB, GL_RGBA, GL_UNSIGNED_BYTE, 10, 32, 1},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 11, 32, 1},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 12, 32, 1},
    {GL_RGB, GL_RGBA, GL_UNSIGNED_BYTE, 13, 32, 0},
    {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 14, 8, 0},
    {GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 15, 32, 0},
    {0, 0, 0, 16, 0, 0},
}};

// The 4 x 4 ordered dither added before 4-bit quantisation.
constexpr uint8_t kDither4444[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Built byte by byte, low byte first, so that neither the host's byte order nor the alignment of p
// matters.
uint32_t load16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
void store16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// The low bits of the value fill the bits the shift leaves free, so 0 gives 0 and 31 gives 248 + 7
// = 255. Shifting right by 3 gives the value back: 17 becomes 137, and 137 >> 3 is 17.
uint8_t expand5(uint32_t c5) { return static_cast<uint8_t>((c5 << 3) | (c5 & 7)); }
uint8_t expand6(uint32_t c6) { return static_cast<uint8_t>((c6 << 2) | (c6 & 3)); }

void putRGBA(uint8_t* out, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// A palette entry (ARGB, stored blue first) as RGBA bytes.
void paletteEntryToRGBA(const uint32_t* palette, uint32_t index, uint8_t* out) {
    // Without a palette each index reads as transparent black. The index is not checked against
    // the palette's size, so the palette must cover all the values its format can hold.
    const uint32_t argb = palette != nullptr ? palette[index] : 0;
    putRGBA(out, static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
            static_cast<uint8_t>(argb >> 24));
}

}  // namespace

const GLPixelFormatTable& defaultPixelFormatTable() { return kShippedPixelFormats; }

GLPixelFormatTable adaptPixelFormatTable(bool texturesRGBA4444, bool bgraTexture) {
    GLPixelFormatTable table = kShippedPixelFormats;
    if (texturesRGBA4444) {
        for (int32_t row : {0, 1, 2, 3, 11, 12}) table[static_cast<size_t>(row)].storage = 4;
    }
    if (bgraTexture) {
        for (GLPixelFormatRow& row : table) {
            // Rows 11 and 12 match. Row 10 has GL_RGB as its internal format and keeps its
            // swizzle, and row 15 is red first already.
            if (row.internalFormat == GL_RGBA && row.type == GL_UNSIGNED_BYTE && row.swap != 0) {
                row.internalFormat = kGLBgraExt;
                row.format = kGLBgraExt;
                row.swap = 0;
            }
        }
    }
    // Palette rows and rows stored in another row's form swizzle as their storage does.
    for (size_t i = 0; i < table.size(); ++i) {
        // This runs after both changes above because it reads their results: palettes stored as
        // row 11 take swap 1 as shipped and 0 with BGRA storage, and those stored as row 4 take 0.
        if (i <= 3 || table[i].storage != i) table[i].swap = table[table[i].storage].swap;
    }
    return table;
}

void readPixelRow(int32_t format, const PixelRowAccess& rows, int32_t x, int32_t y, uint8_t* rgba, int32_t count) {
    // Widened before the product, so that on 64-bit targets a large y times rowBytes does not
    // overflow 32 bits.
    const uint8_t* row = rows.pixels + static_cast<ptrdiff_t>(y) * rows.rowBytes;
    for (int32_t i = 0; i < count; ++i, ++x, rgba += 4) {
        switch (format) {
            // The leftmost pixel sits in the highest bits of its byte. At 1 bit, x = 10 is byte 1
            // shifted by 5; at 2 bits, x = 5 is byte 1 shifted by 4; at 4 bits, x = 3 is byte 1
            // shifted by 0.
            case 0: paletteEntryToRGBA(rows.palette, (row[x / 8] >> (7 - x % 8)) & 1, rgba); break;
            case 1: paletteEntryToRGBA(rows.palette, (row[x / 4] >> (6 - 2 * (x % 4))) & 3, rgba); break;
            case 2: paletteEntryToRGBA(rows.palette, (row[x / 2] >> (4 - 4 * (x % 2))) & 15, rgba); break;
            case 3: paletteEntryToRGBA(rows.palette, row[x], rgba); break;
            case 4: {
                const uint32_t v = load16(row + 2 * x);
                // Times 17 repeats the nibble in both halves of the byte: 10 (0xA) becomes 170
                // (0xAA), and 15 becomes 255.
                putRGBA(rgba, static_cast<uint8_t>((v >> 12) * 17), static_cast<uint8_t>(((v >> 8) & 15) * 17),
                        static_cast<uint8_t>(((v >> 4) & 15) * 17), static_cast<uint8_t>((v & 15) * 17));
                break;
            }
            case 5:
            case 6:
            case 7: {
                const uint32_t v = load16(row + 2 * x);
                // Formats 5 and 6 keep alpha in the top bit, all or nothing; format 7 ignores that
                // bit and is opaque.
                const uint8_t alpha = format == 7 || (v & 0x8000) != 0 ? 255 : 0;
                putRGBA(rgba, expand5((v >> 10) & 31), expand5((v >> 5) & 31), expand5(v & 31), alpha);
                break;
            }
            case 8: {
                const uint32_t v = load16(row + 2 * x);
                putRGBA(rgba, expand5((v >> 11) & 31), expand6((v >> 5) & 63), expand5(v & 31), 255);
                break;
            }
            case 9: putRGBA(rgba, row[3 * x], row[3 * x + 1], row[3 * x + 2], 255); break;
            case 10: putRGBA(rgba, row[4 * x + 2], row[4 * x + 1], row[4 * x], 255); break;
            case 11:
            case 12: putRGBA(rgba, row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]); break;
            case 13: putRGBA(rgba, row[4 * x], row[4 * x + 1], row[4 * x + 2], 255); break;
            case 14: putRGBA(rgba, row[x], row[x], row[x], row[x]); break;
            case 15: std::memcpy(rgba, row + 4 * x, 4); break;
            default: putRGBA(rgba, 0, 0, 0, 0); break;
        }
    }
}

bool writePixelRow(int32_t format, const PixelRowAccess& rows, int32_t x, int32_t y, const uint8_t* rgba,
                   int32_t count) {
    if (format < 4 || format > 15) return false;
    uint8_t* row = rows.pixels + static_cast<ptrdiff_t>(y) * rows.rowBytes;
    for (int32_t i = 0; i < count; ++i, ++x, rgba += 4) {
        const uint32_t r = rgba[0];
        const uint32_t g = rgba[1];
        const uint32_t b = rgba[2];
        const uint32_t a = rgba[3];
        switch (format) {
            case 4: {
                // The bias of 0 to 15 decides whether the dropped low nibble carries into the kept
                // one: 120 becomes 7 where the bias is below 8 and 8 elsewhere, which averages
                // 7.5. 0 stays 0, and the cap at 255 keeps full values at 15. x and y are the
                // destination's own, so the pattern runs on across pieces of a row.
                const uint32_t d = kDither4444[y & 3][x & 3];
                const uint32_t dr = std::min(r + d, 255u);
                const uint32_t dg = std::min(g + d, 255u);
                const uint32_t db = std::min(b + d, 255u);
                const uint32_t da = std::min(a + d, 255u);
                store16(row + 2 * x, (dr & 0xF0) << 8 | (dg >> 4) << 8 | (db & 0xF0) | da >> 4);
                break;
            }
            case 5:
            // Alpha is cut at half: 128 and above set the top bit, 127 and below clear it.
            case 6: store16(row + 2 * x, (r >> 3) << 10 | (g >> 3) << 5 | b >> 3 | (a >> 7) << 15); break;
            case 7: store16(row + 2 * x, (r >> 3) << 10 | (g >> 3) << 5 | b >> 3); break;
            case 8: store16(row + 2 * x, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3); break;
            case 9:
            // Formats 10 and 13 write three bytes of each four-byte pixel and leave the fourth as
            // it was.
            case 13: std::memcpy(row + (format == 9 ? 3 : 4) * x, rgba, 3); break;
            case 10:
                row[4 * x] = static_cast<uint8_t>(b);
                row[4 * x + 1] = static_cast<uint8_t>(g);
                row[4 * x + 2] = static_cast<uint8_t>(r);
                break;
            case 11:
            case 12:
                row[4 * x] = static_cast<uint8_t>(b);
                row[4 * x + 1] = static_cast<uint8_t>(g);
                row[4 * x + 2] = static_cast<uint8_t>(r);
                row[4 * x + 3] = static_cast<uint8_t>(a);
                break;
            case 14: row[x] = static_cast<uint8_t>(r); break;
            default: std::memcpy(row + 4 * x, rgba, 4); break;
        }
    }
    return true;
}

void convertPixelRows(int32_t sourceFormat, const PixelRowAccess& source, int32_t width, int32_t height,
                      int32_t destFormat, const PixelRowAccess& dest, int32_t destWidth, int32_t destHeight) {
    if (destHeight <= 0 || destWidth <= 0 || width <= 0 || height <= 0) return;
    // Source rows per destination row in 1/256 steps, rounded down so that the last one stays
    // inside the source: 3 rows to 7 give a step of 109, and rows 0 to 6 read 0, 0, 0, 1, 1, 2, 2.
    const int64_t rowStep = (int64_t{height} * 256) / destHeight;
    const int64_t columnStep = (int64_t{width} * 256) / destWidth;
    // Equal widths move in pieces of at most 256 pixels through a 1024-byte buffer.
    std::array<uint8_t, 1024> buffer{};
    for (int32_t i = 0; i < destHeight; ++i) {
        const auto sourceRow = static_cast<int32_t>((i * rowStep) >> 8);
        if (width == destWidth) {
            // A row of 600 pixels moves as 256, 256 and 88; four bytes a pixel fill the buffer
            // exactly at 256.
            for (int32_t x = 0; x < width; x += 256) {
                const int32_t piece = std::min(256, width - x);
                readPixelRow(sourceFormat, source, x, sourceRow, buffer.data(), piece);
                writePixelRow(destFormat, dest, x, i, buffer.data(), piece);
            }
        } else {
            for (int32_t j = 0; j < destWidth; ++j) {
                readPixelRow(sourceFormat, source, static_cast<int32_t>((j * columnStep) >> 8), sourceRow,
                             buffer.data(), 1);
                writePixelRow(destFormat, dest, j, i, buffer.data(), 1);
            }
        }
    }
}

}  // namespace lumio
