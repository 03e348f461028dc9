/*
 * Builds what the bitmap tests feed to the decoders and reads back what comes out. Encoded input
 * comes from the fixtures folder or is assembled in memory with the byte writers and zlib, then
 * bound to a store. A decoded store is flattened to packed words that compare directly with a
 * picture loaded from an .argb fixture. The host's limits and flags are public fields that a test
 * sets before decoding.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/bitmap/BitmapCache.h"
#include "render/bitmap/ImageDecodeHost.h"
#include "render/bitmap/SBitmapCore.h"
#include "tests/support/TestPaths.h"

namespace lumio::bitmaptest {

// A player stand-in: its own cache, a size limit, a content version, a shutdown counter.
class FakeHost : public ImageDecodeHost {
public:
    explicit FakeHost(int32_t processors = 2) : cache(processors) {}
    BitmapCache& bitmapCache() override { return cache; }
    bool acceptsImageSize(int32_t width, int32_t height) override {
        // Widened before multiplying, since 65536 x 65536 would overflow 32 bits. A size exactly
        // at the limit passes: 8192 x 8192 equals the default of 1 << 26.
        return int64_t{width} * height <= maxPixels;
    }
    int32_t contentVersion() override { return version; }
    void requestShutdown() override { ++shutdownRequests; }
    BackgroundThreadManager* backgroundWorkers() override { return workers; }
    bool rendersOnGpu() override { return gpu; }

    BitmapCache cache;
    int64_t maxPixels = int64_t{1} << 26;
    int32_t version = 13;
    int32_t shutdownRequests = 0;
    BackgroundThreadManager* workers = nullptr;
    bool gpu = false;
};

inline std::filesystem::path fixturePath(const std::string& name) {
    return testing::sourcePath(__FILE__).parent_path() / "fixtures" / name;
}

// A file that cannot be opened gives an empty vector, not an error.
inline std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The top byte is widened first because shifting a byte of 0x80 or more by 24 does not fit in an
// int.
inline uint32_t readLe32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24); }

// An expected picture: its size and premultiplied Argb32 words.
struct ArgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

inline ArgbPicture readArgbFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = readFile(fixturePath(name + ".argb"));
    ArgbPicture picture;
    // Without the full eight-byte size header the picture stays 0 x 0 with no pixels.
    if (bytes.size() < 8) return picture;
    picture.width = static_cast<int32_t>(readLe32(bytes.data()));
    picture.height = static_cast<int32_t>(readLe32(bytes.data() + 4));
    for (size_t i = 8; i + 4 <= bytes.size(); i += 4) picture.pixels.push_back(readLe32(bytes.data() + i));
    return picture;
}

// The pixels of a 32-bit store, row by row without padding (width x height words).
inline std::vector<uint32_t> storeWords(SBitmapCore& store) {
    std::vector<uint32_t> out;
    store.lockBits(false);
    const uint8_t* bits = store.lockedBits();
    // A store with no bits gives an empty vector, so a comparison with a real picture fails
    // instead of reading through null.
    for (int32_t y = 0; bits != nullptr && y < store.height(); ++y) {
        for (int32_t x = 0; x < store.width(); ++x) {
            out.push_back(readLe32(bits + static_cast<ptrdiff_t>(y) * store.rowBytes() + x * 4));
        }
    }
    store.unlockBits();
    return out;
}

inline std::vector<uint8_t> deflate(const std::vector<uint8_t>& data) {
    // Starts as the worst-case room; compress2 replaces it with the length written, to which the
    // vector is then cut.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<uint8_t> out(size);
    compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

// A movie tag record: the long header form, the 16-bit character id 1, then the body.
inline std::vector<uint8_t> tagRecord(int code, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    // Low six bits all set announce a 32-bit length after the word. Code 20 gives 0x053f, stored
    // as 3f 05.
    const uint16_t word = static_cast<uint16_t>((code << 6) | 0x3f);
    // The length counts the two id bytes too: a three-byte body gives 5.
    const uint32_t length = static_cast<uint32_t>(body.size() + 2);
    out.push_back(static_cast<uint8_t>(word));
    out.push_back(static_cast<uint8_t>(word >> 8));
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    out.push_back(1);
    out.push_back(0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Appends the low bytes of value, lowest first: 0x1234 with bytes 2 adds 34 12. At most 4 bytes,
// as the shift must stay below 32.
inline void appendLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A store bound to a record whose bytes it keeps alive.
inline std::unique_ptr<SBitmapCore> storeForRecord(std::vector<uint8_t> record) {
    // The vector moves to its shared home before data() is taken, so the record's pointer and
    // owner refer to the same buffer.
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::move(record));
    ImageRecord image{bytes->data(), static_cast<int32_t>(bytes->size()), bytes};
    return std::make_unique<SBitmapCore>(std::move(image));
}

}  // namespace lumio::bitmaptest
