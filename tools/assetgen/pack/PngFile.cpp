#include "tools/assetgen/pack/PngFile.h"

#include <zlib.h>

#include "tools/assetgen/pack/Deflate.h"
#include "tools/assetgen/pack/PackBytes.h"

namespace assetgen {

namespace {

// A chunk: its length, type, data and the CRC-32 of type and data, integers big-endian.
void writeChunk(PackBytes& png, std::string_view type, std::string_view data) {
    png.u32be(static_cast<uint32_t>(data.size()));
    std::string typed(type);
    typed.append(data);
    png.append(typed);
    png.u32be(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
}

}  // namespace

std::string solidPng(uint32_t width, uint32_t height, uint32_t rgba) {
    PackBytes png;
    png.append("\x89PNG\r\n\x1a\n");
    PackBytes header;
    header.u32be(width);
    header.u32be(height);
    header.u8(8);  // bits per channel
    header.u8(6);  // colour type: RGBA
    header.u8(0);  // deflate compression
    header.u8(0);  // adaptive filtering
    header.u8(0);  // no interlace
    writeChunk(png, "IHDR", header.bytes());
    // Each row: filter byte 0 (none), then the pixels.
    PackBytes rows;
    for (uint32_t y = 0; y < height; ++y) {
        rows.u8(0);
        for (uint32_t x = 0; x < width; ++x) rows.u32be(rgba);
    }
    writeChunk(png, "IDAT", deflateZlib(rows.bytes()));
    writeChunk(png, "IEND", "");
    return png.take();
}

}  // namespace assetgen
